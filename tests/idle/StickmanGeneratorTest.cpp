/*
 * Checks how stored upgrade levels become places in the assembly area and how the generator fills
 * them over time. LayOut builds the places from the preferences, Start or a building report sets
 * the breeding time, and Advance sends characters into free places. SetCharacterCounts then turns
 * the filled places into the next run's start counts. Time is passed in by hand, so no engine is
 * needed.
 */
#include <gtest/gtest.h>

#include "idle/AssemblyController.h"
#include "idle/StickmanGenerator.h"
#include "platform/Preferences.h"

namespace hc::test {
namespace {

TEST(AssemblyController, PlacesFollowTheUpgradeLevels) {
  Preferences prefs;
  AssemblyController a;
  prefs.SetInt("upgrade0_level", 7);
  // Three levels make up one boss, beginning at level 2. Level 5 is therefore four upgrades: a
  // first boss at its last look, 2, and a second at look 0.
  prefs.SetInt("upgrade2_level", 5);
  a.LayOut(prefs);
  EXPECT_EQ(a.stickmen.PlaceCount(), 7);
  EXPECT_EQ(a.stickmen.fillableSlots.size(), 6u) << "the first place is the free stickman's";
  // Index 4 is the sixth place, because the free stickman's place is not in the fillable list.
  EXPECT_FLOAT_EQ(a.stickmen.fillableSlots[4].position.z, -4.1f) << "row two after five places";
  ASSERT_EQ(a.bosses.fillableSlots.size(), 2u);
  EXPECT_EQ(a.bosses.fillableSlots[0].bossLevel, 2);
  EXPECT_EQ(a.bosses.fillableSlots[1].bossLevel, 0);

  prefs.SetInt("upgrade2_level", 6);
  // Level 6 only changes a look, so the result is false: no place was added.
  EXPECT_FALSE(a.OnAssemblyUpgrade(true, prefs));
  a.bosses.fillableSlots[1].isEmpty = false;
  EXPECT_EQ(a.bosses.fillableSlots[1].bossLevel, 1) << "the newest boss's look rises";
  prefs.SetInt("upgrade2_level", 8);
  EXPECT_TRUE(a.OnAssemblyUpgrade(true, prefs)) << "every third upgrade adds a boss place";
  EXPECT_EQ(a.bosses.fillableSlots.size(), 3u);

  prefs.SetInt("upgrade0_level", 1);
  prefs.SetInt("upgrade2_level", 1);
  a.LayOut(prefs);
  EXPECT_EQ(a.stickmen.fillableSlots.size(), 0u);
  EXPECT_EQ(a.bosses.fillableSlots.size(), 0u);
  a.SetCharacterCounts(prefs);
  EXPECT_EQ(prefs.GetInt("StickmanStartCount"), 1) << "the free stickman alone";
}

TEST(StickmanGenerator, TheBarrackBreedsOnItsTimerUntilTheAreaIsFullAndTheRunStartsWithThem) {
  Preferences prefs;
  prefs.SetInt("upgrade0_level", 7);  // six places to fill
  prefs.SetInt("upgrade2_level", 3);  // one boss place, look 1
  AssemblyController a;
  a.LayOut(prefs);
  StickmanGenerator g;
  g.stickmanGenerationTimes = {50, 40, 30};
  g.bossGenerationTimes = {20};
  std::vector<int> sent;
  // Bosses are recorded as 100 plus their slot, to keep them apart from stickmen in one list.
  g.onSent = [&](bool boss, int slot) { sent.push_back(boss ? 100 + slot : slot); };
  g.Start(prefs, a);
  EXPECT_FALSE(g.generatingStickman) << "no barrack, no breeding";

  prefs.SetInt("manpower10", 1);
  g.OnBuildingUpgraded(StickmanGenerator::kBarrackType, 1, false, prefs, a);
  EXPECT_EQ(prefs.GetInt("BuiltBarrack"), 1);
  g.Advance(49.f, a);
  EXPECT_TRUE(sent.empty());
  g.Advance(1.f, a);
  EXPECT_EQ(sent, std::vector<int>{0});
  prefs.SetInt("manpower10", 3);
  g.OnBuildingUpgraded(StickmanGenerator::kBarrackType, 3, false, prefs, a);
  EXPECT_FLOAT_EQ(g.normalGenerationRate, 30.f) << "a level-up shortens the time";
  // One long step has to send several: five places are still free, and at 30 s each they need 150
  // of the 500 seconds.
  g.Advance(500.f, a);
  EXPECT_EQ(g.stickmenSent, 6);
  EXPECT_FALSE(g.generatingStickman) << "a full area stops breeding";

  prefs.SetInt("bosscount0", 1);
  g.OnBuildingUpgraded(StickmanGenerator::kBossGeneratorType, 1, false, prefs, a);
  g.Advance(20.f, a);
  EXPECT_EQ(g.bossesSent, 1);

  // A start-soldier upgrade bought at a stand adds a place and breeding resumes.
  prefs.SetInt("upgrade0_level", 8);
  // Breeding stopped when the area filled, so it has to be checked again once a place is added.
  if (a.OnAssemblyUpgrade(false, prefs)) g.CheckStickmanGeneration();
  g.Advance(30.f, a);
  EXPECT_EQ(g.stickmenSent, 7);

  a.SetCharacterCounts(prefs);
  EXPECT_EQ(prefs.GetInt("StickmanStartCount"), 8) << "seven raised plus the free stickman";
  EXPECT_EQ(prefs.GetInt("BossStartCount0"), 0);
  // The only boss stands on a place of look 1, so it counts under that look and the others are
  // written as zero.
  EXPECT_EQ(prefs.GetInt("BossStartCount1"), 1);
  EXPECT_EQ(prefs.GetInt("BossStartCount2"), 0);
}

TEST(StickmanGenerator, StoredLevelsStartBreedingAndShortListsKeepTheirLastTime) {
  Preferences prefs;
  // Level 9 lies past the two listed times, so the last one, 10 s, applies.
  prefs.SetInt("manpower10", 9);
  prefs.SetInt("upgrade0_level", 3);
  AssemblyController a;
  a.LayOut(prefs);
  StickmanGenerator g;
  g.stickmanGenerationTimes = {50, 10};
  g.Start(prefs, a);
  EXPECT_TRUE(g.generatingStickman);
  EXPECT_FLOAT_EQ(g.normalGenerationRate, 10.f);
  g.Advance(10.f, a);
  g.Advance(10.f, a);
  // Level 3 leaves two places to fill, so the third interval sends nobody.
  g.Advance(10.f, a);
  EXPECT_EQ(g.stickmenSent, 2);
  g.OnBuildingUpgraded(StickmanGenerator::kBarrackType, 1, true, prefs, a);
  EXPECT_EQ(prefs.GetInt("BuiltBarrack", 0), 0) << "the start report changes nothing";
}

}  // namespace
}  // namespace hc::test
