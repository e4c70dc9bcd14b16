#pragma once
// A shared, named surface: every renderer that points at the same material takes its colour, so
// changing the troop material recolours every soldier at once. Materials are assets: they are
// shared by pointer and outlive scene loads. A renderer's own colour override ("_Color") wins over
// its material's colour.

#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace hc {

class Material {
 public:
  explicit Material(std::string name, Color color = Colors::kWhite) : name_(std::move(name)), color_(color) {}

  const std::string& name() const { return name_; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // Emissive materials ignore lighting (effects, glowing gate panels).
  bool unlit = false;
  // 0 = matte, 1 = glossy highlight.
  float glossiness = 0.2f;

  // The process-wide library of named materials. Get returns the material of that name, creating
  // it (white, or `initial` when given) the first time.
  static std::shared_ptr<Material> Get(const std::string& name);
  static std::shared_ptr<Material> Get(const std::string& name, const Color& initial);
  static std::shared_ptr<Material> Find(const std::string& name);  // null when unknown
  static std::vector<std::string> Names();
  // A fresh copy under a new name (not in the library), like instancing a material.
  std::shared_ptr<Material> Clone(std::string name) const;

 private:
  std::string name_;
  Color color_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace hc
