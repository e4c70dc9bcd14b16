/*
 * Scatters trees and rocks beside the road each time its mesh changes. LateUpdate removes the
 * previous scenery, gathers the buildings' positions in the road's space and restyles them, then
 * creates one object for each item that Place returns. Place works from the mesh and the avoid
 * points alone, with Hash01 standing in for random numbers, so equal input gives equal scenery.
 */
#include "level/RoadScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameMeshes.h"
#include "platform/GameObject.h"
#include "platform/Listed.h"
#include "platform/RoadMeshBuilder.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

constexpr size_t kStride = 8;  // vertices per path vertex in BuildRoadMesh; the top edges first

// The low 24 bits divided by 2^24 give a value from 0 up to but not including 1; a float holds 24
// bits exactly, so it cannot round up to 1.
float Hash01(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace

std::vector<RoadScenery::Item> RoadScenery::Place(const RoadMesh& road, const std::vector<Vec3>& avoid) {
  std::vector<Item> items;
  const size_t n = road.positions.size() / kStride;
  if (n < 2 || road.positions.size() % kStride != 0) return items;
  // The road's middle line, thinned to about one point a unit for the clearance checks.
  std::vector<Vec3> middle;
  std::vector<Vec3> side;  // to the right, along the ground
  for (size_t i = 0; i < n; ++i) {
    const Vec3 l = road.positions[i * kStride], r = road.positions[i * kStride + 1];
    const Vec3 m = (l + r) * 0.5f;
    // The last vertex is kept however close it is, so the road's end is covered by the clearance
    // check too.
    if (!middle.empty() && glm::length(m - middle.back()) < 1.f && i + 1 < n) continue;
    middle.push_back(m);
    Vec3 s = r - l;
    s.y = 0;
    const float len = glm::length(s);
    side.push_back(len > 1e-6f ? s / len : Vec3(1, 0, 0));
  }
  auto clear = [&](const Vec3& p) {
    for (const Vec3& m : middle)
      if (glm::length(Vec2(p.x - m.x, p.z - m.z)) < kClearance) return false;
    for (const Vec3& a : avoid)
      if (glm::length(Vec2(p.x - a.x, p.z - a.z)) < kBuildingClear) return false;
    return true;
  };
  float along = 0;
  uint32_t slot = 0;
  for (size_t i = 1; i < middle.size(); ++i) {
    along += glm::length(middle[i] - middle[i - 1]);
    if (along < kSpacing) continue;
    // The remainder is carried over, so the spacing does not drift: with points 1 unit apart, rows
    // fall at 5 and then 9.
    along -= kSpacing;
    // The slot advances even when a place is skipped, so one rejected item does not change the
    // hashes of those after it.
    for (int s = -1; s <= 1; s += 2, ++slot) {
      const float h1 = Hash01(slot, 1), h2 = Hash01(slot, 2), h3 = Hash01(slot, 3);
      if (h3 < 0.2f) continue;  // gaps, so the rows do not look planted
      // Squaring crowds items towards the road: the distance runs from 9.5 to just under 23.5, and
      // h1 = 0.5 gives 13.
      const float out = kClearance + 1.f + 14.f * h1 * h1;
      Item it;
      it.position = middle[i] + side[i] * (static_cast<float>(s) * out) + Vec3(0, -middle[i].y, 0);
      // A place clear of its own stretch may still lie too close to another one where the road
      // winds.
      if (!clear(it.position)) continue;
      it.kind = h2 < 0.15f ? 2 : (h2 < 0.6f ? 0 : 1);
      it.yaw = 360.f * h3;
      it.scale = 0.8f + 0.5f * h1;
      items.push_back(it);
    }
  }
  return items;
}

void RoadScenery::LateUpdate() {
  const RoadMeshBuilder* builder = GetComponent<RoadMeshBuilder>();
  // The version is not recorded while the mesh is empty, so the check repeats each frame until
  // there is a road.
  if (!builder || builder->mesh().empty() || builder->meshVersion() == placedVersion_) return;
  placedVersion_ = builder->meshVersion();
  Scene& scene = gameObject().scene();
  // A copy, so that destroying objects cannot disturb the list being walked.
  std::vector<Transform*> children(transform().children().begin(), transform().children().end());
  for (Transform* child : children)
    if (child->gameObject().name() == "Scenery") scene.Destroy(&child->gameObject());
  // Keep clear of the roadside buildings, in the road's space.
  std::vector<Vec3> avoid;
  const Mat4 toRoad = glm::inverse(transform().localToWorld());
  for (MeshRenderer* r : Listed<MeshRenderer>::InScene(scene)) {
    if (r->mesh().rfind(GameMeshes::kBuilding, 0) != 0) continue;
    const Vec3 at = r->transform().position();
    avoid.push_back(Vec3(toRoad * Vec4(at, 1.f)));
    // Its style from its place: a street of them does not repeat one block, and a level looks the
    // same every time it is played.
    const auto cell = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v))); };
    // Positions are hashed by whole unit, and a hash of 0.5 gives style 1. The new name keeps the
    // building prefix, so the next rebuild still finds it.
    r->SetMesh(std::string(GameMeshes::kBuilding) +
               std::to_string(static_cast<int>(Hash01(cell(at.x), cell(at.z)) * 3.f) % 3));
  }
  GameObject* root = scene.CreateObject("Scenery", &transform());
  static const std::string kinds[3] = {std::string(GameMeshes::kTree) + "0", std::string(GameMeshes::kTree) + "1",
                                       GameMeshes::kRock};
  const MaterialPtr material = Material::Get("Scenery", Colors::kWhite);
  for (const Item& it : Place(builder->mesh(), avoid)) {
    GameObject* go = scene.CreateObject(it.kind == 2 ? "Rock" : "Tree", &root->transform());
    go->transform().SetLocalPosition(it.position);
    go->transform().SetLocalEulerAngles(Vec3(0, it.yaw, 0));
    go->transform().SetLocalScale(Vec3(it.scale));
    go->AddComponent<MeshRenderer>(kinds[it.kind], material);
  }
}

}  // namespace hc
