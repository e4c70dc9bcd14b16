/*
 * Collects triangle geometry in the surface's local space and hands it over in world space for a
 * bake. The AddMesh overloads and AddBox append to one shared vertex and index list, and bad
 * indices are kept as a marker instead of being refused at once. AppendWorldTriangles later
 * applies the transform as it then stands, drops the unusable triangles and leaves the stored
 * geometry unchanged.
 */
#include "platform/NavMeshSurface.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hc {

NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::AddMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices) {
  // Indices are shifted by the vertices already stored: after a mesh of 4 vertices, index 2 of the
  // next one becomes 6.
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // Leftover indices that make no full triangle are cut, so 7 become 6; otherwise every later mesh
  // would be read out of step.
  const size_t whole = indices.size() / 3 * 3;
  indices_.reserve(indices_.size() + whole);
  for (size_t i = 0; i < whole; ++i) {
    // An index past this mesh's own vertices must not reach into an earlier mesh: it stays out of
    // range and the triangle is dropped at bake time.
    indices_.push_back(indices[i] < vertices.size() ? base + indices[i] : UINT32_MAX);
  }
}

void NavMeshSurface::AddMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  std::vector<uint32_t> converted;
  converted.reserve(indices.size());
  for (int i : indices) converted.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
  AddMesh(vertices, converted);
}

void NavMeshSurface::AddBox(const Vec3& center, const Vec3& size) {
  const Vec3 h = glm::abs(size) * 0.5f;
  std::vector<Vec3> v;
  // The bits of i pick the corner: 1 for +x, 2 for +y, 4 for +z, so corner 5 lies at +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    v.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Faces: -x, +x, -y, +y (the ground), -z, +z.
  const std::vector<uint32_t> idx = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                                     2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
  AddMesh(v, idx);
}

void NavMeshSurface::ClearGeometry() {
  vertices_.clear();
  indices_.clear();
}

size_t NavMeshSurface::AppendWorldTriangles(std::vector<float>& vertices, std::vector<int>& indices) const {
  const Mat4& m = transform().localToWorld();
  // The output may already hold other geometry, three floats to a vertex, so new indices start
  // after it: with 30 floats present the first is 10.
  const size_t base = vertices.size() / 3;
  std::vector<int> remap(vertices_.size(), -1);
  size_t added = 0;
  size_t dropped = 0;
  std::vector<Vec3> world(vertices_.size());
  std::vector<char> sane(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    world[i] = Vec3(m * Vec4(vertices_[i], 1.f));
    sane[i] = IsSane(world[i]) ? 1 : 0;
  }
  size_t next = base;
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const uint32_t a = indices_[t];
    const uint32_t b = indices_[t + 1];
    const uint32_t c = indices_[t + 2];
    // The range tests must come before the sane lookups, since a marked index would read far past
    // the end of that array.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size() || !sane[a] || !sane[b] || !sane[c]) {
      ++dropped;
      continue;
    }
    for (uint32_t k : {a, b, c}) {
      // A vertex is written the first time a kept triangle uses it and shared afterwards, so
      // corners of dropped triangles alone never reach the output.
      if (remap[k] < 0) {
        remap[k] = static_cast<int>(next++);
        vertices.push_back(world[k].x);
        vertices.push_back(world[k].y);
        vertices.push_back(world[k].z);
      }
      indices.push_back(remap[k]);
    }
    ++added;
  }
  if (dropped > 0)
    Log::Warning("NavMeshSurface \"" + gameObject().name() + "\": " + std::to_string(dropped) +
                 " triangle(s) with a missing or invalid corner left out of the bake");
  return added;
}

}  // namespace hc
