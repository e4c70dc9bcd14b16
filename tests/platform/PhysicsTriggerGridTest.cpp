// The trigger grid must find exactly the pairs a test of every pair finds: boxes that overlap or
// touch, one of them a trigger, one with a body, not on one body, on layers that collide, both in
// the world. Crowds of sizes on both sides of the point where buckets go into cells, items larger
// than the cell limit, boxes that touch on cell borders, several cell sizes, and wide fields where
// most cells are empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Random.h"
#include "platform/physics/TriggerGrid.h"

namespace hc::physics {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs Sorted(Pairs pairs) {
  for (auto& [i, j] : pairs)
    if (j < i) std::swap(i, j);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

Pairs EveryPair(const std::vector<GridItem>& items, const std::array<uint32_t, 32>& masks) {
  Pairs out;
  for (uint32_t i = 0; i < items.size(); ++i)
    for (uint32_t j = i + 1; j < items.size(); ++j) {
      const GridItem& a = items[i];
      const GridItem& b = items[j];
      if (!a.inWorld || !b.inWorld) continue;
      if (!a.trigger && !b.trigger) continue;
      if (!((masks[a.layer] >> b.layer) & 1u)) continue;
      if (a.bodyKey == 0 && b.bodyKey == 0) continue;
      if (a.bodyKey != 0 && a.bodyKey == b.bodyKey) continue;
      if (a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
          b.min.z <= a.max.z)
        out.emplace_back(i, j);
    }
  return out;
}

struct Crowd {
  const char* name;
  int count;
  float field;   // items lie in [-field, field] on X and Z
  float snap;    // > 0: corners on a lattice of this step, so boxes touch exactly
  int bigEvery;  // every n-th item spans many cells (0: none)
  float cellSize;
};

std::vector<GridItem> MakeCrowd(const Crowd& c) {
  static constexpr uint8_t kLayers[] = {0, 3, 8, 8, 9, 10, 10, 10};
  std::vector<GridItem> items;
  for (int i = 0; i < c.count; ++i) {
    GridItem it;
    it.layer = kLayers[Random::Range(0, 8)];
    it.trigger = Random::Value() < 0.7f;
    it.serial = static_cast<uint32_t>(i + 1);
    it.inWorld = i % 13 != 5;  // a collider out of the world keeps its slot but takes no part
    it.bodyKey = Random::Value() < 0.25f ? 0u : static_cast<uint32_t>(Random::Range(1, c.count / 3 + 2));
    Vec3 size(Random::Range(0.1f, 1.6f), Random::Range(0.1f, 2.f), Random::Range(0.1f, 1.6f));
    if (c.bigEvery > 0 && i % c.bigEvery == 0) size.x = Random::Range(20.f, 2.f * c.field);
    Vec3 lo(Random::Range(-c.field, c.field), Random::Range(0.f, 2.f), Random::Range(-c.field, c.field));
    if (c.snap > 0) {
      lo = glm::floor(lo / c.snap) * c.snap;
      size = glm::max(glm::floor(size / c.snap), Vec3(1.f)) * c.snap;
    }
    it.min = lo;
    it.max = lo + size;
    items.push_back(it);
  }
  return items;
}

TEST(PhysicsTriggerGridTest, FindsExactlyThePairsOfAnAllPairsTest) {
  const Crowd crowds[] = {
      {"few items, every pair tested", 20, 3.f, 0.f, 0, 2.f},
      {"dense crowd in cells", 1500, 12.f, 0.f, 0, 2.f},
      {"large items among small ones", 900, 15.f, 0.f, 25, 2.f},
      {"boxes touching on cell borders", 1200, 8.f, 0.5f, 40, 1.f},
      {"cells smaller than the items", 700, 6.f, 0.f, 0, 0.25f},
      {"cells larger than the field", 600, 4.f, 0.f, 10, 16.f},
      {"a wide field, few items to a cell", 3000, 400.f, 0.f, 0, 0.5f},
      {"a wide field, boxes touching on cell borders", 3000, 300.f, 0.5f, 0, 0.5f},
  };
  Random::Seed(1234);
  std::array<uint32_t, 32> masks;
  masks.fill(0xFFFFFFFFu);
  auto forbid = [&](int a, int b) {
    masks[static_cast<size_t>(a)] &= ~(1u << b);
    masks[static_cast<size_t>(b)] &= ~(1u << a);
  };
  forbid(8, 8);
  forbid(10, 10);
  forbid(8, 10);
  forbid(3, 9);
  TriggerGrid grid;
  for (const Crowd& c : crowds) {
    SCOPED_TRACE(c.name);
    std::vector<GridItem> items = MakeCrowd(c);
    grid.SetCellSize(c.cellSize);
    Pairs found;
    grid.FindPairs(items, masks, found);
    const Pairs expected = EveryPair(items, masks);
    const Pairs got = Sorted(found);
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "a pair came out twice";
    EXPECT_EQ(got, expected);
    EXPECT_GT(expected.size(), 0u);
    // The grid keeps its tables between calls: a second call on the same items gives the same.
    grid.FindPairs(items, masks, found);
    EXPECT_EQ(Sorted(found), expected);
  }
  // Buckets that empty out between calls leave nothing behind.
  std::vector<GridItem> one = MakeCrowd({"one", 1, 1.f, 0.f, 0, 2.f});
  Pairs found{{1, 2}};
  grid.FindPairs(one, masks, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace hc::physics
