/*
 * Checks how a road is built from a list of points and who receives the result. GeneratePath takes
 * anchors, places the handles of the bends and records two angles per shaped bend; in the game
 * scene road, turn points and angles go to the follower, elsewhere the angles stay on the road.
 * Generate takes markers in reverse order and GeneratePathNew takes anchors and handles
 * ready-made, and neither links the follower. The fixture's generator is reused within a test, so
 * its lists have to start afresh on a new call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/PathFollower.h"
#include "level/PathGenerator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PathCreator.h"

namespace hc {
namespace {

// Whether two points agree to within a tolerance, with both printed when they do not.
::testing::AssertionResult Near(const Vec3& a, const Vec3& e, float tol) {
  if (std::abs(a.x - e.x) <= tol && std::abs(a.y - e.y) <= tol && std::abs(a.z - e.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                       << " of (" << e.x << ", " << e.y << ", " << e.z << ")";
}
#define EXPECT_VEC3_NEAR(actual, expected, tol) EXPECT_TRUE(Near((actual), (expected), (tol)))

NewLevelData Level(std::vector<Vec3> anchors) {
  NewLevelData data;
  data.pathPointsData.points = std::move(anchors);
  return data;
}

// A road object with its generator, a crowd's follower, and the log lines written meanwhile.
class PathGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    road = engine.scene().CreateObject("Road");
    generator = road->AddComponent<PathGenerator>();
    follower = engine.scene().CreateObject("Follower")->AddComponent<PathFollower>();
  }
  void TearDown() override {
    Log::SetObserver(nullptr);
    PathFollower::isGameSceneQuery = nullptr;
  }
  // Indices count handles as well: anchor j is point 3j, with its handles at 3j - 1 and 3j + 1.
  Vec3 Point(int i) { return generator->pathCreator().bezierPath().GetPoint(i); }
  int LinesContaining(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  Engine engine;
  std::vector<std::string> lines;
  GameObject* road = nullptr;
  PathGenerator* generator = nullptr;
  PathFollower* follower = nullptr;
};

// The bend runs from (0, 0, 20), point 3, to (10, 0, 30), point 6. Its first handle lies 4 units
// on along Z and its second 2.9 units short along X. The handles on the outer sides, points 2 and
// 7, mirror them across their anchors, so the curve joins the straight runs without a kink.
TEST_F(PathGeneratorTest, OneBendTowardsPlusX) {
  generator->GeneratePath(Level({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {10, 0, 60}}));
  EXPECT_EQ(generator->turnRotations, std::vector<float>{-90.f});
  EXPECT_EQ(generator->rotateParentRotations, std::vector<float>{0.f});
  EXPECT_VEC3_NEAR(Point(4), Vec3(0, 0, 24), 1e-5f);
  EXPECT_VEC3_NEAR(Point(2), Vec3(0, 0, 16), 1e-5f);
  EXPECT_VEC3_NEAR(Point(5), Vec3(7.1f, 0, 30), 1e-5f);
  EXPECT_VEC3_NEAR(Point(7), Vec3(12.9f, 0, 30), 1e-5f);
  // The first run is straight: its handles stay within 1% of the anchors.
  EXPECT_LT(glm::length(Point(1) - Point(0)), 0.2f + 1e-4f);
  const BezierPath& path = generator->pathCreator().bezierPath();
  EXPECT_EQ(path.controlMode(), ControlMode::Free);
  EXPECT_EQ(path.globalNormalsAngle(), 90.f);
  EXPECT_FALSE(path.isClosed());
  // The curve leaves the bend's first anchor along +Z and reaches its second along +X.
  const PathCreator& creator = generator->pathCreator();
  const float atA = creator.GetClosestDistanceAlongPath({0, 0, 20});
  const float atB = creator.GetClosestDistanceAlongPath({10, 0, 30});
  // Sampled 0.05 inside either end of the bend, so the reading belongs to the curve and not to the
  // run beside it.
  EXPECT_LT(Angle(creator.GetDirectionAtDistance(atA + 0.05f), kForward), 2.f);
  EXPECT_LT(Angle(creator.GetDirectionAtDistance(atB - 0.05f), kRight), 2.f);
  EXPECT_NEAR(creator.GetPointAtDistance(atA / 2).x, 0.f, 1e-3f) << "the first run has no sideways bulge";
}

// A bend from Z into X gets parent angle 0 and a turn of -90 towards +X or 90 towards -X,
// whichever way along Z the road ran. A bend from X into Z gets parent angle 90 and a turn of 0
// towards +Z or 180 towards -Z.
TEST_F(PathGeneratorTest, BendAnglesForEveryDirection) {
  struct Case {
    const char* name;
    std::vector<Vec3> anchors;
    std::vector<float> turns;
    std::vector<float> parents;
  };
  const Case cases[] = {
      {"towards -X", {{0, 0, 0}, {0, 0, 20}, {-10, 0, 30}, {-10, 0, 60}}, {90}, {0}},
      {"Z, X, Z turning +X then +Z",
       {{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {40, 0, 30}, {50, 0, 40}, {50, 0, 80}},
       {-90, 0},
       {0, 90}},
      {"Z, X, Z turning -X then -Z",
       {{0, 0, 0}, {0, 0, 20}, {-10, 0, 30}, {-40, 0, 30}, {-50, 0, 20}, {-50, 0, -20}},
       {90, 180},
       {0, 90}},
      {"a road running towards -Z first", {{0, 0, 0}, {0, 0, -20}, {10, 0, -30}, {40, 0, -30}}, {-90}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    generator->GeneratePath(Level(c.anchors));
    EXPECT_EQ(generator->turnRotations, c.turns);
    EXPECT_EQ(generator->rotateParentRotations, c.parents);
    EXPECT_EQ(follower->turnRots, c.turns) << "handed to the follower in the game scene";
    EXPECT_EQ(follower->parentRots, c.parents);
  }
}

// This bend is entered along X and left along Z, so the 4 and 2.9 offsets swap axes: point 10 is
// at 40 + 4 in x, point 11 at 40 - 2.9 in z.
TEST_F(PathGeneratorTest, SecondBendHandlesRunAlongXThenZ) {
  generator->GeneratePath(Level({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {40, 0, 30}, {50, 0, 40}, {50, 0, 80}}));
  EXPECT_VEC3_NEAR(Point(10), Vec3(44, 0, 30), 1e-5f);
  EXPECT_VEC3_NEAR(Point(8), Vec3(36, 0, 30), 1e-5f);
  EXPECT_VEC3_NEAR(Point(11), Vec3(50, 0, 37.1f), 1e-5f);
  EXPECT_VEC3_NEAR(Point(13), Vec3(50, 0, 42.9f), 1e-5f);
}

// Shaping needs a run after the bend, giving (anchors - 2) / 2 bends, while extraction needs just
// the bend's two ends, giving (anchors - 1) / 2, both rounded down. With 5 anchors that is 1 and
// 2, so on odd counts the follower holds one turn point more than there are angles.
TEST_F(PathGeneratorTest, AnchorCountDecidesShapedAndExtractedBends) {
  struct Case {
    int anchors;
    size_t shaped;
    size_t extracted;
  };
  // Straight runs alternate along Z and X, joined by bends; three and seven anchors end inside a bend.
  const Case cases[] = {{2, 0, 0}, {3, 0, 1}, {4, 1, 1}, {5, 1, 2}, {6, 2, 2}, {7, 2, 3}, {8, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchors) + " anchors");
    std::vector<Vec3> anchors{{0, 0, 0}};
    for (int j = 1; j < c.anchors; ++j) {
      // Odd j adds a straight run and even j a bend. The run's axis comes from j / 2: j = 1 goes
      // along Z, 3 along X, 5 along Z again.
      const bool run = j % 2 == 1, alongZ = (j / 2) % 2 == 0;
      anchors.push_back(anchors.back() + (run ? (alongZ ? Vec3(0, 0, 20) : Vec3(20, 0, 0)) : Vec3(10, 0, 10)));
    }
    generator->GeneratePath(Level(anchors));
    EXPECT_EQ(generator->turnRotations.size(), c.shaped);
    EXPECT_EQ(generator->rotateParentRotations.size(), c.shaped);
    EXPECT_EQ(follower->turnPoints.size(), c.extracted);
    EXPECT_EQ(generator->pathCreator().bezierPath().NumAnchorPoints(), c.anchors);
  }
}

TEST_F(PathGeneratorTest, GameSceneHandsTheRoadToTheFollower) {
  generator->GeneratePath(Level({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {10, 0, 60}}));
  EXPECT_EQ(follower->pathCreator.Get(), &generator->pathCreator());
  EXPECT_EQ(follower->turnPoints, std::vector<Vec3>{Vec3(0, 0, 20)});
  EXPECT_EQ(follower->destinationPoints, std::vector<Vec3>{Vec3(10, 0, 30)});
  EXPECT_TRUE(generator->pathCreator().turnRots.empty()) << "the road keeps angles only outside the game scene";
}

// The road keeps the turns in turnRots and the parent angles in colliderRots, while the follower
// is left untouched.
TEST_F(PathGeneratorTest, EditorSceneKeepsTheAnglesOnTheRoad) {
  PathFollower::isGameSceneQuery = [] { return false; };
  generator->GeneratePath(Level({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {10, 0, 60}}));
  EXPECT_EQ(generator->pathCreator().turnRots, std::vector<float>{-90.f});
  EXPECT_EQ(generator->pathCreator().colliderRots, std::vector<float>{0.f});
  EXPECT_FALSE(follower->pathCreator) << "the editor hands the road over itself";
  EXPECT_TRUE(follower->turnPoints.empty());
}

// Lists that were appended to would hold 2 entries after the second call and no longer pair up
// with the single turn point.
TEST_F(PathGeneratorTest, RegeneratingStartsTheAngleListsAfresh) {
  const NewLevelData level = Level({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {10, 0, 60}});
  generator->GeneratePath(level);
  generator->GeneratePath(level);
  EXPECT_EQ(generator->turnRotations.size(), 1u);
  EXPECT_EQ(follower->turnRots.size(), follower->turnPoints.size());
}

// A bad list is refused as a whole, with one log line that gives the anchor count or the index of
// the bad point. The generator has built nothing before these cases, so 0 points means that no
// partial road was left behind.
TEST_F(PathGeneratorTest, BrokenAnchorListsBuildNoRoad) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Vec3> anchors;
    const char* logged;
  };
  const Case cases[] = {
      {"no anchor", {}, "0 anchor point(s)"},
      {"one anchor", {{0, 0, 5}}, "1 anchor point(s)"},
      {"a NaN anchor", {{0, 0, 0}, {0, 0, 20}, {nan, 0, 30}, {10, 0, 60}}, "road point 2 (an anchor)"},
      {"an infinite anchor", {{0, 0, 0}, {0, 0, std::numeric_limits<float>::infinity()}}, "road point 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    generator->GeneratePath(Level(c.anchors));
    EXPECT_EQ(LinesContaining("PathGenerator 'Road'"), 1);
    EXPECT_EQ(LinesContaining(c.logged), 1);
    EXPECT_EQ(generator->pathCreator().bezierPath().NumPoints(), 0) << "no road";
    EXPECT_TRUE(generator->turnRotations.empty());
    EXPECT_FALSE(follower->pathCreator) << "the follower keeps no path";
  }
  // The follower, moving without a path, stays where it is.
  follower->transform().SetPosition({1, 2, 3});
  follower->isMove = true;
  engine.Run(3);
  EXPECT_EQ(follower->transform().position(), Vec3(1, 2, 3));
}

// The fourth marker becomes point 0 and the first becomes point 9. The bend is judged after the
// reversal, hence the same -90 as for the forward list.
TEST_F(PathGeneratorTest, GenerateFromMarkersRunsThemInReverse) {
  generator->Generate({});
  EXPECT_EQ(generator->pathCreator().bezierPath().NumPoints(), 0) << "no marker: nothing";
  generator->Generate({{10, 0, 60}, {10, 0, 30}, {0, 0, 20}, {0, 0, 0}});
  EXPECT_EQ(Point(0), Vec3(0, 0, 0));
  EXPECT_EQ(Point(9), Vec3(10, 0, 60));
  EXPECT_EQ(generator->turnRotations, std::vector<float>{-90.f});
  EXPECT_FALSE(follower->pathCreator) << "not handed to the follower";
}

// Here the list holds anchors and handles together, where GeneratePath reads it as anchors alone.
// Ten entries are a start and three segments of 3 points; an eleventh cannot complete a fourth
// segment and is dropped.
TEST_F(PathGeneratorTest, GeneratePathNewKeepsEveryListedPoint) {
  std::vector<Vec3> all;
  for (int i = 0; i < 10; ++i) all.push_back({static_cast<float>(i % 3), 0, static_cast<float>(i * 5)});
  generator->GeneratePathNew(Level(all));
  const BezierPath& path = generator->pathCreator().bezierPath();
  ASSERT_EQ(path.NumPoints(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(path.GetPoint(i), all[i]) << i;
  EXPECT_EQ(path.controlMode(), ControlMode::Free);
  EXPECT_FALSE(follower->pathCreator);
  // Entries past the last full segment are not part of the road.
  all.push_back({99, 99, 99});
  generator->GeneratePathNew(Level(all));
  EXPECT_EQ(generator->pathCreator().bezierPath().NumPoints(), 10);
}

TEST_F(PathGeneratorTest, DisplayPositionsLogsEveryPoint) {
  generator->GeneratePath(Level({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {10, 0, 60}}));
  // Emptied so that the count of 10 covers just the next call. Point 4 is a handle, so handles are
  // listed as well as anchors.
  lines.clear();
  generator->DisplayPositions();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[4], "Position of point 4: (0.00, 0.00, 24.00)");
  EXPECT_EQ(lines[9], "Position of point 9: (10.00, 0.00, 60.00)");
}

// Direction 0 compares z, while 1 and 7 compare x. The result is -1 when the current value is
// smaller and 1 otherwise, so equal values give 1.
TEST(PathGenerator, GetDirectionComparesXOrZ) {
  struct Case {
    int dir;
    Vec3 cur, prev;
    int expected;
  };
  const Case cases[] = {
      {0, {0, 0, 5}, {0, 0, 10}, -1}, {0, {0, 0, 10}, {0, 0, 5}, 1}, {0, {0, 0, 5}, {0, 0, 5}, 1},
      {1, {-1, 0, 0}, {0, 0, 0}, -1}, {1, {1, 0, 99}, {0, 0, 0}, 1}, {7, {-1, 0, 0}, {0, 0, 0}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PathGenerator::GetDirection(c.dir, c.cur, c.prev), c.expected);
}

}  // namespace
}  // namespace hc
