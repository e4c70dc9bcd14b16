#pragma once
// Keeps the road's mesh in step with the path: sits on the object that carries the PathCreator,
// rebuilds the mesh whenever the path is updated while it is enabled, and exposes the arrays for
// drawing and for baking navigation.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/PathCreator.h"
#include "platform/RoadMesh.h"

namespace hc {

class RoadMeshBuilder : public Component {
 public:
  // Width, thickness and tiling (template settings). Changing them takes effect with Rebuild().
  RoadMeshSettings settings;

  // Builds the mesh from the PathCreator on this object now (an empty mesh without one).
  void Rebuild();
  const RoadMesh& mesh() const { return mesh_; }
  // Bumped by every rebuild, so a renderer knows when to upload again.
  uint64_t meshVersion() const { return meshVersion_; }
  // Mesh positions in world space (the ground navigation bakes).
  std::vector<Vec3> WorldPositions() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<PathCreator> creator_;
  Notification<>::Token token_ = 0;
  RoadMesh mesh_;
  uint64_t meshVersion_ = 0;
};

}  // namespace hc
