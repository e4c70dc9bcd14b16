/*
 * Derives normals, validity and bounds for indexed triangles from their position, normal and uv
 * lists.
 */
#include "platform/render/MeshData.h"

#include <algorithm>

namespace hc {

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the triangle's area, so summing it unnormalised lets
    // larger triangles weigh more in a shared vertex's normal.
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // Vertices in no triangle, or only in degenerate ones, have a near-zero sum and get kUp
    // instead of a division by zero.
    n = len > 1e-12f ? n / len : kUp;
  }
  MarkChanged();
}

bool MeshData::IsValid() const {
  if (indices.size() % 3 != 0) return false;
  if (!normals.empty() && normals.size() != positions.size()) return false;
  if (!uvs.empty() && uvs.size() != positions.size()) return false;
  return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < positions.size(); });
}

void MeshData::Bounds(Vec3& min, Vec3& max) const {
  if (positions.empty()) {
    min = max = Vec3(0.f);
    return;
  }
  min = max = positions.front();
  for (const Vec3& p : positions) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

}  // namespace hc
