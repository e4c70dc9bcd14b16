#pragma once
// Walkable ground of a level item, handed to the navigation bake. The geometry is given in the
// object's local space (a triangle mesh, boxes, or both) and is carried into world space with the
// object's placement when the level bakes (NavigationWorld::AddNavMesh, BakeAllNavMeshes).
// Triangles flatter than the bake's slope limit are walkable whichever way they are wound; steeper
// ones (walls, sides of a box) block. A destroyed surface drops out of the bake list by itself.
//
//   auto* surface = road.AddComponent<NavMeshSurface>();
//   surface->AddMesh(roadMesh.positions, roadMesh.indices);
//   Engine::Get().navigation().AddNavMesh(surface);

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

class NavMeshSurface : public Component {
 public:
  NavMeshSurface() = default;
  ~NavMeshSurface() override;

  // Appends a triangle mesh: three indices per triangle into `vertices` (a trailing partial
  // triangle is ignored).
  void AddMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices);
  void AddMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
  // Appends a solid box (all six faces); its top face is the ground.
  void AddBox(const Vec3& center, const Vec3& size);
  void ClearGeometry();
  size_t triangleCount() const { return indices_.size() / 3; }

  // The geometry in world space, appended to flat arrays (x, y, z per vertex; three indices per
  // triangle). Triangles with an index out of range or a non-finite corner are left out, with one
  // log line naming the object. Returns the number of triangles appended.
  size_t AppendWorldTriangles(std::vector<float>& vertices, std::vector<int>& indices) const;

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace hc
