#include "level/RoadSurface.h"

#include "level/GameLevelManager.h"
#include "platform/Engine.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/RoadMeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

constexpr float kBakeTolerance = 0.001f;  // metres

}  // namespace

void RoadSurface::Awake() {
  if (GameLevelManager* loader = GameLevelManager::instance.Get()) loader->AddNavMesh(this);
  SyncMesh();
}

void RoadSurface::LateUpdate() { SyncMesh(); }

void RoadSurface::SyncMesh() {
  const RoadMeshBuilder* builder = GetComponent<RoadMeshBuilder>();
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!builder || !renderer || builder->meshVersion() == syncedVersion_) return;
  syncedVersion_ = builder->meshVersion();
  if (!drawn_) drawn_ = std::make_shared<MeshData>();
  const RoadMesh& mesh = builder->mesh();
  drawn_->positions = mesh.positions;
  drawn_->normals = mesh.normals;
  drawn_->uvs = mesh.uvs;
  drawn_->indices = mesh.indices;
  drawn_->MarkChanged();
  renderer->SetCustomMesh(drawn_);
}

void RoadSurface::BuildNavMesh() {
  SyncMesh();
  NavigationWorld& nav = Engine::Get().navigation();
  if (const RoadMeshBuilder* builder = GetComponent<RoadMeshBuilder>()) {
    NavMeshSurface* surface = GetComponent<NavMeshSurface>();
    if (!surface) surface = gameObject().AddComponent<NavMeshSurface>();
    surface->ClearGeometry();
    // Only the top of the road is walkable; its sides would add nothing but bake time. The drawn
    // top has a vertex every 10 cm for smooth bends: the bake takes it with straight
    // stretches as single quads and bends within a millimetre (a two-hundredth of a voxel), since
    // the voxeliser's time grows with the number of thin triangles crossing each cell.
    const RoadMesh& mesh = builder->mesh();
    surface->AddMesh(mesh.positions, mesh.SimplifiedTopIndices(kBakeTolerance));
  }
  for (NavMeshSurface* surface : Engine::Get().scene().FindObjectsOfType<NavMeshSurface>()) nav.AddNavMesh(surface);
  nav.BakeAllNavMeshes();
}

}  // namespace hc
