#include <gtest/gtest.h>

#include <climits>

#include "level/LevelFunnel.h"

namespace hc {
namespace {

// The funnel is remote configuration: whatever it holds, the pick names a level of the game and
// every value out of range is named in a warning.
TEST(LevelFunnel, EveryInputGivesALevelOfTheGame) {
  struct Case {
    const char* funnel;
    int pivot, level, levelCount;
    int id;
    const char* warning;  // part of a warning, or null for none
  };
  const Case cases[] = {
      {"1,2,3", 1, 2, 60, 2, nullptr},
      {"1,,x,-5", 25, 5, 60, 4, "\"-5\") is not a level id above 0"},  // looped to entry 4 ("-5")
      {"1,,x,-5", 25, 3, 60, 3, "\"x\") is not a level id above 0"},
      {"1,,x,0", 25, 4, 60, 4, "\"0\") is not a level id above 0"},
      {"1,,x", 25, 2, 60, 2, "\"\") is not a level id above 0"},
      {"1,2,3", INT_MIN, 10, 60, 1, "is below 0"},
      {"1,2,3", -1, 4, 60, 1, "is below 0"},
      {"1,2,3", INT_MAX, INT_MAX, 60, 3, "is not below the funnel's 3 entries"},
      {"", 0, 7, 60, 1, "is not a level id"},
      {"7,8,9", 0, INT_MAX, 0, 7, nullptr},
      {"99999999999,5", 1, 1, 5, 1, "is not a level id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.funnel) + " pivot " + std::to_string(c.pivot) + " level " + std::to_string(c.level));
    const FunnelPick pick = PickFromFunnel(c.funnel, c.pivot, c.level, c.levelCount);
    EXPECT_EQ(pick.levelId, c.id);
    EXPECT_GE(pick.levelId, 1);
    bool said = false;
    for (const std::string& w : pick.warnings) said = said || (c.warning && w.find(c.warning) != std::string::npos);
    if (c.warning)
      EXPECT_TRUE(said) << (pick.warnings.empty() ? "no warning" : pick.warnings.front());
    else
      EXPECT_TRUE(pick.warnings.empty()) << pick.warnings.front();
  }
}

}  // namespace
}  // namespace hc
