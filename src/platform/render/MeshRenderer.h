#pragma once
// Draws one mesh at its object's transform: either one of the meshes the front-end generates,
// named by `mesh` (see MeshNames below; the list is open, an unknown name draws a box), or the
// renderer's own geometry (`customMesh`, e.g. the road). The colour is the shared material's unless
// the renderer carries its own override ("_Color"). Visible while the component is enabled and its
// object is active.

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

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::string meshName, MaterialPtr material = nullptr)
      : mesh(std::move(meshName)), material_(std::move(material)) {}

  // Generated mesh name (ignored while customMesh is set).
  std::string mesh = MeshNames::kBox;
  // Own geometry, shared between renderers that show the same piece.
  std::shared_ptr<MeshData> customMesh;
  // Placement of the mesh relative to the object (so a box can be sized without scaling children).
  Vec3 meshOffset{0.f};
  Vec3 meshScale{1.f};
  Vec3 meshEulerAngles{0.f};

  const MaterialPtr& material() const { return material_; }
  void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

  // Per-renderer property override. Only "_Color" is known; other names are ignored.
  void SetColor(std::string_view property, const Color& c);
  void SetColor(const Color& c) { SetColor("_Color", c); }
  void ClearColorOverride() { hasColorOverride_ = false; }
  bool hasColorOverride() const { return hasColorOverride_; }
  // The colour drawn: the override, else the material's, else white.
  Color color() const;

  // Visible: enabled and on an active object.
  bool visible() const { return isActiveAndEnabled(); }
  void SetVisible(bool v) { SetEnabled(v); }

 protected:
  void OnEnable() override { listed_.SetRunning(true); }
  void OnDisable() override { listed_.SetRunning(false); }

 private:
  MaterialPtr material_;
  Color colorOverride_;
  bool hasColorOverride_ = false;
  Listed<MeshRenderer> listed_{this};  // the renderer visits the running ones each frame
};

}  // namespace hc
