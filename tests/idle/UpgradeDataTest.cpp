/*
 * Checks a building's upgrade prices, level caps, model steps and stored level, each worked out
 * from the data's own fields or from preferences.
 */
#include <gtest/gtest.h>

#include "idle/UpgradeData.h"
#include "platform/Preferences.h"

namespace hc::test {
namespace {

TEST(UpgradeData, PricesFollowTheListThenGrowByTheIncrease) {
  UpgradeData d;
  d.progressPerUpgrade = "50*150*250*450*550*650*750*850";
  d.fixedIncreasePerUpgrade = 100;
  // Levels count from 0 here, so level 7 takes the eighth and last price; level 9 costs 850 + 2 *
  // 100.
  const std::pair<int, int> cases[] = {{0, 50}, {3, 450}, {7, 850}, {8, 950}, {9, 1050}};
  for (auto [level, price] : cases) EXPECT_EQ(d.GetProgressNeeded(level), price) << "level " << level;
  d.progressPerUpgrade = "50*x*250";
  EXPECT_EQ(d.GetProgressNeeded(1), 0) << "a part that is not a number costs nothing";
}

TEST(UpgradeData, PriceListsByKindAndCapsByPhase) {
  UpgradeData d;
  // The building type picks the comma-separated list, counted from 0, so type 1 gets the second.
  d.buildingType = 1;
  d.SetUpgradePrices("50*150,55*160,60*170");
  EXPECT_EQ(d.progressPerUpgrade, "55*160");
  d.buildingType = 7;
  d.SetUpgradePrices("50*150,55*160");
  EXPECT_EQ(d.progressPerUpgrade, "55*160") << "a kind past the lists takes the last";
  // An empty text leaves the earlier prices in place.
  d.SetUpgradePrices("");
  EXPECT_EQ(d.progressPerUpgrade, "55*160");

  EXPECT_EQ(UpgradeData::UpgradeLimit(true, true, 3, false, false), 1);
  EXPECT_EQ(UpgradeData::UpgradeLimit(false, false, 3, false, false), 99);
  EXPECT_EQ(UpgradeData::UpgradeLimit(false, true, 3, false, true), 3);
  // 9999 needs both of the last two flags; with one of them the given limit holds.
  EXPECT_EQ(UpgradeData::UpgradeLimit(false, true, 12, true, true), 9999);
  EXPECT_EQ(UpgradeData::UpgradeLimit(false, true, 12, true, false), 12);
}

TEST(UpgradeData, ModelStepsAndTheStoredLevel) {
  UpgradeData d;
  d.modelNeededUpgradeAmount = 2;
  d.modelCount = 4;
  // The index is half the level rounded up, held at the last model: level 7 would give 4 but stays
  // at 3.
  const int expected[] = {0, 1, 1, 2, 2, 3, 3, 3};
  for (int level = 0; level < 8; ++level) EXPECT_EQ(d.ModelIndex(level), expected[level]) << level;

  Preferences prefs;
  // The key is the string followed by the id, "manpower1" and 0.
  d.upgradeString = "manpower1";
  d.upgradeId = 0;
  EXPECT_EQ(d.GetUpgradeLevel(prefs), 0);
  d.SetUpgradeLevel(prefs, 4);
  EXPECT_EQ(prefs.GetInt("manpower10"), 4);
  prefs.SetString("manpower10", "four");
  EXPECT_EQ(d.GetUpgradeLevel(prefs), 0) << "a broken value starts the building afresh, logged";
  prefs.SetInt("manpower10", -3);
  EXPECT_EQ(d.GetUpgradeLevel(prefs), 0);
}

}  // namespace
}  // namespace hc::test
