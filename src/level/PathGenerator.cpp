/*
 * Turns anchor points into a Bézier road with rounded corners and gives it to the object's
 * path-creator. GeneratePath and Generate share BuildRoad, which has SetCurvesNew shape the bends;
 * GeneratePathNew takes its handles from the list and leaves the angle lists alone. Those lists
 * are filled while bends are shaped, so they are copied to the follower or path-creator only after
 * a successful build.
 */
#include "level/PathGenerator.h"

#include <cstdio>

#include "level/PathFollower.h"
#include "platform/Log.h"

namespace hc {

namespace {

std::string FormatPoint(const Vec3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

}  // namespace

PathCreator& PathGenerator::pathCreator() {
  if (PathCreator* c = GetComponent<PathCreator>()) return *c;
  return *gameObject().AddComponent<PathCreator>();
}

// Equal coordinates give 1, so the result is never 0 and can serve directly as a sign for handles
// and angles.
int PathGenerator::GetDirection(int dir, const Vec3& curPoint, const Vec3& prevPoint) {
  if (dir != 0) return curPoint.x < prevPoint.x ? -1 : 1;
  return curPoint.z < prevPoint.z ? -1 : 1;
}

// Every listed point is checked, but anchorCount alone decides whether there are enough. The
// stride only affects the message: with 3, point 6 is reported as an anchor and point 7 is not.
bool PathGenerator::CheckAnchors(const std::vector<Vec3>& points, size_t anchorCount, size_t stride) {
  const std::string who = "PathGenerator '" + gameObject().name() + "': ";
  if (anchorCount < 2) {
    Log::Warning(who + "the road has " + std::to_string(anchorCount) +
                 " anchor point(s), at least 2 are needed; no road is built");
    return false;
  }
  for (size_t i = 0; i < points.size(); ++i)
    if (!IsSane(points[i])) {
      Log::Warning(who + "road point " + std::to_string(i) + (i % stride == 0 ? " (an anchor)" : "") +
                   " is not a finite point inside the world; no road is built");
      return false;
    }
  return true;
}

bool PathGenerator::BuildRoad(const std::vector<Vec3>& anchors) {
  // A new road brings its own bends: the angle lists always match the road just built.
  turnRotations.clear();
  // SetCurvesNew appends, so a second build would otherwise add to the first one's angles. A
  // refused road leaves both lists empty.
  rotateParentRotations.clear();
  if (!CheckAnchors(anchors, anchors.size(), 1)) return false;
  BezierPath path(anchors, closedLoop);
  path.SetAutoControlLength(kAutoControlLength);
  path.SetGlobalNormalsAngle(kNormalsAngle);
  SetCurvesNew(path);
  pathCreator().SetBezierPath(std::move(path));
  return true;
}

void PathGenerator::StoreAnglesOnRoad() {
  PathCreator& road = pathCreator();
  road.turnRots = turnRotations;
  road.colliderRots = rotateParentRotations;
}

void PathGenerator::GeneratePath(const NewLevelData& levelData) {
  if (!BuildRoad(levelData.pathPointsData.points)) return;
  if (!PathFollower::IsGameScene()) {
    StoreAnglesOnRoad();
    return;
  }
  PathFollower* follower = PathFollower::instance.Get();
  if (!follower) return;  // a scene without a crowd (tools, tests) just gets the road
  PathCreator& road = pathCreator();
  follower->pathCreator = &road;
  follower->turnRots = turnRotations;
  follower->parentRots = rotateParentRotations;
  follower->SetTurnPoints(road.bezierPath());
  follower->PlaceOnRoad();
}

// An empty list returns before BuildRoad, so the present angles stay and nothing is logged; a
// single marker reaches the anchor check and its warning.
void PathGenerator::Generate(const std::vector<Vec3>& wayPointPositions) {
  if (wayPointPositions.empty()) return;
  const std::vector<Vec3> anchors(wayPointPositions.rbegin(), wayPointPositions.rend());
  if (!BuildRoad(anchors)) return;
  if (!PathFollower::IsGameScene()) StoreAnglesOnRoad();
}

void PathGenerator::GeneratePathNew(const NewLevelData& levelData) {
  const std::vector<Vec3>& all = levelData.pathPointsData.points;
  std::vector<Vec3> anchors;
  // Seven points give anchors 0, 3 and 6; the handles between them are set from the list further
  // down.
  for (size_t i = 0; i < all.size(); i += 3) anchors.push_back(all[i]);
  if (!CheckAnchors(all, anchors.size(), 3)) return;
  BezierPath path(anchors, closedLoop);
  path.SetAutoControlLength(kAutoControlLength);
  path.SetGlobalNormalsAngle(kNormalsAngle);
  path.SetControlMode(ControlMode::Free);
  for (int p = 0; p < path.NumPoints() && static_cast<size_t>(p) < all.size(); ++p)
    path.SetPoint(p, all[static_cast<size_t>(p)], true);
  pathCreator().SetBezierPath(std::move(path));
}

void PathGenerator::DisplayPositions() {
  const BezierPath& path = pathCreator().bezierPath();
  for (int i = 0; i < path.NumPoints(); ++i)
    Log::Info("Position of point " + std::to_string(i) + ": " + FormatPoint(path.GetPoint(i)));
}

// Four anchors make points 0 to 9 on an open road: the bend runs from 3 to 6 and its last handle
// is 7. Three anchors end at point 6, so no bend is shaped and no angle added.
void PathGenerator::SetCurvesNew(BezierPath& path) {
  path.SetControlMode(ControlMode::Free);
  const int n = path.NumPoints();
  int bend = 0;
  for (int i = 3; i < n; i += 6) {  // multiples of 3 that are odd: each bend's first anchor
    if (i + 4 > n - 1) break;       // no control after the bend's end anchor: leave the rest as is
    const Vec3 a = path.GetPoint(i);
    const Vec3 b = path.GetPoint(i + 3);
    const Vec3 q = path.GetPoint(i - 3);
    const float first = firstAnchorStretchAmount, second = secondAnchorStretchAmount;
    if (bend % 2 == 0) {  // a run along Z turning into a run along X
      const float s = static_cast<float>(GetDirection(0, a, q));
      path.SetPoint(i + 1, a + kForward * first * s, true);
      path.SetPoint(i - 1, a - kForward * first * s, true);
      // The start is compared with the end, so t is opposite to the travel. From x = 0 to x = 5, t
      // is -1: the turn is -90, and a stretch of 2.9 puts the handles at x = 2.1 and x = 7.9,
      // either side of b.
      const float t = static_cast<float>(GetDirection(1, a, b));
      turnRotations.push_back(t * 90.f);
      path.SetPoint(i + 2, b + kRight * second * t, true);
      path.SetPoint(i + 4, b - kRight * second * t, true);
      rotateParentRotations.push_back(0.f);
    } else {  // a run along X turning back into a run along Z
      const float s = static_cast<float>(GetDirection(1, a, q));
      path.SetPoint(i + 1, a + kRight * first * s, true);
      path.SetPoint(i - 1, a - kRight * first * s, true);
      const float t = static_cast<float>(GetDirection(0, a, b));
      // Heading to higher Z gives t = -1 and a turn of 0; heading to lower Z gives 180.
      turnRotations.push_back(t * 90.f + 90.f);
      path.SetPoint(i + 2, b + kForward * second * t, true);
      path.SetPoint(i + 4, b - kForward * second * t, true);
      rotateParentRotations.push_back(90.f);
    }
    ++bend;
  }
}

}  // namespace hc
