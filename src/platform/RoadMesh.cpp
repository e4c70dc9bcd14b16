#include "platform/RoadMesh.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {

float NonNegative(float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; }

// Eight vertices per path vertex (see BuildRoadMesh); the top's left and right edges are 0 and 1.
constexpr size_t kStride = 8;

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

std::vector<uint32_t> RoadMesh::SimplifiedTopIndices(float tolerance) const {
  const size_t n = positions.size() / kStride;
  if (positions.size() % kStride != 0 || topIndexCount != (n > 0 ? (n - 1) * 6 : 0) || !(tolerance >= 0.f))
    return {indices.begin(), indices.begin() + std::min<size_t>(topIndexCount, indices.size())};
  const auto left = [&](size_t i) -> const Vec3& { return positions[i * kStride]; };
  const auto right = [&](size_t i) -> const Vec3& { return positions[i * kStride + 1]; };
  // Whether the quad from path vertex i to j stands for the ones between. Written so that a corner
  // that is no number fits nothing: the bake drops the triangles it is in, and a run spanning it
  // would take road that is there with them.
  const auto fits = [&](size_t i, size_t j) {
    const Vec3 normal = glm::cross(left(j) - left(i), right(i) - left(i));
    const float area = glm::length(normal);
    if (!(std::fabs(glm::dot(right(j) - left(i), normal)) <= tolerance * area)) return false;
    for (size_t k = i + 1; k < j; ++k)
      if (!(DistanceToSegment(left(k), left(i), left(j)) <= tolerance) ||
          !(DistanceToSegment(right(k), right(i), right(j)) <= tolerance))
        return false;
    return true;
  };
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 1 < n;) {
    // The longest run from i: double it while it fits, then halve the gap to the first that did not.
    size_t good = i + 1, bad = n;
    while (good + 1 < n) {
      const size_t next = std::min(i + 2 * (good - i), n - 1);
      if (!fits(i, next)) {
        bad = next;
        break;
      }
      good = next;
    }
    while (bad - good > 1) {
      const size_t mid = good + (bad - good) / 2;
      (fits(i, mid) ? good : bad) = mid;
    }
    const auto a = static_cast<uint32_t>(i * kStride), c = static_cast<uint32_t>(good * kStride);
    out.insert(out.end(), {a, c, a + 1, a + 1, c, c + 1});
    i = good;
  }
  return out;
}

std::vector<Vec3> RoadMesh::TransformedPositions(const Mat4& matrix) const {
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.emplace_back(matrix * Vec4(p, 1.f));
  return out;
}

RoadMesh BuildRoadMesh(const VertexPath& path, const RoadMeshSettings& settings) {
  RoadMesh mesh;
  const int n = path.NumPoints();
  if (n < 2) return mesh;
  const float halfWidth = NonNegative(settings.width) * 0.5f;
  const float thickness = NonNegative(settings.thickness);
  const float tiling = std::isfinite(settings.textureTiling) ? settings.textureTiling : 1.f;
  const float vScale = halfWidth > 0.f ? tiling / (halfWidth * 2.f) : 0.f;

  // Eight vertices per path vertex, so each face gets its own normals:
  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4/5 left side top/bottom,
  // 6/7 right side top/bottom.
  const size_t count = static_cast<size_t>(n) * 8;
  mesh.positions.reserve(count);
  mesh.normals.reserve(count);
  mesh.uvs.reserve(count);
  for (int i = 0; i < n; ++i) {
    const Vec3 p = path.GetPoint(i);
    const Vec3 forward = path.GetTangent(i);
    Vec3 up = settings.usePathNormals ? path.GetNormal(i) : kUp;
    Vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) right = glm::cross(kForward, forward);  // a path running straight up
    right = glm::normalize(right);
    up = glm::normalize(glm::cross(forward, right));  // square to the road even where the normal is not
    const Vec3 left = p - right * halfWidth, rightEdge = p + right * halfWidth;
    const Vec3 down = -up * thickness;
    const float v = path.GetDistance(i) * vScale;
    const Vec3 pos[8] = {left, rightEdge,   left + down, rightEdge + down,
                         left, left + down, rightEdge,   rightEdge + down};
    const Vec3 nrm[8] = {up, up, -up, -up, -right, -right, right, right};
    const Vec2 uv[8] = {{0, v}, {1, v}, {0, v}, {1, v}, {1, v}, {0, v}, {0, v}, {1, v}};
    for (int k = 0; k < 8; ++k) {
      mesh.positions.push_back(pos[k]);
      mesh.normals.push_back(nrm[k]);
      mesh.uvs.push_back(uv[k]);
    }
  }

  // For one quad between path vertices i and i + 1, with a, b the two edge vertices at i (in order
  // across the face) and c, d the same at i + 1: triangles (a, c, b) and (b, c, d).
  const auto quads = [&](uint32_t a, uint32_t b) {
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(n); ++i) {
      const uint32_t base = i * 8, next = (i + 1) * 8;
      mesh.indices.insert(mesh.indices.end(), {base + a, next + a, base + b, base + b, next + a, next + b});
    }
  };
  mesh.indices.reserve(static_cast<size_t>(n - 1) * 24);
  quads(0, 1);  // top: left to right
  mesh.topIndexCount = static_cast<uint32_t>(mesh.indices.size());
  quads(3, 2);  // bottom: right to left, seen from below
  quads(5, 4);  // left side: bottom to top
  quads(6, 7);  // right side: top to bottom
  return mesh;
}

}  // namespace hc
