#pragma once
// The trigger pass's broad phase: a uniform hashed grid, bucketed by layer and by trigger/solid,
// so that a trigger only visits the buckets of layers it can touch (pairs the layer matrix rules
// out, such as soldier-soldier or bullet-bullet, are never looked at). Rebuilt every physics step.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace hc::physics {

struct GridItem {
  Vec3 min{0.f}, max{0.f};
  uint32_t serial = 0;   // creation order; breaks ties between two triggers on one layer
  uint32_t bodyKey = 0;  // attached rigid body, 0 for none
  uint8_t layer = 0;
  bool trigger = false;
  int c0[3] = {0, 0, 0}, c1[3] = {0, 0, 0};  // cell range, filled by Build
  bool big = false;
};

class TriggerGrid {
 public:
  void SetCellSize(float size) { cellSize_ = size > 0.05f ? size : 0.05f; }
  float cellSize() const { return cellSize_; }

  // Finds every pair (i, j) of items whose boxes overlap and that may report a trigger contact:
  // one of them is a trigger, one has a rigid body, they are not on the same body and their layers
  // collide (layerMasks[layer] holds the layers a layer collides with). Each pair comes out once,
  // with i the querying trigger.
  void FindPairs(std::vector<GridItem>& items, const std::array<uint32_t, 32>& layerMasks,
                 std::vector<std::pair<uint32_t, uint32_t>>& out);

 private:
  struct Node {
    int c[3];
    uint32_t bucket;  // layer * 2 + trigger
    uint32_t item;
    int32_t next;
  };
  static uint32_t Hash(int x, int y, int z, uint32_t bucket) {
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
           (static_cast<uint32_t>(z) * 83492791u) ^ (bucket * 2654435761u);
  }

  float cellSize_ = 2.f;
  std::vector<Node> nodes_;
  std::vector<int32_t> heads_;
  std::array<std::vector<uint32_t>, 64> bigLists_;  // per bucket: items too large for the cells
  std::array<std::vector<uint32_t>, 64> all_;       // per bucket: every item
};

}  // namespace hc::physics
