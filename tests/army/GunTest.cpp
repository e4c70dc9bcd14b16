#include <gtest/gtest.h>

#include "army/Gun.h"

namespace hc {
namespace {

TEST(GunTest, TheFireRateUpgradeIsTakenFromTheAuthoredRateAtEveryTakeUp) {
  Gun g;
  g.fireRate = 60;
  g.RaiseFireRate(2, 10);  // 60 + 2 x (60 div 10)
  EXPECT_EQ(g.fireRate, 72);
  for (int i = 0; i < 5; ++i) g.RaiseFireRate(2, 10);
  EXPECT_EQ(g.fireRate, 72) << "taking the same weapon up again does not compound the raise";
  EXPECT_EQ(g.baseFireRate, 60);
  g.RaiseFireRate(3, 10);
  EXPECT_EQ(g.fireRate, 78) << "a higher level raises from the base";
}

TEST(GunTest, NoLevelOrNoPercentLeavesTheBase) {
  // The percent is a whole-number divisor of the base: 120 div 7 is 17, giving 137, while 120 div
  // 200 is 0.
  struct Case {
    int level, percent, expected;
  } cases[] = {{0, 10, 120}, {4, 0, 120}, {4, -5, 120}, {1, 200, 120}, {1, 7, 137}};
  for (const Case& c : cases) {
    Gun g;
    g.fireRate = 120;
    g.RaiseFireRate(5, 10);  // an earlier raise is forgotten
    g.RaiseFireRate(c.level, c.percent);
    EXPECT_EQ(g.fireRate, c.expected) << c.level << " " << c.percent;
  }
}

TEST(GunTest, TheFireRateRule) {
  struct Case {
    int base, level, percent, expected;
  } cases[] = {
      {60, 2, 10, 72},  // 60 + 2 x (60 div 10)
      {60, 0, 10, 60},
      {65, 3, 10, 83},  // integer division: 65 div 10 = 6
      {9, 4, 10, 9},    // 9 div 10 = 0: no raise
      {120, 1, 25, 124},
      {60, 2, 0, 60},  // a percent that is not positive raises nothing
      {60, 2, -5, 60},
      {60, -20, 10, 1},                      // never below one shot a minute
      {2000000000, 2000000000, 1, 1000000},  // nor above a million, without overflowing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Gun::UpgradedFireRate(c.base, c.level, c.percent), c.expected)
        << c.base << " / " << c.level << " / " << c.percent;
    Gun g;
    g.fireRate = c.base;
    g.RaiseFireRate(c.level, c.percent);
    EXPECT_EQ(g.fireRate, c.expected) << "the weapon record applies the same rule";
  }
}

}  // namespace
}  // namespace hc
