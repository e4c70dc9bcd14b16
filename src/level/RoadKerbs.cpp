#include "level/RoadKerbs.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/RoadMeshBuilder.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

// BuildRoadMesh writes eight vertices per path vertex; the top's left and right edges come first.
constexpr size_t kStride = 8;

Vec3 Unit(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : Vec3(0.f);
}

void AddBox(MeshData& m, const Vec3 (&c)[8]) {
  // c: 0-3 bottom (inner start, outer start, outer end, inner end), 4-7 the same on top.
  const int faces[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {0, 1, 5, 4}, {3, 7, 6, 2}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (const auto& f : faces) {
    const Vec3 n0 = glm::cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]);
    const float len = glm::length(n0);
    const Vec3 n = len > 1e-9f ? n0 / len : kUp;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int k = 0; k < 4; ++k) {
      m.positions.push_back(c[f[k]]);
      m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace

MeshData RoadKerbs::Build(const RoadMesh& road, bool white) {
  MeshData m;
  const size_t n = road.positions.size() / kStride;
  if (n < 2 || road.positions.size() % kStride != 0) return m;
  for (int side = 0; side < 2; ++side) {
    // Walk the edge, cutting it into blocks of kSegmentLength; every path vertex inside a block
    // gives the block a joint, so the kerb bends with the road.
    float along = 0.f;
    int block = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
      const Vec3 a = road.positions[i * kStride + side], b = road.positions[(i + 1) * kStride + side];
      const Vec3 ao = road.positions[i * kStride + 1 - side], bo = road.positions[(i + 1) * kStride + 1 - side];
      const float step = glm::length(b - a);
      along += step;
      if (along >= kSegmentLength) {
        along -= kSegmentLength;
        ++block;
      }
      if ((block % 2 == 1) != white || step < 1e-6f) continue;
      // Outwards: away from the other edge.
      const Vec3 outA = Unit(a - ao), outB = Unit(b - bo);
      const Vec3 up(0, kHeight, 0);
      const Vec3 c[8] = {a,      a + outA * kWidth,      b + outB * kWidth,      b,
                         a + up, a + outA * kWidth + up, b + outB * kWidth + up, b + up};
      AddBox(m, c);
    }
  }
  m.MarkChanged();
  return m;
}

void RoadKerbs::LateUpdate() { Sync(); }

void RoadKerbs::Sync() {
  const RoadMeshBuilder* builder = GetComponent<RoadMeshBuilder>();
  if (!builder || builder->meshVersion() == syncedVersion_) return;
  syncedVersion_ = builder->meshVersion();
  auto place = [&](Ref<GameObject>& child, std::shared_ptr<MeshData>& mesh, bool white) {
    if (!child) {
      GameObject* go = gameObject().scene().CreateObject(white ? "KerbWhite" : "KerbRed", &transform());
      go->AddComponent<MeshRenderer>(MeshNames::kBox, white
                                                          ? Material::Get("KerbWhite", Color::FromBytes(240, 240, 236))
                                                          : Material::Get("KerbRed", Color::FromBytes(214, 58, 50)));
      child = go;
    }
    if (!mesh) mesh = std::make_shared<MeshData>();
    const uint32_t version = mesh->version;
    *mesh = Build(builder->mesh(), white);
    mesh->version = version + 1;
    // Drawn a little above the road, as the road is above the ground plates.
    if (auto* r = child.Get()->GetComponent<MeshRenderer>()) {
      r->customMesh = mesh;
      r->meshOffset = Vec3(0.f, 0.04f, 0.f);
    }
  };
  place(red_, redMesh_, false);
  place(white_, whiteMesh_, true);
}

}  // namespace hc
