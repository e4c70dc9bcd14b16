/*
 * Checks a follower that travels along a Bezier road by distance, stepping an engine frame by
 * frame and reading back position, yaw and distance. The fixture creates a road object and a
 * follower but leaves them unlinked; Follow gives the road its path, links the two and starts the
 * movement. The order matters, because the follower hears of path changes when it already has its
 * road at the first frame. Captured log lines let the tests for broken input count the complaints.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "level/PathFollower.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PathCreator.h"

namespace hc {
namespace {

// Whether two points agree to within a tolerance, with both printed when they do not.
::testing::AssertionResult Near(const Vec3& a, const Vec3& e, float tol) {
  // The tolerance applies to each axis separately. A NaN coordinate makes its comparison false, so
  // such a point fails instead of slipping through.
  if (std::abs(a.x - e.x) <= tol && std::abs(a.y - e.y) <= tol && std::abs(a.z - e.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                       << " of (" << e.x << ", " << e.y << ", " << e.z << ")";
}
#define EXPECT_VEC3_NEAR(actual, expected, tol) EXPECT_TRUE(Near((actual), (expected), (tol)))

// The control length of 0.01 keeps the automatic handles close to their anchors, so segments are
// nearly straight and expected distances can be worked out from the anchors.
BezierPath Road(std::vector<Vec3> anchors) {
  BezierPath p(anchors);
  p.SetAutoControlLength(0.01f);
  p.SetGlobalNormalsAngle(90);
  return p;
}

// Anchors j = 0 … k - 1 at (j, 0, 10 j): 3 (k - 1) + 1 points.
BezierPath WithPoints(int points) {
  std::vector<Vec3> anchors;
  // A segment adds three points, so 7 points come from 3 anchors and 1 point from a single anchor.
  // Other counts than 3n + 1 would round down.
  for (int j = 0; j < (points - 1) / 3 + 1; ++j) anchors.push_back({static_cast<float>(j), 0, 10.f * j});
  return Road(anchors);
}

class PathFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The observer captures this fixture, so TearDown has to remove it before the collected lines
    // are gone.
    Log::SetObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    road = engine.scene().CreateObject("Road")->AddComponent<PathCreator>();
    follower = engine.scene().CreateObject("Follower")->AddComponent<PathFollower>();
  }
  void TearDown() override {
    Log::SetObserver(nullptr);
    // The query is static, so a replacement set by one test would otherwise still apply in the
    // next.
    PathFollower::isGameSceneQuery = nullptr;
  }
  void Follow(BezierPath path) {
    road->SetBezierPath(std::move(path));
    follower->pathCreator = road;
    follower->isMove = true;
  }
  int LinesContaining(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  float Yaw() const { return follower->transform().eulerAngles().y; }

  Engine engine;
  std::vector<std::string> lines;
  PathCreator* road = nullptr;
  PathFollower* follower = nullptr;
};

// A turn is kept while an anchor follows it. With 10 points the anchors are 0, 3, 6 and 9: index 3
// pairs with 6, and 9 is the last, so it gets no entry. With 13 points it does, paired with 12.
TEST_F(PathFollowerTest, TurnPointsAreEverySecondAnchorButTheLast) {
  struct Case {
    int points;
    std::vector<int> turns;  // point indices; the destination is always the next anchor (+3)
  };
  const Case cases[] = {{1, {}}, {4, {}}, {7, {3}}, {10, {3}}, {13, {3, 9}}, {16, {3, 9}}, {19, {3, 9, 15}}};
  int raised = 0;
  auto token = PathFollower::OnTurnPointsSet.Subscribe([&] { ++raised; });
  for (bool gameScene : {true, false}) {
    PathFollower::isGameSceneQuery = [gameScene] { return gameScene; };
    const Vec3 offset = gameScene ? Vec3(0.f) : Vec3(0, 0, 19.72f);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.points) + " points" + (gameScene ? "" : ", editor scene"));
      const BezierPath path = WithPoints(c.points);
      ASSERT_EQ(path.NumPoints(), c.points);
      const int before = raised;
      follower->SetTurnPoints(path);
      EXPECT_EQ(raised, before + 1) << "the editor's loader is told every time";
      ASSERT_EQ(follower->turnPoints.size(), c.turns.size());
      ASSERT_EQ(follower->destinationPoints.size(), c.turns.size());
      for (size_t k = 0; k < c.turns.size(); ++k) {
        EXPECT_EQ(follower->turnPoints[k], path.GetPoint(c.turns[k]) + offset);
        EXPECT_EQ(follower->destinationPoints[k], path.GetPoint(c.turns[k] + 3) + offset);
      }
    }
  }
  PathFollower::OnTurnPointsSet.Unsubscribe(token);
}

TEST_F(PathFollowerTest, AdvancesAtSpeedFacingBackAlongTheRoad) {
  Follow(Road({{0, 0, 0}, {0, 0, 100}}));
  engine.Step(0.02f);
  EXPECT_NEAR(follower->distanceTravelled, 0.1f, 1e-5f) << "speed 5 at 0.02 s a frame";
  for (int i = 0; i < 9; ++i) engine.Step(0.02f);
  EXPECT_NEAR(follower->distanceTravelled, 1.f, 1e-4f);
  EXPECT_VEC3_NEAR(follower->transform().position(), Vec3(0, 0, 1), 1e-3f);
  EXPECT_NEAR(Yaw(), 180.f, 0.01f) << "the road heads along +Z, the follower faces -Z";

  engine.time().SetTimeScale(0.5f);
  engine.Step(0.02f);
  EXPECT_NEAR(follower->distanceTravelled, 1.05f, 1e-4f) << "scaled time";

  follower->isMove = false;
  engine.Run(5);
  EXPECT_NEAR(follower->distanceTravelled, 1.05f, 1e-4f) << "stopped";
  EXPECT_VEC3_NEAR(follower->transform().position(), Vec3(0, 0, 1.05f), 1e-3f);
}

TEST_F(PathFollowerTest, KeepsOnlyTheRoadsYaw) {
  // A road climbing along +X: the follower stays upright and faces -X.
  Follow(Road({{0, 0, 0}, {20, 8, 0}}));
  // 0.5 s at speed 5 covers 2.5 units of a road about 21.5 long that climbs 8, hence a height of
  // about 0.93.
  engine.Run(10, 0.05f);
  const Transform& t = follower->transform();
  EXPECT_VEC3_NEAR(t.up(), kUp, 1e-4f);
  EXPECT_VEC3_NEAR(t.forward(), -kRight, 1e-3f);
  EXPECT_NEAR(t.position().y, 2.5f * 8.f / std::sqrt(464.f), 1e-2f) << "but it rides up the road";
}

TEST_F(PathFollowerTest, FollowsTheRoadObjectWhereverItStands) {
  road->transform().SetPosition({0, 0, 19.72f});
  Follow(Road({{0, 0, 0}, {0, 0, 50}}));
  engine.Run(10, 0.1f);
  EXPECT_VEC3_NEAR(follower->transform().position(), Vec3(0, 0, 24.72f), 1e-3f);
}

TEST_F(PathFollowerTest, EndOfPathInstructions) {
  struct Case {
    EndOfPathInstruction end;
    float expectedZ;
  };
  // A road 10 long travelled 13 units.
  const Case cases[] = {
      {EndOfPathInstruction::Loop, 3.f}, {EndOfPathInstruction::Reverse, 7.f}, {EndOfPathInstruction::Stop, 10.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    follower->endOfPathInstruction = c.end;
    Follow(Road({{0, 0, 0}, {0, 0, 10}}));
    // Zeroed after Follow, because from the second case on the follower already listens and the
    // new path has just set the distance from where it stands. 13 units then become 13 - 10 = 3
    // for Loop and 20 - 13 = 7 for Reverse.
    follower->distanceTravelled = 0;
    engine.Run(26, 0.1f);
    EXPECT_NEAR(follower->distanceTravelled, 13.f, 1e-3f) << "the distance itself keeps growing";
    EXPECT_VEC3_NEAR(follower->transform().position(), Vec3(0, 0, c.expectedZ), 2e-3f);
    EXPECT_NEAR(Yaw(), 180.f, 0.01f);
  }
}

TEST_F(PathFollowerTest, PathChangeResetsDistanceToWhereTheFollowerStands) {
  follower->pathCreator = road;  // set before the first frame: the follower listens
  road->SetBezierPath(Road({{0, 0, 0}, {0, 0, 10}}));
  engine.Step(0.02f);
  follower->transform().SetPosition({2, 0, 6.5f});
  road->SetBezierPath(Road({{0, 0, 0}, {0, 0, 30}}));
  EXPECT_NEAR(follower->distanceTravelled, 6.5f, 1e-3f);
  // Moving one point also counts as a path change: the road now starts at z 4, so the follower at
  // 6.5 is 2.5 along. Its sideways offset of 2 plays no part.
  road->bezierPath().SetPoint(0, {0, 0, 4});
  EXPECT_NEAR(follower->distanceTravelled, 2.5f, 1e-3f);
}

// The first frame passes without a road, so nothing is subscribed and the later change leaves the
// distance at 0 instead of 6.5.
TEST_F(PathFollowerTest, PathAssignedAfterTheFirstFrameIsNotListenedTo) {
  engine.Step(0.02f);
  follower->pathCreator = road;
  follower->transform().SetPosition({0, 0, 6.5f});
  road->SetBezierPath(Road({{0, 0, 0}, {0, 0, 30}}));
  EXPECT_EQ(follower->distanceTravelled, 0.f);
}

TEST_F(PathFollowerTest, BrokenRoadLeavesTheFollowerInPlaceWithOneLine) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  follower->transform().SetPosition({1, 2, 3});
  Follow(Road({{0, 0, 0}}));
  engine.Run(5);
  EXPECT_EQ(follower->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(LinesContaining("PathFollower 'Follower': road 'Road'"), 1) << "once, not every frame";

  road->SetBezierPath(Road({{0, 0, 0}, {nan, 0, 10}}));
  engine.Run(5);
  EXPECT_EQ(follower->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(LinesContaining("PathFollower 'Follower': road 'Road'"), 2) << "a new broken road is named again";

  lines.clear();
  // Five anchors would give turns at anchors 1 and 3. The NaN is the destination of the first, yet
  // the finite second pair is dropped as well.
  follower->SetTurnPoints(Road({{0, 0, 0}, {0, 0, 10}, {nan, 0, 20}, {0, 0, 30}, {0, 0, 40}}));
  EXPECT_TRUE(follower->turnPoints.empty());
  EXPECT_TRUE(follower->destinationPoints.empty());
  EXPECT_EQ(LinesContaining("PathFollower 'Follower'"), 1);

  lines.clear();
  Follow(Road({{0, 0, 0}, {0, 0, 10}}));
  follower->speed = nan;
  engine.Run(5);
  EXPECT_EQ(follower->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(LinesContaining("speed"), 1);
}

// No frame has run here, so the instance must be set as the component is added, not at the first
// frame.
TEST_F(PathFollowerTest, SingleInstanceSetAtCreationAndClearedWhenDestroyed) {
  EXPECT_EQ(PathFollower::instance.Get(), follower);
  engine.scene().DestroyImmediate(&follower->gameObject());
  EXPECT_FALSE(PathFollower::instance);
  road->SetBezierPath(Road({{0, 0, 0}, {0, 0, 10}}));  // nobody left listening: no crash
}

}  // namespace
}  // namespace hc
