// The hazards' endless motions at known times, read from their moving parts.

#include <gtest/gtest.h>

#include "level/LevelData.h"
#include "level/TransformSaver.h"
#include "obstacles/AxeObstacle.h"
#include "obstacles/MineColor.h"
#include "obstacles/MovedSpike.h"
#include "obstacles/MovingObstacle.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/RotatePart.h"
#include "obstacles/SquashBall.h"
#include "platform/TweenEase.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

namespace Ids = LevelItemIds;

// These take progress from 0 to 1. InQuart starts slowly, with 0.5 giving 0.0625, while both InOut
// curves pass through 0.5 at half time. The tables use them so that expected angles follow the
// curve and not a straight line.
float InQuart(float t) { return EvaluateEase(Ease::InQuart, t); }
float InOutQuad(float t) { return EvaluateEase(Ease::InOutQuad, t); }
float InOutCubic(float t) { return EvaluateEase(Ease::InOutCubic, t); }

// ---- Hinged and swinging parts: local Euler angles at a time -----------------------------------------
struct AngleCase {
  const char* what;
  int id;
  const char* part;
  double time;
  // Local rotation in degrees, relative to the part's parent.
  Vec3 euler;
};

// Each row of the table runs as its own test with a fresh fixture, so one row's clock does not
// carry over into the next.
class HazardAngles : public ObstacleTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(HazardAngles, PartIsAtItsAngleAtTheTime) {
  const AngleCase& c = GetParam();
  GameObject* item = Make(c.id);
  ASSERT_NE(item, nullptr);
  RunTo(c.time);
  // Rotations are compared by the angle between quaternions because one rotation has several Euler
  // forms: -90 and 270 about X are the same. The Euler values below serve the failure message
  // alone.
  const Quat actual = Part(*item, c.part).transform().localRotation();
  EXPECT_LT(AngleBetween(actual, QuatFromEuler(c.euler)), 0.6f)
      << c.what << " at " << c.time << " s: " << EulerFromQuat(actual).x << ", " << EulerFromQuat(actual).y << ", "
      << EulerFromQuat(actual).z;
}

// Many samples sit in the middle of a move, at its end or just before a pause runs out, which
// would reveal a pause cut short. Halfway through its 1 s slam the hammer has turned 90 x 0.0625,
// about 5.6 degrees. Its cycle lasts 3 s, so 3.5 s repeats 0.5 s. The axe handle also repeats
// every 3 s once it smashes at 3 s, so its second smash ends at 7 s.
const AngleCase kAngleCases[] = {
    // Hammer: slam 0-1 s, pause, lift 1.5-2.5 s, pause, slam again from 3 s.
    {"hammer halfway down", Ids::kHammer, "Hammer", 0.5, {90.f * InQuart(0.5f), 0, 0}},
    {"hammer down", Ids::kHammer, "Hammer", 1.0, {90, 0, 0}},
    {"hammer holding", Ids::kHammer, "Hammer", 1.45, {90, 0, 0}},
    {"hammer lifting", Ids::kHammer, "Hammer", 2.0, {90.f * (1.f - InOutQuad(0.5f)), 0, 0}},
    {"hammer up", Ids::kHammer, "Hammer", 2.5, {0, 0, 0}},
    {"hammer waiting up", Ids::kHammer, "Hammer", 2.95, {0, 0, 0}},
    {"hammer second slam", Ids::kHammer, "Hammer", 3.5, {90.f * InQuart(0.5f), 0, 0}},
    {"hammer second slam down", Ids::kHammer, "Hammer", 4.0, {90, 0, 0}},
    // Axe handle: down by 1 s, rests until 3 s (its first hold does not move), smash 3-4 s, hold 4.5-5.5 s.
    {"axe down", Ids::kAxe, "Handle", 1.0, {90, 0, 0}},
    {"axe resting", Ids::kAxe, "Handle", 2.9, {90, 0, 0}},
    {"axe smashing", Ids::kAxe, "Handle", 3.5, {90.f * (1.f - InQuart(0.5f)), 0, 0}},
    {"axe smashed", Ids::kAxe, "Handle", 4.4, {0, 0, 0}},
    {"axe holding", Ids::kAxe, "Handle", 5.0, {90.f * InOutQuad(0.5f), 0, 0}},
    {"axe held", Ids::kAxe, "Handle", 5.9, {90, 0, 0}},
    {"axe second smash", Ids::kAxe, "Handle", 7.0, {0, 0, 0}},
    // Spiked handle: down backwards by 1 s, up 1.5-2.5 s, down 3-4 s.
    {"spike handle down", Ids::kThornPlatform, "Handle", 1.0, {-90, 0, 0}},
    {"spike handle rising", Ids::kThornPlatform, "Handle", 2.0, {-90.f * (1.f - InOutQuad(0.5f)), 0, 0}},
    {"spike handle up", Ids::kThornPlatform, "Handle", 2.9, {0, 0, 0}},
    {"spike handle smashing", Ids::kThornPlatform, "Handle", 3.5, {-90.f * InQuart(0.5f), 0, 0}},
    {"spike handle down again", Ids::kThornPlatform, "Handle", 4.2, {-90, 0, 0}},
    // Pendulum: to +70 by 2 s, to -70 by 4 s, back to +70 by 6 s.
    {"pendulum first swing", Ids::kHangerAxe, "Axe", 1.0, {0, 0, 70.f * InOutCubic(0.5f)}},
    {"pendulum left", Ids::kHangerAxe, "Axe", 2.0, {0, 0, 70}},
    {"pendulum through the middle", Ids::kHangerAxe, "Axe", 3.0, {0, 0, 0}},
    {"pendulum right", Ids::kHangerAxe, "Axe", 4.0, {0, 0, -70}},
    {"pendulum left again", Ids::kHangerAxe, "Axe", 6.0, {0, 0, 70}},
    {"pendulum right again", Ids::kHangerAxe, "Axe", 8.0, {0, 0, -70}},
    // Rotating parts turn at their template speed from the first frame.
    {"chopper after 1 s", Ids::kTurningChopper, "", 1.0, {0, 90, 0}},
    {"turning platform after 1.5 s", Ids::kSpikedRotatePlatform, "", 1.5, {0, 90, 0}},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, HazardAngles, ::testing::ValuesIn(kAngleCases));

// ---- Sliding and popping parts: local position at a time --------------------------------------------
struct PositionCase {
  const char* what;
  int id;
  const char* part;
  double time;
  Vec3 position;  // the part's position relative to the item's root
};

class HazardPositions : public ObstacleTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(HazardPositions, PartIsAtItsPlaceAtTheTime) {
  const PositionCase& c = GetParam();
  // Placed away from the origin, so a motion that wrote world coordinates instead of ones relative
  // to the item would miss its target.
  GameObject* item = Make(c.id, Vec3(10.f, 0.f, 20.f));
  ASSERT_NE(item, nullptr);
  RunTo(c.time);
  // Brings the part's world position into the item's space, which also works for a part that is
  // not a direct child of the root.
  const Vec3 at = item->transform().InverseTransformPoint(Part(*item, c.part).transform().position());
  EXPECT_NEAR(at.x, c.position.x, 0.02f) << c.what;
  EXPECT_NEAR(at.y, c.position.y, 0.02f) << c.what;
  EXPECT_NEAR(at.z, c.position.z, 0.02f) << c.what;
}

// Midpoints follow from the ends: at 1.7 s the spikes are halfway through the rise of 1.6-1.8 s,
// at (-1.2 + 0.15) / 2 = -0.525. The sliding block starts from the centre, so its first slide
// covers 2.5 units and later ones 5 units in the same 2.5 s; at 7.75 s it is back at 0. Its full
// round takes 9 s, from the left end at 4.5 s to the left end at 13.5 s.
const PositionCase kPositionCases[] = {
    // Pop-up spikes (no start delay): low 0.6 s, rise 1.6-1.8 s, sink 2.2-2.8 s, rise again 3.8-4 s.
    {"spikes sinking", Ids::kThorn, "Spikes", 0.3, {0, -0.6f, 0}},
    {"spikes low", Ids::kThorn, "Spikes", 1.55, {0, -1.2f, 0}},
    {"spikes rising", Ids::kThorn, "Spikes", 1.7, {0, -0.525f, 0}},
    {"spikes up", Ids::kThorn, "Spikes", 2.15, {0, 0.15f, 0}},
    {"spikes low again", Ids::kThorn, "Spikes", 2.8, {0, -1.2f, 0}},
    {"spikes up again", Ids::kThorn, "Spikes", 4.0, {0, 0.15f, 0}},
    // The strip of spikes starts 0.5 s late: low at 1.1 s, up at 2.3 s, low again at 3.3 s.
    {"late spikes still up", Ids::kMovedSpike, "Spikes", 0.5, {0, 0, 0}},
    {"late spikes low", Ids::kMovedSpike, "Spikes", 1.1, {0, -1.2f, 0}},
    {"late spikes up", Ids::kMovedSpike, "Spikes", 2.3, {0, 0.15f, 0}},
    {"late spikes low again", Ids::kMovedSpike, "Spikes", 3.3, {0, -1.2f, 0}},
    // The newer spikes: low point -0.6, high point 0.75.
    {"new spikes low", Ids::kSpike, "Spikes", 0.6, {0, -0.6f, 0}},
    {"new spikes up", Ids::kSpike, "Spikes", 1.8, {0, 0.75f, 0}},
    {"new spikes low again", Ids::kSpike, "Spikes", 2.8, {0, -0.6f, 0}},
    // Sliding block (goes left first): waits 2 s, slides 2.5 s, waits 2 s, slides back.
    {"block waiting", Ids::kHorizontalFirst, "Obstacle", 1.95, {0, 0, 0}},
    {"block sliding left", Ids::kHorizontalFirst, "Obstacle", 3.25, {-1.25f, 0, 0}},
    {"block at the left end", Ids::kHorizontalFirst, "Obstacle", 4.5, {-2.5f, 0, 0}},
    {"block waiting left", Ids::kHorizontalFirst, "Obstacle", 6.45, {-2.5f, 0, 0}},
    {"block sliding right", Ids::kHorizontalFirst, "Obstacle", 7.75, {0, 0, 0}},
    {"block at the right end", Ids::kHorizontalFirst, "Obstacle", 9.0, {2.5f, 0, 0}},
    {"block back at the left", Ids::kHorizontalFirst, "Obstacle", 13.5, {-2.5f, 0, 0}},
    {"block right once more", Ids::kHorizontalFirst, "Obstacle", 18.0, {2.5f, 0, 0}},
    // Spiked platform: to the right side by 2 s, left by 4 s, right by 6 s, without pause.
    {"platform moving right", Ids::kSpikeRoad, "Platform", 1.0, {1.5f, 0, 0}},
    {"platform right", Ids::kSpikeRoad, "Platform", 2.0, {3, 0, 0}},
    {"platform crossing", Ids::kSpikeRoad, "Platform", 3.0, {0, 0, 0}},
    {"platform left", Ids::kSpikeRoad, "Platform", 4.0, {-3, 0, 0}},
    {"platform right again", Ids::kSpikeRoad, "Platform", 6.0, {3, 0, 0}},
    {"platform left again", Ids::kSpikeRoad, "Platform", 8.0, {-3, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, HazardPositions, ::testing::ValuesIn(kPositionCases));

// ---- Edge cases named by the designers -------------------------------------------------------------------
TEST_F(ObstacleTest, TwoHammersStartedTogetherStayInStepWithTheClock) {
  // Both are created before the clock moves, so their cycles start at the same moment.
  GameObject* a = Make(Ids::kHammer);
  GameObject* b = Make(Ids::kHammer, Vec3(5.f, 0.f, 0.f));
  Transform& ha = Part(*a, "Hammer").transform();
  Transform& hb = Part(*b, "Hammer").transform();
  for (double t : {30.0, 91.0, 150.5, 301.0}) {
    RunTo(t);
    // The two are held to 0.001 degrees of one another, far tighter than the 0.6 allowed against
    // the expected pose, so drift between them that builds up over many cycles shows.
    EXPECT_LT(AngleBetween(ha.localRotation(), hb.localRotation()), 1e-3f) << t;
  }
  // 301 s is 100 cycles and 1 s: down. 150.5 s would be the start of a lift: still down then too.
  EXPECT_LT(AngleBetween(ha.localRotation(), QuatFromEuler(90.f, 0.f, 0.f)), 0.6f);
  // 302.5 s is 100 cycles and 2.5 s, the moment at which the lift ends.
  RunTo(302.5);
  EXPECT_LT(AngleBetween(ha.localRotation(), QuatFromEuler(0.f, 0.f, 0.f)), 0.6f);
}

TEST_F(ObstacleTest, HammerLeavesItsSmashEffectWhereItLandsAndTheEffectGoes) {
  GameObject* hammer = Make(Ids::kHammer, Vec3(0.f, 0.f, 10.f));
  RunTo(0.95);
  EXPECT_TRUE(scene().FindObjectsOfType<ParticleEffect>().empty());
  RunTo(1.05);
  auto effects = scene().FindObjectsOfType<ParticleEffect>();
  ASSERT_EQ(effects.size(), 1u);
  // Read while the hammer rests between its landing at 1 s and the lift at 1.5 s, so the point has
  // not moved since the effect appeared.
  const Vec3 expected = Part(*hammer, "SmashPoint").transform().position();
  EXPECT_NEAR(glm::length(effects[0]->transform().position() - expected), 0.f, 1e-3f);
  // The effect from 1 s is due to go at 3 s and the next slam lands at 4 s, so none exists in
  // between.
  RunTo(3.2);
  EXPECT_TRUE(scene().FindObjectsOfType<ParticleEffect>().empty()) << "destroyed 2 s after the slam";
  RunTo(4.05);
  EXPECT_EQ(scene().FindObjectsOfType<ParticleEffect>().size(), 1u) << "one per slam";
}

TEST_F(ObstacleTest, PendulumLoadedGoingLeftRestsOneSwingThenSwingsRight) {
  GameObject* item = Make(Ids::kHangerAxe);
  auto* axe = item->GetComponent<AxeObstacle>();
  // Set before the clock runs. The first swing to +70 is unaffected; the second, from 2 to 4 s,
  // aims at +70 again and so stands still. The swing to -70 then ends at 6 s, one swing of 2 s
  // later than in the table above.
  axe->isGoingRight = false;
  Transform& t = Part(*item, "Axe").transform();
  RunTo(3.0);
  EXPECT_LT(AngleBetween(t.localRotation(), QuatFromEuler(0.f, 0.f, 70.f)), 0.6f);
  EXPECT_TRUE(axe->isGoingRight) << "the resting swing flipped it";
  RunTo(5.0);
  EXPECT_LT(AngleBetween(t.localRotation(), QuatFromEuler(0.f, 0.f, 0.f)), 0.6f);
  EXPECT_FALSE(axe->isGoingRight) << "flipped as the swing to -70 began";
  RunTo(6.0);
  EXPECT_LT(AngleBetween(t.localRotation(), QuatFromEuler(0.f, 0.f, -70.f)), 0.6f);
  RunTo(6.5);
  EXPECT_TRUE(axe->isGoingRight) << "and back as the swing to +70 began";
}

TEST_F(ObstacleTest, SlidingHazardGoesFirstToTheEndItsRecordNames) {
  for (bool right : {false, true}) {
    // The saws stand at x 0 and 20, because the check below tells them apart by position and not
    // by the order in which the search returns them.
    GameObject* item = Make(Ids::kMovingSaw, Vec3(right ? 20.f : 0.f, 0.f, 0.f));
    LevelItemData record;
    record.levelItemID = Ids::kMovingSaw;
    // The record repeats the item's own position, so loading leaves the saw on its side of x = 10.
    record.transformSaveData = TransformSaveData(item->transform().position(), Quat(1, 0, 0, 0), Vec3(1.f));
    record.movingObstacleData = MovingObstacleData{right};
    item->GetComponent<TransformSaver>()->LoadItem(record);
  }
  RunTo(4.6);
  auto sliders = scene().FindObjectsOfType<MovingObstacle>();
  ASSERT_EQ(sliders.size(), 2u);
  for (MovingObstacle* m : sliders) {
    const bool loadedRight = m->transform().position().x > 10.f;
    const Vec3 at = m->transform().InverseTransformPoint(m->obstacleObject->transform().position());
    EXPECT_NEAR(at.x, loadedRight ? 3.f : -3.f, 0.02f);
    // The flag holds the coming direction: a saw loaded to go right now stands at +3 and has
    // false.
    EXPECT_EQ(m->isGoingRight, !loadedRight) << "flipped on arrival";
  }
}

// After the 2 s delay a bounce is a squash of 0.2 s, a rise of 1 s to height 5 and a fall of 1 s,
// 2.2 s together. Landings therefore come at 2 + 2.2 = 4.2 s and 2 + 4.4 = 6.4 s.
TEST_F(ObstacleTest, SquashBallLoadedWithADelayOfTwoBouncesOnTime) {
  GameObject* item = Make(Ids::kSquashBall);
  LevelItemData record;
  record.SquashBallData = SquashBallData{2.f};
  item->GetComponent<SquashBall>()->LoadData(record);
  Transform& t = item->transform();
  RunTo(1.95);
  EXPECT_NEAR(t.position().y, 0.f, 1e-4f);
  EXPECT_NEAR(t.localScale().y, 1.f, 1e-4f);
  RunTo(2.2);
  EXPECT_NEAR(t.localScale().y, 0.8f, 0.01f) << "squashed";
  EXPECT_NEAR(t.localScale().x, 1.1f, 0.01f);
  RunTo(2.4);
  EXPECT_NEAR(t.localScale().y, 1.f, 0.01f) << "round again while it rises";
  RunTo(3.2);
  EXPECT_NEAR(t.position().y, 5.f, 0.01f);
  RunTo(4.2);
  EXPECT_NEAR(t.position().y, 0.f, 0.01f);
  RunTo(4.3);
  EXPECT_LT(t.localScale().y, 0.95f) << "the next squash begins on landing";
  RunTo(6.4);
  EXPECT_NEAR(t.position().y, 0.f, 0.01f) << "2.2 s per bounce";
}

TEST_F(ObstacleTest, MineBlinksBetweenItsColours) {
  GameObject* item = Make(Ids::kMine);
  RunTo(0.01);
  auto mines = scene().FindObjectsOfType<MineColor>();
  ASSERT_EQ(mines.size(), 3u);
  MineColor* mine = mines[0];
  auto colour = [&] { return mine->mineMR->color(); };
  // Alpha is left out; the other channels may differ by less than 0.02.
  auto near = [](const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
  };
  RunTo(0.4);
  EXPECT_TRUE(near(colour(), mine->redColor));
  EXPECT_TRUE(mine->isRed);
  RunTo(0.8);
  EXPECT_TRUE(near(colour(), mine->redColor)) << "a 0.4 s pause";
  RunTo(1.5);
  EXPECT_TRUE(near(colour(), mine->normalColor));
  EXPECT_FALSE(mine->isRed);
  RunTo(2.6);
  EXPECT_TRUE(near(colour(), mine->redColor));
  EXPECT_TRUE(mine->isRed);
  (void)item;
}

// The route is not predicted: 20 s are sampled every half second and held to 3.5 in x and 2 in z,
// measured from the start and not from the origin.
TEST_F(ObstacleTest, SpinnerWandersWithinItsRangeOfTheStart) {
  GameObject* item = Make(Ids::kWhirligig, Vec3(3.f, 0.f, 50.f));
  const Vec3 start = item->transform().position();
  float farthest = 0.f;
  for (int i = 1; i <= 40; ++i) {
    RunTo(0.5 * i);
    const Vec3 d = item->transform().position() - start;
    EXPECT_LE(std::fabs(d.x), 3.5f + 1e-3f);
    EXPECT_LE(std::fabs(d.z), 2.f + 1e-3f);
    EXPECT_NEAR(d.y, 0.f, 1e-4f);
    farthest = std::max(farthest, glm::length(d));
  }
  // Without this a spinner that never moved would satisfy the limits above.
  EXPECT_GT(farthest, 0.5f) << "it moves";
}

TEST_F(ObstacleTest, RotatePartTurnsBeyondAFullTurnAndStops) {
  GameObject* go = scene().CreateObject("Propeller");
  // A local object and not a component, so it is still there after the game object is destroyed
  // below.
  RotatePart part(&go->transform(), 1.f, Vec3(0.f, 0.f, 1.f));
  part.StartRotatingAnimation(2.f);  // 720 degrees over 2 s
  RunTo(0.25);
  EXPECT_LT(AngleBetween(go->transform().localRotation(), QuatFromEuler(0.f, 0.f, 90.f)), 0.6f);
  RunTo(1.25);
  // At 360 degrees per second 0.25 s and 1.25 s are one whole turn apart, so the same pose is
  // expected: 450 - 360 = 90.
  EXPECT_LT(AngleBetween(go->transform().localRotation(), QuatFromEuler(0.f, 0.f, 90.f)), 0.6f) << "450 degrees";
  part.StopAnimation();
  const Quat stopped = go->transform().localRotation();
  RunTo(1.6);
  EXPECT_LT(AngleBetween(go->transform().localRotation(), stopped), 1e-3f);
  // A destroyed part is never written.
  part.StartRotatingAnimation(1.f);
  scene().DestroyImmediate(go);
  RunTo(2.0);
  // Stopping has to work although the object that the part turned is already gone.
  part.StopAnimation();
}

}  // namespace
}  // namespace hc
