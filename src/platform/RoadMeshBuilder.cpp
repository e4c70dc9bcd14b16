/*
 * Finds the path's component on enable, then rebuilds the mesh at once and on each path update
 * until disabled.
 */
#include "platform/RoadMeshBuilder.h"

namespace hc {

void RoadMeshBuilder::OnEnable() {
  creator_ = GetComponent<PathCreator>();
  if (PathCreator* c = creator_.Get()) token_ = c->pathUpdated.Subscribe([this] { Rebuild(); });
  Rebuild();
}

void RoadMeshBuilder::OnDisable() {
  if (PathCreator* c = creator_.Get()) c->pathUpdated.Unsubscribe(token_);
  token_ = 0;
}

void RoadMeshBuilder::Rebuild() {
  PathCreator* c = creator_.Get();
  // Covers a Rebuild() called before the first OnEnable, while creator_ is still unset.
  if (!c) c = GetComponent<PathCreator>();
  mesh_ = c ? BuildRoadMesh(c->path(), settings) : RoadMesh{};
  // Also counts rebuilds that give an empty mesh.
  ++meshVersion_;
}

std::vector<Vec3> RoadMeshBuilder::WorldPositions() const {
  return mesh_.TransformedPositions(transform().localToWorld());
}

}  // namespace hc
