/*
 * Checks a one-cell erosion of walkable ground against Recast's own erosion with radius 1. Each
 * seed builds a random heightfield and compacts it; Recast erodes it first, the area bytes are put
 * back, and ErodeOneCell then works on the same spans, so the results can be compared byte for
 * byte.
 */
#include <Recast.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"

namespace hc::nav {
namespace {

// Recast's objects come from its own allocation functions and must go back through the matching
// free functions, not through delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};

// Rough ground on a 48 x 48 cell tile: terraces of random height (some too steep to step between),
// holes, floors stacked over others, unwalkable patches and a second walkable area kind.
std::unique_ptr<rcCompactHeightfield, CompactDeleter> RandomGround(rcContext& ctx, unsigned seed) {
  constexpr int kSize = 48;
  constexpr int kClimb = 4, kHeight = 20;
  std::mt19937 rng(seed);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  const float bmin[3] = {0, 0, 0}, bmax[3] = {kSize * 0.2f, 20, kSize * 0.2f};
  EXPECT_TRUE(rcCreateHeightfield(&ctx, *hf, kSize, kSize, bmin, bmax, 0.2f, 0.05f));
  std::vector<int> terrace(16);
  for (int& t : terrace) t = static_cast<int>(rng() % 12);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const unsigned roll = rng() % 100;
      if (roll < 6) continue;  // a hole
      // Each of the 16 terraces covers 12 x 12 cells: cell (30, 14) reads entry 2 + 4 * 1 = 6. The
      // base lies between 10 and 22, so base - 3 stays positive in the unsigned casts.
      const int base = 10 + terrace[static_cast<size_t>((x / 12) + 4 * (y / 12))] + static_cast<int>(rng() % 2);
      const unsigned char area = roll < 12 ? RC_NULL_AREA : (roll < 20 ? 5 : RC_WALKABLE_AREA);
      rcAddSpan(&ctx, *hf, x, y, static_cast<unsigned short>(base - 3), static_cast<unsigned short>(base), area,
                kClimb);
      // The gap above the lower floor is 12 to 31 units, on both sides of the 20 needed, so some
      // lower cells connect to their neighbours and others do not.
      if (x > 20 && x < 30 && (rng() % 4) != 0)  // a floor above, with or without headroom below
        rcAddSpan(&ctx, *hf, x, y, static_cast<unsigned short>(base + 12 + rng() % 20),
                  static_cast<unsigned short>(base + 34), RC_WALKABLE_AREA, kClimb);
    }
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  EXPECT_TRUE(rcBuildCompactHeightfield(&ctx, kHeight, kClimb, *hf, *chf));
  return chf;
}

TEST(NavMeshBuilder, ErodingOneCellLeavesWhatRecastsErosionLeaves) {
  rcContext ctx(false);
  // Shared by all seeds, so each call after the first gets a buffer with old contents.
  std::vector<int> scratch;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    auto chf = RandomGround(ctx, seed);
    ASSERT_GT(chf->spanCount, 1000);
    const std::vector<unsigned char> before(chf->areas, chf->areas + chf->spanCount);
    ASSERT_TRUE(rcErodeWalkableArea(&ctx, 1, *chf));
    const std::vector<unsigned char> expected(chf->areas, chf->areas + chf->spanCount);
    // Both erosions write in place; without this the second would start from ground that is
    // already eroded.
    std::copy(before.begin(), before.end(), chf->areas);
    ErodeOneCell(*chf, scratch);
    const std::vector<unsigned char> eroded(chf->areas, chf->areas + chf->spanCount);
    EXPECT_EQ(eroded, expected);
    EXPECT_NE(eroded, before) << "the ground had edges to erode";
  }
}

}  // namespace
}  // namespace hc::nav
