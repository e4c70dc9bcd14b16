#pragma once
// Text drawn on screen at the projected position of its object (plus `offset`, in world units):
// the head-count above the crowd, a gate's "x2". Hidden while disabled, on an inactive object or
// behind the camera.

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Listed.h"
#include "platform/Math.h"

namespace hc {

class WorldLabel : public Component {
 public:
  WorldLabel() = default;
  explicit WorldLabel(std::string t, float sizePixels = 32.f, Color c = Colors::kWhite)
      : text(std::move(t)), size(sizePixels), color(c) {}

  std::string text;
  float size = 32.f;  // text height in pixels at the reference screen height (720)
  Color color = Colors::kWhite;
  Vec3 offset{0.f};
  bool outline = true;
  Color outlineColor{0, 0, 0, 0.85f};
  // A rounded plate behind the text (transparent: none).
  Color background = Colors::kClear;
  // Size grows as the object nears the camera instead of staying fixed on screen.
  bool scaleWithDistance = false;

  void SetText(std::string t) { text = std::move(t); }
  Vec3 worldPosition() const { return transform().position() + offset; }

 private:
  Listed<WorldLabel> listed_{this};  // the renderer visits every one each frame
};

}  // namespace hc
