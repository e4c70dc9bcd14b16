#pragma once
// Level-specific geometry (the road, custom ground pieces) carried by a MeshRenderer instead of one
// of the front-end's generated meshes. Positions and normals are in the object's local space;
// triangles list indices into them. Bump `version` (or call MarkChanged) after editing so a
// front-end re-uploads the mesh.

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace hc {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position; empty means "compute flat-ish normals"
  std::vector<Vec2> uvs;          // optional, one per position
  std::vector<uint32_t> indices;  // three per triangle
  uint32_t version = 0;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  void MarkChanged() { ++version; }
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  // True when every index points at a vertex, the index count is a multiple of three and the
  // normal and uv lists are empty or match the vertex count.
  bool IsValid() const;
  // Axis-aligned bounds of the positions; both zero when empty.
  void Bounds(Vec3& min, Vec3& max) const;
};

}  // namespace hc
