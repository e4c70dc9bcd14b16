#pragma once
// The trigger pass's broad phase. Items are sorted into buckets by layer and by trigger/solid;
// every pair of buckets that may touch (one of them holds triggers, their layers collide) is
// looked at once. Of the two, the smaller bucket is put into a uniform hashed grid and the items of
// the larger one look up the cells they cover, so the thousands of soldiers and bullets that only
// ever meet the few enemies and level triggers are never put into cells themselves; the buckets one
// bucket looks up share one grid, so each of its items looks up its cells once. Pairs the layer
// matrix rules out (soldier-soldier, bullet-bullet) are never looked at. Rebuilt every step.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace hc::physics {

struct GridItem {
  Vec3 min{0.f}, max{0.f};
  uint32_t serial = 0;   // creation order
  uint32_t bodyKey = 0;  // attached rigid body, 0 for none
  uint8_t layer = 0;
  bool trigger = false;
  bool inWorld = true;                       // false: left out (its collider is out of the world)
  bool big = false;                          // over too many cells: tested against a whole bucket
  int c0[3] = {0, 0, 0}, c1[3] = {0, 0, 0};  // cell range, filled by FindPairs
};

class TriggerGrid {
 public:
  void SetCellSize(float size) { cellSize_ = size > 0.05f ? size : 0.05f; }
  float cellSize() const { return cellSize_; }

  // Finds every pair (i, j) of items whose boxes overlap (touching counts) and that may report a
  // trigger contact: one of them is a trigger, one has a rigid body, they are not on the same body
  // and their layers collide (layerMasks[layer] holds the layers a layer collides with); items not
  // in the world are skipped. Each pair comes out once, in no particular order; which of the two
  // comes first is not defined either.
  void FindPairs(std::vector<GridItem>& items, const std::array<uint32_t, 32>& layerMasks,
                 std::vector<std::pair<uint32_t, uint32_t>>& out);

 private:
  struct Node {
    int c[3];
    uint32_t item;
    int32_t next;
  };
  // A built bucket's cells are a stretch of the grid's shared node and head lists (nodes_, heads_),
  // which keep their room from call to call: whichever buckets a step builds, no list of its own
  // grows past an earlier peak.
  struct Bucket {
    std::vector<uint32_t> items;  // every item, in item order
    std::vector<uint32_t> big;    // items too large for the cells
    uint32_t nodeCount = 0;       // its nodes in nodes_
    uint32_t headBegin = 0;       // its hash table in heads_, tableMask + 1 long
    uint32_t tableMask = 0;
    bool built = false;
  };
  static uint32_t Hash(int x, int y, int z) {
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
           (static_cast<uint32_t>(z) * 83492791u);
  }
  void Build(Bucket& b, const std::vector<GridItem>& items);
  // Room for the cells of as many items as the caller has room for, twice over.
  void ReserveCells(size_t items);
  // Pairs between the items of `query` and those of the built bucket `built` (the same bucket for
  // pairs within one bucket).
  void Query(const Bucket& query, const Bucket& built, bool same, const std::vector<GridItem>& items,
             std::vector<std::pair<uint32_t, uint32_t>>& out) const;
  static void AllPairs(const Bucket& p, const Bucket& q, bool same, const std::vector<GridItem>& items,
                       std::vector<std::pair<uint32_t, uint32_t>>& out);

  // Buckets looked up together, put in one grid (kept with their room from call to call).
  struct Merged {
    uint64_t mask = 0;  // the buckets in it
    Bucket bucket;
  };

  float cellSize_ = 2.f;
  std::array<Bucket, 64> buckets_;  // layer * 2 + trigger
  std::vector<Merged> merged_;
  std::vector<Node> nodes_;
  std::vector<int32_t> heads_;
  uint64_t used_ = 0;  // buckets with items in the last call
};

}  // namespace hc::physics
