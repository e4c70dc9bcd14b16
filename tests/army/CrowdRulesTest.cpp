/*
 * Checks the arithmetic behind doors and crowds by calling static functions with plain values, so
 * no scene or engine is stepped. Most tests walk a local table of inputs and expected results, and
 * stream the inputs into the failure message to identify the row. Door changes are covered along
 * two routes, by door type with an operand and by a bare factor, and both must agree: 10 divided
 * by 3 is -7 either way. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "army/CrowdRules.h"
#include "army/DoorOperator.h"

namespace hc {
namespace {

// The difference is the truncated result minus the truncated count, not the truncated difference:
// 2.9 + 0.2 = 3.1 gives 3 - 2 = 1, where truncating 0.2 would give 0. Results below zero are not
// clamped here, so 3 - 5 gives -2 - 3 = -5. An unknown type counts as a result of 0, hence -9,
// while dividing by 0 changes nothing.
TEST(DoorOperator, ResultDifferenceTruncatesBothSides) {
  struct Case {
    DoorType type;
    float count;
    float operand;
    int diff;
  };
  const Case cases[] = {
      {DoorType::Multiply, 13, 2, 13},
      {DoorType::Divide, 10, 3, -7},
      {DoorType::Add, 13, 0, 0},
      {DoorType::Add, 10, 5, 5},
      {DoorType::Subtract, 10, 3, -3},
      {DoorType::Multiply, 10, 3, 20},
      {DoorType::Divide, 10, 4, -8},
      {DoorType::Multiply, 7, 0.5f, -4},
      {DoorType::Subtract, 3, 5, -5},
      {DoorType::Multiply, 5, 0, -5},
      {DoorType::Add, 2.9f, 0.2f, 1},
      {DoorType::Divide, 10, 0, 0},
      {static_cast<DoorType>(7), 9, 2, -9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DoorOperator::GetResultDiff(c.type, c.count, c.operand), c.diff)
        << "type " << static_cast<int>(c.type) << " count " << c.count << " operand " << c.operand;
}

TEST(DoorOperator, HugeAndBrokenOperandsStayDefined) {
  EXPECT_EQ(DoorOperator::GetResultDiff(DoorType::Multiply, 10, std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(DoorOperator::GetResultDiff(DoorType::Add, 10, std::nanf("")), 0);
  // An oversized finite result saturates at the largest int before the count is taken off, whereas
  // infinity and NaN above give no change at all.
  EXPECT_EQ(DoorOperator::GetResultDiff(DoorType::Multiply, 1000, 1e30f), std::numeric_limits<int>::max() - 1000);
  EXPECT_TRUE(DoorOperator::IsInvalid(DoorType::Divide, 0));
  // Multiplying by 0 is a valid door that empties the crowd (5 becomes 0, a difference of -5);
  // only dividing by 0 is refused.
  EXPECT_FALSE(DoorOperator::IsInvalid(DoorType::Multiply, 0));
  EXPECT_TRUE(DoorOperator::IsInvalid(DoorType::Add, std::numeric_limits<float>::infinity()));
}

TEST(DoorOperator, PanelText) {
  EXPECT_EQ(DoorOperator::GetDoorText(DoorType::Multiply, 2), "x2");
  // The literal is split because a hex escape takes every hex digit that follows it; joined up,
  // the 3 would become part of the second escape.
  EXPECT_EQ(DoorOperator::GetDoorText(DoorType::Divide, 3),
            "\xC3\xB7"
            "3");
  EXPECT_EQ(DoorOperator::GetDoorText(DoorType::Add, 10), "+10");
  EXPECT_EQ(DoorOperator::GetDoorText(DoorType::Subtract, 0.5f), "-0.5");
  EXPECT_EQ(DoorOperator::GetDoorText(static_cast<DoorType>(4), 2), "");
  EXPECT_EQ(DoorOperator::GetDoorText(static_cast<DoorType>(-1), 2), "");
}

TEST(CrowdRules, GatePanelsPassedByName) {
  // Multiply_2 with 13, Divide_3 with 10, Add_0: the crowd's own reading of the panel's name.
  EXPECT_EQ(CrowdRules::MultiplySpawnAmount(13, 2.f), 13);
  // A dividing panel arrives as a reciprocal factor: 10 x 1/3 truncates to 3, and 3 - 10 = -7.
  EXPECT_EQ(CrowdRules::MultiplySpawnAmount(10, 1.f / 3.f), -7);
  EXPECT_EQ(CrowdRules::MultiplySpawnAmount(7, 0.5f), -4);
  EXPECT_EQ(CrowdRules::MultiplySpawnAmount(10, std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(CrowdRules::AddSpawnAmount(0), 0);
  // Adding never removes soldiers, so a negative amount becomes 0.
  EXPECT_EQ(CrowdRules::AddSpawnAmount(-3), 0);
  EXPECT_EQ(CrowdRules::AddSpawnAmount(5.7f), 5);
}

TEST(CrowdRules, EdgeRates) {
  struct Case {
    int count;
    bool scaling;
    float rate;
  };
  const Case cases[] = {{130, true, 0.5f},  {13, false, 0.8f}, {0, false, 0.9f}, {0, true, 0.9f},
                        {130, false, 0.2f}, {30, true, 0.8f},  {-5, false, 0.9f}};
  for (const Case& c : cases)
    EXPECT_NEAR(CrowdRules::EdgeRate(c.count, c.scaling), c.rate, 1e-5f) << c.count << " scaling " << c.scaling;
}

TEST(CrowdRules, LabelPlacement) {
  // Height is 3 + count / 20, plus 1 when the flag is set: 5 gives 3.25 and 40 gives 5.
  EXPECT_NEAR(CrowdRules::LabelPosition(5, false).y, 3.25f, 1e-5f);
  EXPECT_NEAR(CrowdRules::LabelPosition(7, true).y, 3.f + 1.f + 7.f / 20.f, 1e-5f);
  EXPECT_NEAR(CrowdRules::LabelPosition(40, false).y, 5.f, 1e-5f);
  EXPECT_EQ(CrowdRules::LabelPosition(40, true).x, 0.f);
  EXPECT_EQ(CrowdRules::LabelPosition(40, true).z, 0.f);
}

TEST(CrowdRules, BossStartTable) {
  struct Case {
    int level;
    int bosses;
  };
  // The rows follow (level + 1) / 3 in whole numbers: 4 gives 5 / 3 = 1 and 5 gives 6 / 3 = 2.
  // Level -4 would give -1 and is held at 0.
  const Case cases[] = {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}, {20, 7}, {0, 0}, {-4, 0}};
  for (const Case& c : cases) EXPECT_EQ(CrowdRules::BossStartCount(c.level), c.bosses) << "level " << c.level;

  // Level 5: two bosses, the first armour 2, the last (5 + 1) mod 3 = 0.
  EXPECT_EQ(CrowdRules::BossArmourLevel(5, 0, 2), 2);
  EXPECT_EQ(CrowdRules::BossArmourLevel(5, 1, 2), 0);
  EXPECT_EQ(CrowdRules::BossArmourLevel(3, 0, 1), 1);
  // The remainder rule for the last boss does not reach this level: 21 mod 3 is 0, yet all seven
  // get 2.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CrowdRules::BossArmourLevel(20, i, 7), 2);
  // In C++ -2 % 3 is -2, so the remainder has to be brought back into 0 to 2, here 1.
  EXPECT_EQ(CrowdRules::UpgradedArmourLevel(-3), 1);  // never negative
}

TEST(CrowdRules, StartSoldiersKeepBoughtSoldiersWithOrWithoutTheIdleBase) {
  struct Case {
    int upgradeLevel;
    bool idle;
    int stored;  // the base's stored start count: the free stickman plus the raised ones
    int soldiers;
  };
  // With the base, soldiers are the upgrade level plus the stored count less the free stickman: 4
  // + (4 - 1) = 7. Each part is held between 0 and kMaxCrowd before adding, which is why the last
  // row gives twice the cap.
  const Case cases[] = {
      {1, false, 9, 1},   // without the base its count is not read
      {4, false, 1, 4},   //
      {1, true, 1, 1},    // a fresh player: the free stickman is the first bought soldier
      {4, true, 1, 4},    // bought soldiers come although the barrack raised none
      {4, true, 4, 7},    // ... and the three it raised join them
      {6, true, 0, 6},    // a broken stored count gives no raised ones, not fewer soldiers
      {0, true, 3, 2},    //
      {-5, false, 1, 0},  // a broken upgrade level gives none, not a negative crowd
      {1 << 30, true, 1 << 30, 2 * CrowdRules::kMaxCrowd},  // no overflow (the crowd caps it later)
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrowdRules::StartSoldiers(c.upgradeLevel, c.idle, c.stored), c.soldiers)
        << c.upgradeLevel << (c.idle ? " with the base, stored " : " without the base, stored ") << c.stored;
}

TEST(CrowdRules, FinishPlaceAssignment) {
  const int expected[] = {0, 1, 2, 0, 1, 2, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CrowdRules::FinishPlace(i, 3), expected[i]);
  // With no places there is nothing to take a remainder by, so -1 stands for "no place".
  EXPECT_EQ(CrowdRules::FinishPlace(4, 0), -1);
}

TEST(CrowdRules, MergeTable) {
  struct Case {
    int regular;
    int threshold;
    int killed;
    int bosses;
  };
  // Whole groups are used up: 25 at 10 makes 2 bosses and costs 20. When nothing would be left
  // over, one soldier is spared, so 20 at 10 costs 19 but still makes 2 bosses. A threshold of 0
  // or less merges nobody.
  const Case cases[] = {{25, 10, 20, 2}, {10, 10, 9, 1}, {9, 10, 0, 0}, {1, 1, 0, 1},
                        {30, 0, 0, 0},   {30, -2, 0, 0}, {0, 10, 0, 0}, {20, 10, 19, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CrowdRules::MergeKillCount(c.regular, c.threshold), c.killed) << c.regular << "/" << c.threshold;
    EXPECT_EQ(CrowdRules::MergeBossCount(c.regular, c.threshold), c.bosses) << c.regular << "/" << c.threshold;
  }
}

TEST(CrowdRules, ScalingFactor) {
  // The factor is the distance from the second argument as a share of the way from there to 4,
  // capped at 1: (3 - 2) / (4 - 2) = 0.5, and 9 / 4 becomes 1.
  EXPECT_NEAR(CrowdRules::ScalingFactor(2.f, 0.f), 0.5f, 1e-5f);
  EXPECT_NEAR(CrowdRules::ScalingFactor(-2.f, 0.f), 0.5f, 1e-5f);
  EXPECT_NEAR(CrowdRules::ScalingFactor(3.f, 2.f), 0.5f, 1e-5f);
  EXPECT_NEAR(CrowdRules::ScalingFactor(9.f, 0.f), 1.f, 1e-5f);
  EXPECT_EQ(CrowdRules::ScalingFactor(4.f, 4.f), 0.f);  // no division by zero at the edge
  EXPECT_EQ(CrowdRules::ScalingFactor(3.f, 4.f), 1.f);
  EXPECT_TRUE(std::isfinite(CrowdRules::ScalingFactor(4.00001f, -4.f)));
}

TEST(CrowdRules, SteeringStaysOnTheRoad) {
  // deltaX 0.05 for one 1/60 s frame moves 1.25 units.
  Vec3 p = CrowdRules::Steer(Vec3(0, 1, 2), 0.05f, 0.f, 1.f / 60.f, false, -5.f, 5.f, 1.f);
  EXPECT_NEAR(p.x, 1.25f, 1e-4f);
  EXPECT_EQ(p.y, 1.f);
  EXPECT_EQ(p.z, 2.f);
  // At 25 units per unit of deltaX this frame would move 25, but the edge is scaled by the last
  // argument: 5 x 0.8 = 4.
  p = CrowdRules::Steer(Vec3(0), 1.f, 0.f, 1.f / 60.f, false, -5.f, 5.f, 0.8f);
  EXPECT_NEAR(p.x, 4.f, 1e-5f);
  p = CrowdRules::Steer(Vec3(0), -1.f, 0.f, 1.f / 60.f, false, -5.f, 5.f, 0.5f);
  EXPECT_NEAR(p.x, -2.5f, 1e-5f);
  // The vertical request only counts with the switch on, and stays within -5 ... 15.
  p = CrowdRules::Steer(Vec3(0), 0.f, 1.f, 1.f / 60.f, false, -5.f, 5.f, 1.f);
  EXPECT_EQ(p.z, 0.f);
  p = CrowdRules::Steer(Vec3(0), 0.f, 1.f, 1.f / 60.f, true, -5.f, 5.f, 1.f);
  EXPECT_EQ(p.z, 15.f);
  p = CrowdRules::Steer(Vec3(0), 0.f, -1.f, 1.f / 60.f, true, -5.f, 5.f, 1.f);
  EXPECT_EQ(p.z, -5.f);
}

TEST(CrowdRules, FireInterval) {
  EXPECT_NEAR(CrowdRules::FireInterval(1.f, 0.f, 60.f, false, 0), 1.f, 1e-6f);
  EXPECT_NEAR(CrowdRules::FireInterval(1.f, 0.15f, 60.f, false, 0), 1.15f, 1e-6f);
  // The interval shrinks with the rate, 1.5 x 60 / 120 = 0.75 s. For a boss it is also halved at
  // armour 0 and quartered at armour 2.
  EXPECT_NEAR(CrowdRules::FireInterval(1.f, 0.f, 60.f, true, 2), 0.25f, 1e-6f);
  EXPECT_NEAR(CrowdRules::FireInterval(1.f, 0.f, 60.f, true, 0), 0.5f, 1e-6f);
  EXPECT_NEAR(CrowdRules::FireInterval(1.5f, 0.f, 120.f, false, 0), 0.75f, 1e-6f);
  // A rate of 0 must not end in a division by zero.
  EXPECT_TRUE(std::isfinite(CrowdRules::FireInterval(1.f, 0.f, 0.f, false, 0)));
  EXPECT_GE(CrowdRules::FireInterval(1.f, -0.15f, 6000.f, false, 0), 0.f);
}

TEST(CrowdRules, RunTriggers) {
  struct Case {
    int gun;
    const char* trigger;
  };
  const Case cases[] = {{6, "isShuriken"}, {8, "isShuriken"}, {11, "isShuriken"}, {12, "isShuriken"},
                        {10, "isAxeRun"},  {13, "isRun"},     {0, "isRun"},       {5, "isRun"}};
  // The triggers are C strings, so EXPECT_STREQ compares their text; EXPECT_EQ would compare
  // addresses.
  for (const Case& c : cases) EXPECT_STREQ(CrowdRules::RunTriggerForGun(c.gun), c.trigger) << c.gun;
}

TEST(CrowdRules, DoorNames) {
  auto m = CrowdRules::ParseDoorName("Multiply_2");
  // ASSERT, not EXPECT: the test must stop here, since the lines below dereference the result.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->kind, "Multiply");
  EXPECT_EQ(m->value, 2.f);
  // A copy suffix such as " (1)" after the number is accepted, while other trailing text, as in
  // "Add_2x" below, rejects the name.
  auto g = CrowdRules::ParseDoorName("Gun_3 (1)");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->kind, "Gun");
  EXPECT_EQ(g->value, 3.f);
  auto d = CrowdRules::ParseDoorName("Divide_2.5");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->value, 2.5f);
  for (const char* bad : {"Door", "Multiply_", "Multiply_x", "_2", "Add_2x", "", "Add_nan"})
    EXPECT_FALSE(CrowdRules::ParseDoorName(bad)) << bad;
}

}  // namespace
}  // namespace hc
