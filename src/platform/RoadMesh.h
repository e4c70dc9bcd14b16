#pragma once
// The road's surface built from a vertex path: a flat band of a given width along the path with a
// given thickness below it. The same arrays are drawn and handed to navigation as the ground to bake.
//
// Layout: the top faces come first in `indices` (the first `topIndexCount` entries), then the
// bottom, then the left and right sides. Every triangle (a, b, c) is wound so that
// cross(b - a, c - a) points out of the road along its face normal: the top's triangles face up.

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/VertexPath.h"

namespace hc {

struct RoadMeshSettings {
  float width = 10.f;         // full width, edge to edge
  float thickness = 0.5f;     // depth of the slab below the surface
  float textureTiling = 1.f;  // texture repeats per road width along the road
  // True: the surface turns with the path's normals (the normal is the road's up). False: the
  // surface stays level (up is world up) whatever the normals do.
  bool usePathNormals = true;
};

struct RoadMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  uint32_t topIndexCount = 0;

  bool empty() const { return indices.empty(); }
  // The top faces over as few path vertices as keep them within `tolerance` of the full top, for
  // ground that is voxelised rather than drawn: a run of path vertices becomes one quad while every
  // edge vertex it skips lies within `tolerance` of the quad's edges and the quad's corners lie in
  // one plane within it. A straight stretch becomes a single quad; a bend keeps the vertices it
  // needs. Indices into `positions`, wound like the top (the full top for a mesh not built here).
  std::vector<uint32_t> SimplifiedTopIndices(float tolerance) const;
  // Positions carried into another space (the road object's local-to-world matrix for baking).
  std::vector<Vec3> TransformedPositions(const Mat4& matrix) const;
};

// Builds the mesh; a path with fewer than two vertices gives an empty mesh. Width and thickness
// below zero (or not finite) read as zero.
RoadMesh BuildRoadMesh(const VertexPath& path, const RoadMeshSettings& settings = {});

}  // namespace hc
