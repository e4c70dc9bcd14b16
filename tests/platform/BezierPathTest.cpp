/*
 * Tests the road from its control points to its triangles. A BezierPath holds anchors and
 * controls, a VertexPath resamples it into evenly spaced vertices that answer distance queries,
 * PathCreator gives those answers in world space, and BuildRoadMesh sweeps a band along the
 * vertices. Most expected values come from two roads with known geometry: a straight one 10 long
 * and a quarter circle of radius 10. Broken input, such as NaN, infinite or missing points, is fed
 * in at several stages and must give a defined result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "platform/BezierPath.h"
#include "platform/Engine.h"
#include "platform/PathCreator.h"
#include "platform/RoadMesh.h"
#include "platform/RoadMeshBuilder.h"
#include "platform/VertexPath.h"

namespace hc {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Whether two points agree to within a tolerance, with both printed when they do not.
::testing::AssertionResult Near(const Vec3& a, const Vec3& e, float tol) {
  // The test is written as "within tolerance" on purpose: a comparison with NaN is false, so a NaN
  // coordinate ends in the failure branch.
  if (std::abs(a.x - e.x) <= tol && std::abs(a.y - e.y) <= tol && std::abs(a.z - e.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                       << " of (" << e.x << ", " << e.y << ", " << e.z << ")";
}
// A macro rather than a function, so that a failure is reported at the line of the check that used
// it.
#define EXPECT_VEC3_NEAR(actual, expected, tol) EXPECT_TRUE(Near((actual), (expected), (tol)))

// A straight road 10 long along +Z.
BezierPath Straight() {
  // The two controls between the anchors are placed automatically. The angle of 90 turns the
  // normals from the road's right to up, which makes the road lie flat.
  BezierPath p({{0, 0, 0}, {0, 0, 10}});
  p.SetGlobalNormalsAngle(90);
  return p;
}

// A quarter circle of radius 10 about (10, 0, 0): leaves the origin along +Z, arrives at (10, 0, 10)
// along +X. The usual Bézier handle 0.5523 × radius keeps it within 0.03% of the circle.
constexpr float kRadius = 10.f;
constexpr float kQuarter = 15.70796f;  // radius × pi / 2
BezierPath QuarterCircle() {
  BezierPath p({{0, 0, 0}, {10, 0, 10}});
  // The mode has to change before the points are set: under automatic controls SetPoint refuses to
  // move a control. Points 0 and 3 are the anchors, 1 and 2 the controls, and 4.4772 is 10 -
  // 5.5228.
  p.SetControlMode(ControlMode::Free);
  p.SetPoint(1, {0, 0, 5.5228f});
  p.SetPoint(2, {4.4772f, 0, 10});
  p.SetGlobalNormalsAngle(90);
  return p;
}
Vec3 OnCircle(float distance) {
  // Arc length over radius is the angle in radians. Distance 0 gives the origin and kQuarter gives
  // (10, 0, 10), the two anchors of QuarterCircle().
  const float a = distance / kRadius;
  return {kRadius - kRadius * std::cos(a), 0, kRadius * std::sin(a)};
}

float YawOf(const Quat& q) { return EulerFromQuat(q).y; }

// --- Bézier points --------------------------------------------------------------------------------

TEST(BezierPath, PointNumberingOpenAndClosed) {
  const std::vector<Vec3> anchors{{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {10, 0, 60}};
  BezierPath open(anchors);
  // Each segment adds two controls and an anchor to the first anchor: 3 × 3 + 1 = 10 points, with
  // anchor j at index 3j.
  EXPECT_EQ(open.NumPoints(), 10);
  EXPECT_EQ(open.NumAnchorPoints(), 4);
  EXPECT_EQ(open.NumSegments(), 3);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(open.GetPoint(3 * j), anchors[j]);
  EXPECT_EQ(open.GetPoint(99), anchors.back()) << "an open path clamps its index";

  BezierPath closed(anchors, true);
  // Closing adds two controls for the segment that leads back to the start, so 10 becomes 12 and
  // index 12 wraps to 0. That last segment is made of points 9, 10, 11 and 0.
  EXPECT_EQ(closed.NumPoints(), 12);
  EXPECT_EQ(closed.NumSegments(), 4);
  EXPECT_EQ(closed.GetPoint(12), anchors[0]) << "a closed path wraps its index";
  EXPECT_EQ(closed.GetPointsInSegment(3)[3], anchors[0]);

  // Opening the path again must take away exactly the two controls that closing it added.
  open.SetClosed(true);
  EXPECT_EQ(open.NumPoints(), 12);
  open.SetClosed(false);
  EXPECT_EQ(open.NumPoints(), 10);

  BezierPath single({{1, 2, 3}}, true);
  EXPECT_EQ(single.NumPoints(), 1);
  EXPECT_EQ(single.NumSegments(), 0);
  EXPECT_FALSE(single.isClosed()) << "one anchor cannot close on itself";
  EXPECT_FALSE(single.IsUsable());
  // With no points at all there is nothing to clamp to, so reading any index must give the zero
  // vector.
  EXPECT_EQ(BezierPath().NumPoints(), 0);
  EXPECT_EQ(BezierPath().GetPoint(5), Vec3(0.f));
}

TEST(BezierPath, AutomaticControlsFollowTheControlLength) {
  BezierPath p({{0, 0, 0}, {0, 0, 20}, {10, 0, 30}});
  p.SetAutoControlLength(0.01f);
  // The middle anchor's handle halves the angle between its neighbours (here 45 degrees off Z) and
  // is 1% of the distance to each neighbour long.
  const Vec3 a = p.GetPoint(3);
  // The neighbours lie 20 and √200 (about 14.14) away, so the handles are 0.2 and about 0.141
  // long.
  const Vec3 before = p.GetPoint(2) - a, after = p.GetPoint(4) - a;
  EXPECT_NEAR(glm::length(before), 0.2f, 1e-4f);
  EXPECT_NEAR(glm::length(after), 0.01f * std::sqrt(200.f), 1e-4f);
  // Seen from the middle anchor the road arrives at 0 degrees off Z and leaves at 45, so the
  // handle lies at 22.5 between them.
  EXPECT_NEAR(Angle(after, {std::sin(glm::radians(22.5f)), 0, std::cos(glm::radians(22.5f))}), 0.f, 0.05f);
  EXPECT_NEAR(Angle(before, -after), 0.f, 0.05f) << "both handles lie on one line";
  // The ends point at the neighbouring control.
  EXPECT_NEAR(glm::length(p.GetPoint(1)), 0.2f, 1e-4f);

  // Moving an anchor re-places the controls; a control cannot be moved by hand.
  EXPECT_TRUE(p.SetPoint(6, {-10, 0, 30}));
  // The last anchor now lies to the left of the middle one, so the outgoing handle has to lean to
  // -X without any call but SetPoint.
  EXPECT_LT((p.GetPoint(4) - p.GetPoint(3)).x, 0.f);
  const Vec3 control = p.GetPoint(4);
  // A refused move returns false and must leave the point where it was. With three anchors the
  // valid indices are 0 to 6.
  EXPECT_FALSE(p.SetPoint(4, {5, 5, 5}));
  EXPECT_EQ(p.GetPoint(4), control);
  EXPECT_FALSE(p.SetPoint(10, {0, 0, 0})) << "index out of range";
}

TEST(BezierPath, FreeControlsKeepTheirPlaceAndHookRunsUnlessSuppressed) {
  BezierPath p({{0, 0, 0}, {0, 0, 10}});
  int calls = 0;
  p.SetModifiedHook([&] { ++calls; });
  p.SetControlMode(ControlMode::Free);
  // The count starts over here, so whatever the mode change reported does not enter the numbers
  // below.
  calls = 0;
  EXPECT_TRUE(p.SetPoint(1, {3, 0, 1}));
  EXPECT_EQ(p.GetPoint(1), Vec3(3, 0, 1));
  EXPECT_EQ(calls, 1);
  const uint64_t v = p.version();
  EXPECT_TRUE(p.SetPoint(2, {3, 0, 9}, true));
  EXPECT_EQ(calls, 1) << "suppressed";
  EXPECT_GT(p.version(), v) << "a suppressed change still counts as a change";
  // This edit is not suppressed and takes the count to 2, the figure that the edit of the copy
  // below must leave alone.
  p.SetPoint(0, {0, 1, 0});
  EXPECT_EQ(p.GetPoint(1), Vec3(3, 0, 1)) << "moving an anchor leaves free controls alone";

  BezierPath copy = p;
  copy.SetPoint(1, {0, 0, 0});
  EXPECT_EQ(calls, 2) << "a copy does not carry the hook";
  // A new anchor brings two controls with it: 4 points become 7, and the anchor itself is the
  // last, at index 6.
  p.AddAnchor({0, 0, 30});
  EXPECT_EQ(p.NumPoints(), 7);
  EXPECT_EQ(p.GetPoint(6), Vec3(0, 0, 30));
}

// --- Vertex path queries --------------------------------------------------------------------------

TEST(VertexPath, EvenlySpacedVerticesWithTangentsAndLength) {
  // The 0.25 is an upper limit, not the exact step. The length is divided evenly, so about 15.71
  // needs at least 63 steps of roughly 0.249 each.
  const VertexPath path(QuarterCircle(), 0.25f);
  ASSERT_TRUE(path.valid());
  EXPECT_NEAR(path.length(), kQuarter, 0.01f);
  EXPECT_NEAR(path.spacing(), path.length() / (path.NumPoints() - 1), 1e-5f);
  EXPECT_LE(path.spacing(), 0.25f);
  // The last vertex has no next one to measure to, so the loop stops one short; the checks after
  // it cover both ends.
  for (int i = 0; i + 1 < path.NumPoints(); ++i) {
    ASSERT_NEAR(glm::length(path.GetPoint(i + 1) - path.GetPoint(i)), path.spacing(), 0.002f) << i;
    ASSERT_NEAR(glm::length(path.GetTangent(i)), 1.f, 1e-4f);
    ASSERT_NEAR(glm::dot(path.GetTangent(i), path.GetNormal(i)), 0.f, 1e-4f);
  }
  EXPECT_VEC3_NEAR(path.GetPoint(0), Vec3(0, 0, 0), 1e-5f);
  EXPECT_VEC3_NEAR(path.GetPoint(path.NumPoints() - 1), Vec3(10, 0, 10), 1e-5f);
  EXPECT_VEC3_NEAR(path.GetTangent(0), kForward, 1e-4f);
  EXPECT_VEC3_NEAR(path.GetTangent(path.NumPoints() - 1), kRight, 1e-4f);
}

struct EndCase {
  const char* name;
  float distance;
  EndOfPathInstruction end;
  float expectedZ;
};

TEST(VertexPath, StraightPathPointsAtDistanceWithEachEndInstruction) {
  const VertexPath path(Straight());
  ASSERT_NEAR(path.length(), 10.f, 1e-3f);
  using E = EndOfPathInstruction;
  // The straight road is 10 long. Loop takes the remainder: 12 gives 2, and -3 gives 7. Reverse
  // runs forth and back with a period of 20: 12 gives 8, 25 gives 5, and 38 gives 2. Stop clamps
  // to 0 and 10, also for infinities, and NaN reads as 0.
  const EndCase cases[] = {
      {"inside", 4.f, E::Loop, 4.f},        {"inside", 4.f, E::Reverse, 4.f},
      {"inside", 4.f, E::Stop, 4.f},        {"past end", 12.f, E::Loop, 2.f},
      {"past end", 12.f, E::Reverse, 8.f},  {"past end", 12.f, E::Stop, 10.f},
      {"twice over", 25.f, E::Loop, 5.f},   {"twice over", 25.f, E::Reverse, 5.f},
      {"before start", -3.f, E::Loop, 7.f}, {"before start", -3.f, E::Reverse, 3.f},
      {"before start", -3.f, E::Stop, 0.f}, {"back again", 38.f, E::Reverse, 2.f},
      {"not a number", kNaN, E::Loop, 0.f}, {"not a number", kNaN, E::Stop, 0.f},
      {"infinite", kInf, E::Stop, 10.f},    {"infinite", -kInf, E::Stop, 0.f},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " d=" + std::to_string(c.distance) +
                 " end=" + std::to_string(static_cast<int>(c.end)));
    // The yaw check after this one adds 180 before taking the remainder, so that headings just
    // either side of 0, such as -0.001 and 359.999, both land next to 180 instead of a full turn
    // apart.
    EXPECT_VEC3_NEAR(path.GetPointAtDistance(c.distance, c.end), Vec3(0, 0, c.expectedZ), 2e-3f);
    // The road's heading is the same whatever the instruction (also while Reverse runs back).
    EXPECT_NEAR(std::fmod(YawOf(path.GetRotationAtDistance(c.distance, c.end)) + 180.f, 360.f), 180.f, 0.01f);
  }
}

TEST(VertexPath, CurvedPathPointRotationAndEnds) {
  const VertexPath path(QuarterCircle());
  const float len = path.length();
  for (float d : {0.f, 3.f, len / 2, 12.f, len}) {
    SCOPED_TRACE(d);
    EXPECT_VEC3_NEAR(path.GetPointAtDistance(d, EndOfPathInstruction::Stop), OnCircle(d), 0.01f);
    const Quat r = path.GetRotationAtDistance(d, EndOfPathInstruction::Stop);
    // The heading turns with the arc: at distance 3 it is 0.3 radians, about 17.2 degrees, and at
    // the end it has reached 90.
    EXPECT_NEAR(YawOf(r), glm::degrees(d / kRadius), 0.2f);
    EXPECT_VEC3_NEAR(r * kUp, kUp, 1e-3f) << "normals angle 90: a flat road stays upright";
  }
  // Two past the end, Loop continues 2 from the start, Reverse is back at 2 before the end, and
  // Stop stays on the last anchor.
  EXPECT_VEC3_NEAR(path.GetPointAtDistance(len + 2, EndOfPathInstruction::Loop), OnCircle(2), 0.01f);
  EXPECT_VEC3_NEAR(path.GetPointAtDistance(len + 2, EndOfPathInstruction::Reverse), OnCircle(len - 2), 0.01f);
  EXPECT_VEC3_NEAR(path.GetPointAtDistance(len + 2, EndOfPathInstruction::Stop), Vec3(10, 0, 10), 1e-3f);
  EXPECT_VEC3_NEAR(path.GetDirectionAtDistance(len / 2), glm::normalize(Vec3(1, 0, 1)), 2e-3f);
}

TEST(VertexPath, ClosestDistanceAlongPath) {
  const VertexPath straight(Straight());
  EXPECT_NEAR(straight.GetClosestDistanceAlongPath({3, 5, 4}), 4.f, 1e-3f);
  EXPECT_NEAR(straight.GetClosestDistanceAlongPath({0, 0, 15}), 10.f, 1e-3f) << "past the end: the end";
  EXPECT_NEAR(straight.GetClosestDistanceAlongPath({1, 0, -5}), 0.f, 1e-3f) << "before the start: the start";
  // The tolerance is zero because the answer must be exactly 0, not something close to it that
  // came out of arithmetic with NaN.
  EXPECT_NEAR(straight.GetClosestDistanceAlongPath({kNaN, 0, 4}), 0.f, 0.f) << "a broken point reads as the start";
  EXPECT_VEC3_NEAR(straight.GetClosestPointOnPath({3, 5, 4}), Vec3(0, 0, 4), 1e-3f);

  const VertexPath curve(QuarterCircle());
  for (float degrees : {10.f, 45.f, 60.f, 80.f}) {
    SCOPED_TRACE(degrees);
    const float a = glm::radians(degrees);
    for (float r : {7.f, 13.f}) {  // inside and outside the bend
      // The point lies on the ray from the bend's centre (10, 0, 0) at angle `a`, 3 inside or
      // outside the road and 2 above it. The nearest road point is on the same ray, at arc length
      // 10 × a, so 45 degrees gives about 7.85.
      const Vec3 p{kRadius - r * std::cos(a), 2.f, r * std::sin(a)};
      EXPECT_NEAR(curve.GetClosestDistanceAlongPath(p), kRadius * a, 0.03f) << "radius " << r;
    }
  }
}

// The chunked search must find what a plain scan of every segment finds (up to rounding: near the
// minimum the distance barely changes along the road).
TEST(VertexPath, ClosestDistanceMatchesAPlainScanOnAWindingRoad) {
  BezierPath p({{0, 0, 0}, {0, 0, 40}, {30, 0, 50}, {30, 3, 90}, {-20, 0, 100}, {-20, 0, 140}, {40, 0, 150}});
  const VertexPath path(p, 0.5f);
  // The reference answer: project the point on each segment, clamp to the segment's ends and keep
  // the nearest. On a tie the earlier segment stays, since the comparison is strict.
  const auto plain = [&](const Vec3& q) {
    float best = std::numeric_limits<float>::infinity(), at = 0;
    for (int i = 0; i + 1 < path.NumPoints(); ++i) {
      const Vec3 a = path.GetPoint(i), e = path.GetPoint(i + 1) - a;
      const float s = std::clamp(glm::dot(q - a, e) / glm::dot(e, e), 0.f, 1.f);
      const float d2 = glm::dot(q - a - e * s, q - a - e * s);
      // Turning segment index plus fraction into a distance this way relies on the vertices being
      // evenly spaced.
      if (d2 < best) best = d2, at = (i + s) / (path.NumPoints() - 1) * path.length();
    }
    return at;
  };
  // The grid reaches beyond the road on all sides, so it includes points whose nearest spot is an
  // end or that lie between two stretches of the road.
  for (int x = -40; x <= 60; x += 7)
    for (int z = -10; z <= 160; z += 9) {
      const Vec3 q(static_cast<float>(x), 1.f, static_cast<float>(z));
      ASSERT_NEAR(path.GetClosestDistanceAlongPath(q), plain(q), 0.01f) << x << ", " << z;
    }
}

TEST(VertexPath, NormalsFollowTheGlobalAngleAndStaySquareOnAClimb) {
  BezierPath flat({{0, 0, 0}, {0, 0, 10}});
  EXPECT_VEC3_NEAR(VertexPath(flat).GetNormal(0), kRight, 1e-5f) << "angle 0: the road's right";
  // The vertices are computed when a VertexPath is built, so a new one is made after the angle
  // changes.
  flat.SetGlobalNormalsAngle(90);
  EXPECT_VEC3_NEAR(VertexPath(flat).GetNormal(5), kUp, 1e-5f);

  BezierPath climb({{0, 0, 0}, {0, 5, 10}, {10, 10, 20}});
  climb.SetGlobalNormalsAngle(90);
  const VertexPath path(climb);
  for (int i = 0; i < path.NumPoints(); i += 10) {
    EXPECT_NEAR(glm::dot(path.GetNormal(i), path.GetTangent(i)), 0.f, 1e-4f);
    // The first two anchors climb 5 in 10, about 27 degrees, which would leave an upright normal a
    // y of roughly 0.9. The limit of 0.5 leaves room for the bend.
    EXPECT_GT(path.GetNormal(i).y, 0.5f) << "still roughly up";
  }
}

TEST(VertexPath, ClosedLoopMeetsItself) {
  BezierPath loop({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {10, 0, -10}}, true);
  loop.SetAutoControlLength(0.5f);
  loop.SetGlobalNormalsAngle(90);
  const VertexPath path(loop);
  EXPECT_TRUE(path.isClosedLoop());
  // The loop's last vertex repeats the first, so the closing segment is an ordinary one for the
  // queries.
  EXPECT_VEC3_NEAR(path.GetPoint(path.NumPoints() - 1), path.GetPoint(0), 1e-4f);
  // No end instruction is given here, and the distance must still wrap round the loop.
  EXPECT_VEC3_NEAR(path.GetPointAtDistance(path.length() + 1), path.GetPointAtDistance(1), 1e-3f);
  // Normals carried along the road could come back twisted after a full turn; that would show as a
  // seam where the ends meet.
  EXPECT_VEC3_NEAR(path.GetNormal(path.NumPoints() - 1), path.GetNormal(0), 1e-3f);
}

TEST(VertexPath, UnusablePathsGiveOneStillVertex) {
  struct Case {
    const char* name;
    std::vector<Vec3> anchors;
    Vec3 expected;
  };
  // The single vertex sits on the first anchor when that one is finite, even if a later anchor is
  // what spoils the path. Otherwise it falls back to the origin.
  const Case cases[] = {
      {"no anchor", {}, Vec3(0.f)},
      {"one anchor", {{1, 2, 3}}, Vec3(1, 2, 3)},
      {"NaN anchor", {{1, 0, 0}, {kNaN, 0, 5}}, Vec3(1, 0, 0)},
      {"NaN first anchor", {{kNaN, 0, 0}, {0, 0, 5}}, Vec3(0.f)},
      {"infinite anchor", {{0, 0, 0}, {0, 0, kInf}}, Vec3(0.f)},
      {"far outside the world", {{0, 0, 0}, {0, 0, 1e9f}}, Vec3(0.f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VertexPath path{BezierPath(c.anchors)};
    // The path reports that it is not valid, but callers that do not ask must still get finite
    // answers: the one point, distance 0 and a usable rotation.
    EXPECT_FALSE(path.valid());
    EXPECT_EQ(path.NumPoints(), 1);
    EXPECT_EQ(path.length(), 0.f);
    EXPECT_EQ(path.GetPointAtDistance(5.f), c.expected);
    EXPECT_EQ(path.GetClosestDistanceAlongPath({1, 1, 1}), 0.f);
    EXPECT_TRUE(std::isfinite(YawOf(path.GetRotationAtDistance(3.f))));
  }
  // All anchors on one spot: a usable path of length zero.
  const VertexPath dot{BezierPath({{2, 0, 2}, {2, 0, 2}})};
  // With a length of zero there is no range to fold 7 into, so taking a remainder would give NaN.
  // The query must return the spot itself.
  EXPECT_EQ(dot.length(), 0.f);
  EXPECT_EQ(dot.GetPointAtDistance(7.f, EndOfPathInstruction::Reverse), Vec3(2, 0, 2));
}

// --- Path creator ---------------------------------------------------------------------------------

TEST(PathCreator, WorldQueriesAndUpdateNotification) {
  Engine engine;
  GameObject* road = engine.scene().CreateObject("Road");
  auto* creator = road->AddComponent<PathCreator>();
  int updates = 0;
  // The handler counts notifications, while the length checks further down show whether the
  // queries see an edit. The two are checked separately because a suppressed edit changes only the
  // second.
  auto token = creator->pathUpdated.Subscribe([&] { ++updates; });

  creator->SetBezierPath(Straight());
  EXPECT_EQ(updates, 1);
  EXPECT_NEAR(creator->length(), 10.f, 1e-3f);

  // The Bézier points are local to the road object: moving it moves the road.
  road->transform().SetPosition({0, 0, 19.72f});
  EXPECT_VEC3_NEAR(creator->GetPointAtDistance(3.f), Vec3(0, 0, 22.72f), 1e-3f);
  // The query point is in world space: 25 - 19.72 leaves 5.28 along the road, and the sideways
  // offset of 2 does not count.
  EXPECT_NEAR(creator->GetClosestDistanceAlongPath({2, 0, 25.f}), 5.28f, 1e-3f);
  road->transform().SetEulerAngles({0, 90, 0});
  // A yaw of 90 turns the road's local +Z to world +X, so 3 along the road is now 3 to the right
  // of the object.
  EXPECT_VEC3_NEAR(creator->GetPointAtDistance(3.f), Vec3(3, 0, 19.72f), 1e-3f);
  EXPECT_NEAR(YawOf(creator->GetRotationAtDistance(3.f)), 90.f, 0.01f);

  // Edits through the path: unsuppressed ones tell, suppressed ones are still seen by the queries.
  creator->bezierPath().SetPoint(3, {0, 0, 20});
  // Point 3 is the far anchor, so this edit both raises the event and doubles the length.
  EXPECT_EQ(updates, 2);
  EXPECT_NEAR(creator->length(), 20.f, 1e-3f);
  creator->bezierPath().SetPoint(3, {0, 0, 30}, true);
  EXPECT_EQ(updates, 2);
  EXPECT_NEAR(creator->length(), 30.f, 1e-3f);
  // The handler refers to `updates`, which is destroyed before the engine declared above it, so it
  // is taken off while the counter still exists.
  creator->pathUpdated.Unsubscribe(token);
}

// --- Road mesh ------------------------------------------------------------------------------------

TEST(RoadMesh, BandOfWidthAndThicknessWithOutwardTriangles) {
  const VertexPath path(Straight(), 1.f);
  const RoadMesh mesh = BuildRoadMesh(path, {.width = 4.f, .thickness = 1.f, .textureTiling = 1.f});
  const int n = path.NumPoints();
  // Each path vertex gives a row of 8 mesh vertices, and each step between rows gives 24 indices,
  // of which 6 are the top quad. With 11 path vertices that is 88 positions, 240 indices and 60
  // for the top.
  ASSERT_EQ(mesh.positions.size(), static_cast<size_t>(n) * 8);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  EXPECT_EQ(mesh.indices.size(), static_cast<size_t>(n - 1) * 24);
  EXPECT_EQ(mesh.topIndexCount, static_cast<uint32_t>(n - 1) * 6);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  // The path runs along the middle of the top face: half the width lies to either side, and the
  // thickness hangs below it.
  EXPECT_VEC3_NEAR(lo, Vec3(-2, -1, 0), 1e-4f);
  EXPECT_VEC3_NEAR(hi, Vec3(2, 0, 10), 1e-4f);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
    // The cross product follows the winding order, so a positive dot product with the stored
    // normal shows that the triangle is wound to face outwards.
    const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    ASSERT_GT(glm::dot(face, mesh.normals[a]), 0.f) << "triangle " << i / 3 << " faces inwards";
    // Top triangles come first in the index list. The checks of the simplified top rely on that
    // when they copy the first topIndexCount indices.
    if (i < mesh.topIndexCount) {
      ASSERT_GT(face.y, 0.f) << "top triangles face up";
    }
  }
  EXPECT_NEAR(mesh.uvs[(n - 1) * 8].y, 10.f / 4.f, 1e-4f) << "one texture repeat per road width";

  const auto world = mesh.TransformedPositions(glm::translate(Mat4(1.f), Vec3(0, 0, 19.72f)));
  EXPECT_VEC3_NEAR(world[0], mesh.positions[0] + Vec3(0, 0, 19.72f), 1e-4f);
  EXPECT_TRUE(BuildRoadMesh(VertexPath()).empty());
  EXPECT_FALSE(BuildRoadMesh(path, {.width = kNaN, .thickness = -1.f}).empty()) << "bad sizes read as zero";
}

// The area of the top faces named by `indices`.
float TopArea(const RoadMesh& mesh, const std::vector<uint32_t>& indices) {
  // The cross product's length is twice a triangle's area. Each triangle is added as a positive
  // amount, so overlapping quads would make the sum too large.
  float area = 0.f;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = mesh.positions[indices[i]];
    area += 0.5f * glm::length(glm::cross(mesh.positions[indices[i + 1]] - a, mesh.positions[indices[i + 2]] - a));
  }
  return area;
}
// Whether the quads run in path order from the first path vertex to the last, each starting where
// the one before ends (none missing or doubled).
bool QuadsInOrder(const std::vector<uint32_t>& indices, uint32_t lastVertex) {
  // A quad from row vertex a to row vertex b is stored as a, b, a+1, a+1, b, b+1. The first index
  // must therefore be 0 and the last one lastVertex + 1.
  if (indices.empty() || indices.size() % 6 != 0 || indices.front() != 0 || indices.back() != lastVertex + 1)
    return false;
  // indices[q - 5] is where the previous quad ended. After 0, 8, 1, 1, 8, 9 the next quad must
  // begin with 8, and the second comparison rejects one that does not move forward.
  for (size_t q = 6; q < indices.size(); q += 6)
    if (indices[q] != indices[q - 5] || indices[q] <= indices[q - 6])
      return false;  // each quad starts where the last ended
  return true;
}

TEST(RoadMesh, SimplifiedTopKeepsTheSurfaceWithinTheTolerance) {
  const std::vector<uint32_t> none;
  {
    // A straight road is one quad, however finely it is drawn.
    const RoadMesh mesh = BuildRoadMesh(VertexPath(Straight(), 0.1f));
    const std::vector<uint32_t> top = mesh.SimplifiedTopIndices(0.001f);
    EXPECT_EQ(top.size(), 6u);
    // The vertex count less 8 is the left top corner of the last row, the form QuadsInOrder
    // expects.
    EXPECT_TRUE(QuadsInOrder(top, static_cast<uint32_t>(mesh.positions.size()) - 8));
    // The road is 10 long and 10 wide by default, hence 100.
    EXPECT_NEAR(TopArea(mesh, top), 100.f, 1e-2f);

    // A corner that is no number ends the runs on either side of it: the bake drops the quads it
    // is in, and no more of the road than that.
    RoadMesh broken = mesh;
    // The middle row, counted in rows of 8 vertices. Only its left top corner is broken.
    const size_t k = broken.positions.size() / 8 / 2;
    broken.positions[k * 8] = Vec3(kNaN, 0, 5);
    const std::vector<uint32_t> around = broken.SimplifiedTopIndices(0.001f);
    // The list itself stays unbroken from first row to last, bad row included; it is up to its
    // user to drop quads with a corner that is no number.
    EXPECT_TRUE(QuadsInOrder(around, static_cast<uint32_t>(broken.positions.size()) - 8));
    for (size_t q = 0; q < around.size(); q += 6) {
      // Dividing by 8 turns vertex indices into rows. A quad that touches row k may span one step
      // at most, or good road would be lost with it.
      const size_t from = around[q] / 8, to = around[q + 1] / 8;
      if (from <= k && k <= to) {
        EXPECT_LE(to - from, 1u) << "a quad from " << from << " to " << to;
      }
    }
  }
  {
    // A bend keeps what the tolerance needs: more vertices the tighter it is, every one at zero.
    const RoadMesh mesh = BuildRoadMesh(VertexPath(QuarterCircle(), 0.1f));
    const std::vector<uint32_t> full(mesh.indices.begin(), mesh.indices.begin() + mesh.topIndexCount);
    const auto last = static_cast<uint32_t>(mesh.positions.size()) - 8;
    // One more than the full size, so that the first pass, at tolerance 0, may keep every index
    // and still count as smaller. Each later pass must then be strictly smaller than the one
    // before.
    size_t before = full.size() + 1;
    for (const float tolerance : {0.f, 0.001f, 0.01f, 0.05f}) {
      const std::vector<uint32_t> top = mesh.SimplifiedTopIndices(tolerance);
      SCOPED_TRACE(tolerance);
      EXPECT_TRUE(QuadsInOrder(top, last));
      EXPECT_LT(top.size(), before);
      if (tolerance == 0.f) {
        EXPECT_EQ(top, full) << "no two steps of a circle line up";
      } else {
        EXPECT_GT(top.size(), 6u) << "a bend is more than one quad";
      }
      // A chord cuts inside the outer edge's arc and outside the inner one's, which is shorter: the
      // area never grows, and shrinks by no more than the tolerance along both edges.
      EXPECT_LE(TopArea(mesh, top), TopArea(mesh, full) + 1e-3f);
      // The edges have radii 15 and 5, together 2 × kQuarter long, and the other factor of 2 is
      // slack. At a tolerance of 0.01 the area may fall by about 0.63 out of 157.
      EXPECT_GE(TopArea(mesh, top), TopArea(mesh, full) - tolerance * 2.f * 2.f * kQuarter - 1e-3f);
      before = top.size();
    }
  }
  {
    // Straight edges do not make a flat quad: a road whose right edge climbs while the left stays
    // level twists, and stays in steps.
    RoadMesh mesh;
    const int n = 11;
    mesh.positions.resize(static_cast<size_t>(n) * 8);
    for (int i = 0; i < n; ++i) {
      mesh.positions[static_cast<size_t>(i) * 8] = Vec3(-5, 0, i);
      // The right corner rises 0.1 a row to 1 at the last row. Either edge alone is a straight
      // line, so comparing edges one by one would wrongly merge the whole road.
      mesh.positions[static_cast<size_t>(i) * 8 + 1] = Vec3(5, 0.1f * static_cast<float>(i), i);
    }
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(n); ++i)
      mesh.indices.insert(mesh.indices.end(), {i * 8, i * 8 + 8, i * 8 + 1, i * 8 + 1, i * 8 + 8, i * 8 + 9});
    // Here all triangles are top ones, so the full top equals mesh.indices, which the checks below
    // compare against.
    mesh.topIndexCount = static_cast<uint32_t>(mesh.indices.size());
    EXPECT_GT(mesh.SimplifiedTopIndices(0.001f).size(), 6u);
    // All heights lie between 0 and 1, so a single quad cannot be off by more than the tolerance
    // of 1.
    EXPECT_EQ(mesh.SimplifiedTopIndices(1.f).size(), 6u) << "within a metre it is one quad";
    // A tolerance that is no number, or a mesh not laid out by BuildRoadMesh, gives the full top.
    EXPECT_EQ(mesh.SimplifiedTopIndices(kNaN), mesh.indices);
    // 87 positions no longer divide into rows of 8, so the mesh cannot be read row by row and its
    // top must come back unchanged.
    mesh.positions.pop_back();
    EXPECT_EQ(mesh.SimplifiedTopIndices(0.001f), mesh.indices);
  }
  EXPECT_EQ(RoadMesh{}.SimplifiedTopIndices(0.001f), none);
}

TEST(RoadMesh, BuilderFollowsThePath) {
  Engine engine;
  GameObject* road = engine.scene().CreateObject("Road");
  auto* creator = road->AddComponent<PathCreator>();
  auto* builder = road->AddComponent<RoadMeshBuilder>();
  EXPECT_TRUE(builder->mesh().empty()) << "no road yet";
  creator->SetBezierPath(Straight());
  // The mesh is there without a frame having been stepped, so the builder reacts to the path
  // change itself.
  EXPECT_FALSE(builder->mesh().empty());
  const uint64_t v = builder->meshVersion();
  road->transform().SetPosition({0, 0, 5});
  // The world positions follow the object's transform at the time of the call: the road's start,
  // at local z = 0, is now at 5.
  EXPECT_NEAR(builder->WorldPositions()[0].z, 5.f, 1e-4f);
  road->SetActive(false);
  creator->SetBezierPath(QuarterCircle());
  EXPECT_EQ(builder->meshVersion(), v) << "a disabled builder does not listen";
  road->SetActive(true);
  // The path was swapped while the road was inactive, so switching it on has to catch up with a
  // change the builder was never told about.
  EXPECT_GT(builder->meshVersion(), v) << "enabling rebuilds";
}

}  // namespace
}  // namespace hc
