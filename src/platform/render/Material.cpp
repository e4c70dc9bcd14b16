/*
 * Hands out shared materials from a process-wide map that holds its own reference to each, so a
 * library material lives on after its last renderer lets go.
 */
#include "platform/render/Material.h"

#include <map>

namespace hc {
namespace {
std::map<std::string, std::shared_ptr<Material>>& Library() {
  static std::map<std::string, std::shared_ptr<Material>> lib;
  return lib;
}
}  // namespace

std::shared_ptr<Material> Material::Get(const std::string& name) { return Get(name, Colors::kWhite); }

// `initial` counts only for the call that creates the entry; later calls return the existing
// material in whatever colour it has by then.
std::shared_ptr<Material> Material::Get(const std::string& name, const Color& initial) {
  auto& lib = Library();
  auto it = lib.find(name);
  if (it != lib.end()) return it->second;
  auto m = std::make_shared<Material>(name, initial);
  lib.emplace(name, m);
  return m;
}

std::shared_ptr<Material> Material::Find(const std::string& name) {
  auto& lib = Library();
  auto it = lib.find(name);
  return it == lib.end() ? nullptr : it->second;
}

std::vector<std::string> Material::Names() {
  std::vector<std::string> out;
  for (const auto& [name, m] : Library()) out.push_back(name);
  return out;
}

// The copy's lifetime rests on the returned pointer alone, since no map entry holds it.
std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto m = std::make_shared<Material>(std::move(name), color_);
  m->unlit = unlit;
  m->glossiness = glossiness;
  return m;
}

}  // namespace hc
