/*
 * Turns mesh names into small ids and keeps each running renderer's draw record in step with its
 * fields. A setter stores its value and then calls Refresh, which has FillRunRecord rebuild the
 * whole record when the renderer has one. The name table is shared by every renderer and only
 * grows, so an id, once given, keeps its name.
 */
#include "platform/render/MeshRenderer.h"

#include <deque>
#include <unordered_map>

namespace hc {
namespace {

// Transparent, like the equal_to beside it, so a string_view is looked up without building a
// string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// Never destroyed: a renderer in a static may go after the table. A deque keeps the names in place.
struct MeshNameTable {
  std::deque<std::string> names;
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids;
};
MeshNameTable& Names() {
  static auto* table = new MeshNameTable();
  return *table;
}

}  // namespace

uint32_t MeshRenderer::MeshId(std::string_view name) {
  MeshNameTable& t = Names();
  if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
  // The id is the name's index in the deque, so it is read before the name is added: the first
  // gets 0, the next 1.
  const auto id = static_cast<uint32_t>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

const std::string& MeshRenderer::MeshName(uint32_t id) {
  const MeshNameTable& t = Names();
  static const std::string kNone;
  return id < t.names.size() ? t.names[id] : kNone;
}

uint32_t MeshRenderer::MeshIdCount() { return static_cast<uint32_t>(Names().names.size()); }

void MeshRenderer::FillRunRecord(MeshDrawRecord& r) const {
  r = {};
  r.object = &gameObject();
  // Not owned: material_ keeps it alive, and SetMaterial refreshes the record after swapping.
  r.material = material_.get();
  r.customMesh = customMesh_ != nullptr;
  r.meshId = meshId_;
  r.hasColorOverride = hasColorOverride_;
  // Only this flag is recorded; the offset and angles stay on the renderer.
  r.placed = meshOffset_ != Vec3(0.f) || meshEulerAngles_ != Vec3(0.f);
  r.meshScale = meshScale_;
  r.colorOverride = colorOverride_;
}

void MeshRenderer::SetMesh(std::string_view name) {
  meshId_ = MeshId(name);
  Refresh();
}

void MeshRenderer::SetCustomMesh(std::shared_ptr<MeshData> data) {
  customMesh_ = std::move(data);
  Refresh();
}

void MeshRenderer::SetMeshOffset(const Vec3& offset) {
  meshOffset_ = offset;
  Refresh();
}

void MeshRenderer::SetMeshScale(const Vec3& scale) {
  meshScale_ = scale;
  Refresh();
}

void MeshRenderer::SetMeshEulerAngles(const Vec3& degrees) {
  meshEulerAngles_ = degrees;
  Refresh();
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
  material_ = std::move(m);
  Refresh();
}

void MeshRenderer::SetColor(std::string_view property, const Color& c) {
  if (property != "_Color") return;
  colorOverride_ = c;
  hasColorOverride_ = true;
  Refresh();
}

void MeshRenderer::ClearColorOverride() {
  hasColorOverride_ = false;
  Refresh();
}

Color MeshRenderer::color() const {
  if (hasColorOverride_) return colorOverride_;
  return material_ ? material_->color() : Colors::kWhite;
}

}  // namespace hc
