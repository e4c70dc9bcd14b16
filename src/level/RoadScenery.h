#pragma once
// Trees and rocks scattered on the grass beside the road, once the road is built: on both sides,
// clear of the road itself (every stretch of it, so a winding road never gets a tree on a later
// straight) and of the roadside buildings. The same road always gets the same scenery: the places
// come from a hash of the road's own positions, not from the game's random numbers, so a run
// replays exactly. It also gives each roadside building its style from its place. Looks only: no
// colliders. Sits on the road template.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RoadMesh.h"

namespace hc {

class RoadScenery : public Component {
 public:
  struct Item {
    Vec3 position;  // in the road's space
    float yaw = 0;  // degrees
    float scale = 1;
    int kind = 0;  // 0, 1: the tree styles; 2: a rock
  };
  static constexpr float kSpacing = 4.5f;       // along the road, per side
  static constexpr float kClearance = 8.5f;     // from the middle of any stretch of road
  static constexpr float kBuildingClear = 7.f;  // from a building's middle

  // The places for a road mesh (built by BuildRoadMesh), keeping clear of `avoid` points.
  static std::vector<Item> Place(const RoadMesh& road, const std::vector<Vec3>& avoid);

 protected:
  void LateUpdate() override;

 private:
  uint64_t placedVersion_ = 0;
};

}  // namespace hc
