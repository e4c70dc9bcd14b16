#include "level/RoadSurface.h"

#include "level/GameLevelManager.h"
#include "platform/Engine.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/RoadMeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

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
  renderer->customMesh = drawn_;
}

void RoadSurface::BuildNavMesh() {
  SyncMesh();
  NavigationWorld& nav = Engine::Get().navigation();
  if (const RoadMeshBuilder* builder = GetComponent<RoadMeshBuilder>()) {
    NavMeshSurface* surface = GetComponent<NavMeshSurface>();
    if (!surface) surface = gameObject().AddComponent<NavMeshSurface>();
    surface->ClearGeometry();
    // Only the top of the road is walkable; its sides would add nothing but bake time.
    const RoadMesh& mesh = builder->mesh();
    std::vector<uint32_t> top(mesh.indices.begin(), mesh.indices.begin() + mesh.topIndexCount);
    surface->AddMesh(mesh.positions, top);
  }
  for (NavMeshSurface* surface : Engine::Get().scene().FindObjectsOfType<NavMeshSurface>()) nav.AddNavMesh(surface);
  nav.BakeAllNavMeshes();
}

}  // namespace hc
