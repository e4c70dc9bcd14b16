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

void AddQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  const Vec3 n0 = glm::cross(b - a, c - a);
  const float len = glm::length(n0);
  const Vec3 n = len > 1e-9f ? n0 / len : kUp;
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const Vec3* p : {&a, &b, &c, &d}) {
    m.positions.push_back(*p);
    m.normals.push_back(n);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One piece of kerb from a to b (inner edge) with outward directions: its top and its outer face,
// the only ones the camera sees (the road hides the inner one, the ground the bottom).
void AddPiece(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& outA, const Vec3& outB, bool leftSide) {
  const Vec3 up(0, RoadKerbs::kHeight, 0);
  const Vec3 ta = a + up, tb = b + up, oa = a + outA * RoadKerbs::kWidth, ob = b + outB * RoadKerbs::kWidth;
  // Wound to face up and out on either side of the road.
  if (leftSide) {
    AddQuad(m, ta, oa + up, ob + up, tb);
    AddQuad(m, oa + up, oa, ob, ob + up);
  } else {
    AddQuad(m, ta, tb, ob + up, oa + up);
    AddQuad(m, oa + up, ob + up, ob, oa);
  }
}

}  // namespace

MeshData RoadKerbs::Build(const RoadMesh& road, bool white) {
  MeshData m;
  const size_t n = road.positions.size() / kStride;
  if (n < 2 || road.positions.size() % kStride != 0) return m;
  for (int side = 0; side < 2; ++side) {
    // Walk the edge, cutting it into blocks of kSegmentLength, each drawn as pieces of about
    // kPieceLength so that the kerb bends with the road.
    float along = 0.f, piece = 0.f;
    int block = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
      const Vec3 a = road.positions[i * kStride + side], b = road.positions[(i + 1) * kStride + side];
      const float step = glm::length(b - a);
      along += step;
      piece += step;
      const bool blockEnds = along >= kSegmentLength;
      if (!blockEnds && piece < kPieceLength && i + 2 < n) continue;
      if ((block % 2 == 1) == white) {
        const Vec3 s0 = road.positions[start * kStride + side], s1 = road.positions[(i + 1) * kStride + side];
        const Vec3 o0 = road.positions[start * kStride + 1 - side], o1 = road.positions[(i + 1) * kStride + 1 - side];
        if (glm::length(s1 - s0) > 1e-6f) AddPiece(m, s0, s1, Unit(s0 - o0), Unit(s1 - o1), side == 0);
      }
      start = i + 1;
      piece = 0.f;
      if (blockEnds) {
        along -= kSegmentLength;
        ++block;
      }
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
      r->SetCustomMesh(mesh);
      r->SetMeshOffset(Vec3(0.f, 0.04f, 0.f));
    }
  };
  place(red_, redMesh_, false);
  place(white_, whiteMesh_, true);
}

}  // namespace hc
