#pragma once
// The road's ground: draws the road mesh that RoadMeshBuilder keeps in step with the path, and is
// the walkable surface the level bakes once it is built. Sits on the road template beside its
// PathCreator, PathGenerator and RoadMeshBuilder.

#include <cstdint>
#include <memory>

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/render/MeshData.h"

namespace hc {

class RoadSurface : public Component, public INavMeshSurface {
 public:
  // Bakes navigation over the road and every other walkable surface of the scene (finish area,
  // platforms), as one mesh.
  void BuildNavMesh() override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void SyncMesh();
  std::shared_ptr<MeshData> drawn_;
  uint64_t syncedVersion_ = 0;
};

}  // namespace hc
