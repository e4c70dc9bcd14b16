#pragma once
// Draws one mesh at its object's transform: either one of the meshes the front-end generates,
// named by `mesh()` (see MeshNames below; the list is open, an unknown name draws a box), or the
// renderer's own geometry (`customMesh()`, e.g. the road). The colour is the shared material's
// unless the renderer carries its own override ("_Color"). Visible while the component is enabled
// and its object is active.
//
// What the drawing code reads of a running renderer each frame sits in its draw record
// (MeshDrawRecord), one of a dense array beside the running list: every setter below refreshes it,
// so a frame with tens of thousands of renderers walks the records, the world matrices and the
// animators, not the renderers spread over the heap.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Listed.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

namespace hc {

// Names of the primitive meshes the front-ends generate (the game names its own meshes beside
// these). Sizes are for an unscaled object.
namespace MeshNames {
inline constexpr const char* kBox = "Box";            // unit cube centred on the origin
inline constexpr const char* kSphere = "Sphere";      // diameter 1
inline constexpr const char* kCapsule = "Capsule";    // height 2, diameter 1, along Y
inline constexpr const char* kCylinder = "Cylinder";  // height 2, diameter 1, along Y
inline constexpr const char* kPlane = "Plane";        // 1 x 1 on XZ, facing up
inline constexpr const char* kQuad = "Quad";          // 1 x 1 on XY, facing -Z (towards a camera behind)
inline constexpr const char* kCone = "Cone";          // height 1, base diameter 1, tip up
}  // namespace MeshNames

class Animator;
class MeshRenderer;

// A running renderer as the drawing code reads it each frame.
struct MeshDrawRecord {
  const GameObject* object = nullptr;  // its scene, and the transform with the world matrix
  const Material* material = nullptr;  // colour (unless overridden), unlit, glossiness
  // The drawing code's own: the animator posing the mesh (the renderer's object or a parent's),
  // with the animators' generation it was found in. A refresh clears them.
  mutable const Animator* animator = nullptr;
  Color colorOverride;
  Vec3 meshScale{1.f};
  uint32_t meshId = 0;  // MeshRenderer::MeshId of the mesh's name
  mutable uint32_t animatorGeneration = 0;
  bool hasColorOverride = false;
  bool placed = false;      // the mesh has an offset or a turn of its own (beyond its scale)
  bool customMesh = false;  // own geometry instead of the generated mesh `meshId`
};

template <>
struct RunRecordOf<MeshRenderer> {
  using type = MeshDrawRecord;
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() : MeshRenderer(MeshNames::kBox) {}
  explicit MeshRenderer(std::string_view meshName, MaterialPtr material = nullptr)
      : material_(std::move(material)), meshId_(MeshId(meshName)) {}

  // Generated mesh name (ignored while a custom mesh is set).
  const std::string& mesh() const { return MeshName(meshId_); }
  uint32_t meshId() const { return meshId_; }
  void SetMesh(std::string_view name);
  // Own geometry, shared between renderers that show the same piece.
  const std::shared_ptr<MeshData>& customMesh() const { return customMesh_; }
  void SetCustomMesh(std::shared_ptr<MeshData> data);
  // Placement of the mesh relative to the object (so a box can be sized without scaling children).
  const Vec3& meshOffset() const { return meshOffset_; }
  const Vec3& meshScale() const { return meshScale_; }
  const Vec3& meshEulerAngles() const { return meshEulerAngles_; }
  void SetMeshOffset(const Vec3& offset);
  void SetMeshScale(const Vec3& scale);
  void SetMeshEulerAngles(const Vec3& degrees);

  const MaterialPtr& material() const { return material_; }
  void SetMaterial(MaterialPtr m);

  // Per-renderer property override. Only "_Color" is known; other names are ignored.
  void SetColor(std::string_view property, const Color& c);
  void SetColor(const Color& c) { SetColor("_Color", c); }
  void ClearColorOverride();
  bool hasColorOverride() const { return hasColorOverride_; }
  // The colour drawn: the override, else the material's, else white.
  Color color() const;

  // Visible: enabled and on an active object.
  bool visible() const { return isActiveAndEnabled(); }
  void SetVisible(bool v) { SetEnabled(v); }

  // Mesh names as small numbers: the same id for the same name for as long as the program runs.
  static uint32_t MeshId(std::string_view name);
  static const std::string& MeshName(uint32_t id);
  static uint32_t MeshIdCount();

  // The draw record of this renderer (see Listed: called when it joins the running list).
  void FillRunRecord(MeshDrawRecord& record) const;

 protected:
  void OnEnable() override { listed_.SetRunning(true); }
  void OnDisable() override { listed_.SetRunning(false); }

 private:
  void Refresh() {
    if (MeshDrawRecord* r = listed_.record()) FillRunRecord(*r);
  }

  std::shared_ptr<MeshData> customMesh_;
  Vec3 meshOffset_{0.f};
  Vec3 meshScale_{1.f};
  Vec3 meshEulerAngles_{0.f};
  MaterialPtr material_;
  Color colorOverride_;
  uint32_t meshId_ = 0;
  bool hasColorOverride_ = false;
  Listed<MeshRenderer> listed_{this};  // the renderer visits the running ones each frame
};

}  // namespace hc
