/*
 * Checks the medal scene's arithmetic first, then plays one whole crossing in steps of a sixtieth
 * of a second. Begin takes the cap, the survivors and the medals; Advance then spawns the
 * stickmen, bursts them at the trigger, places the medals and finally ends the run.
 */
#include <gtest/gtest.h>

#include "idle/MedalTransition.h"
#include "platform/Random.h"

namespace hc::test {
namespace {

TEST(MedalTransition, AtMostTheCapCrossAndTheMedalsSplitOverThreePiles) {
  struct Case {
    int cap, survivors, crossing;
  };
  // The smaller of cap and survivors crosses, and a negative count becomes zero.
  for (const Case c : {Case{20, 35, 20}, Case{15, 3, 3}, Case{15, 0, 0}, Case{0, 8, 0}, Case{15, -2, 0}})
    EXPECT_EQ(MedalTransition::CrossingCount(c.cap, c.survivors), c.crossing) << c.cap << " / " << c.survivors;

  using P = std::array<int, 3>;
  // Each pile gets a third rounded down and the first takes the whole remainder: 7 gives 2 each
  // plus 1, and 2 leaves everything on the first.
  EXPECT_EQ(MedalTransition::PileSplit(7), (P{3, 2, 2}));
  EXPECT_EQ(MedalTransition::PileSplit(2), (P{2, 0, 0}));
  EXPECT_EQ(MedalTransition::PileSplit(1), (P{1, 0, 0}));
  EXPECT_EQ(MedalTransition::PileSplit(3), (P{1, 1, 1}));
  EXPECT_EQ(MedalTransition::PileSplit(0), (P{0, 0, 0}));
}

TEST(MedalTransition, TheGroupCrossesBurstsAtTheTriggerAndTheMedalsLieAfterTwoAndAHalfSeconds) {
  Random::Seed(7);
  MedalTransition t;
  t.spawnPoint = Vec3(0.f, 0.f, 100.f);
  t.targetZ = 160.f;
  t.medalTriggerZ = 140.f;
  int spawned = 0;
  // Spawn points may scatter up to 2 units around the spawn point on x and z.
  t.onStickmanSpawned = [&](int, const Vec3& p) {
    ++spawned;
    EXPECT_LE(std::abs(p.x), 2.f);
    EXPECT_LE(std::abs(p.z - 100.f), 2.f);
  };
  t.Begin(20, 35, 18);  // 18 medals: survivors times the rate, rounded up by the game manager
  const float dt = 1.f / 60.f;
  while (t.Elapsed() < 0.47f) t.Advance(dt);
  EXPECT_EQ(spawned, 0) << "the crossing starts 0.5 s after the entry";
  while (t.Elapsed() < 2.45f) t.Advance(dt);
  EXPECT_EQ(spawned, 20);
  EXPECT_FALSE(t.medalsPlaced);
  while (t.Running()) t.Advance(dt);
  EXPECT_TRUE(t.medalsPlaced);
  EXPECT_EQ(t.piles, (std::array<int, 3>{6, 6, 6}));
  EXPECT_EQ(t.burst, 20) << "every stickman passed the trigger on its way";
  EXPECT_TRUE(t.stickmen.empty());
  EXPECT_NEAR(t.Elapsed(), 3.5f, 0.02f);
}

}  // namespace
}  // namespace hc::test
