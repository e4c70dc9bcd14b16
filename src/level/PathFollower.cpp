/*
 * Moves an object along a road by a travelled distance and extracts the road's bend points. Update
 * adds to distanceTravelled and Place turns that distance into a position and a heading;
 * PlaceOnRoad does the second step alone. When the road changes shape, OnPathChanged finds the
 * distance again from where the object stands. Roads and numbers that cannot be used are filtered
 * out first, since a NaN in distanceTravelled would stay there through every later addition.
 */
#include "level/PathFollower.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {

bool PathFollower::IsGameScene() {
  if (isGameSceneQuery) return isGameSceneQuery();
  const GameManager* gm = GameManager::Instance.Get();
  return !gm || gm->isGameScene;
}

void PathFollower::Awake() { instance = this; }

void PathFollower::Start() {
  if (PathCreator* road = pathCreator.Get()) {
    // Remembered apart from pathCreator, which may be set to another road later, so that OnDestroy
    // gives the token back to the road that issued it.
    subscribedCreator_ = road;
    pathToken_ = road->pathUpdated.Subscribe([this] { OnPathChanged(); });
  }
}

void PathFollower::OnDestroy() {
  if (PathCreator* road = subscribedCreator_.Get()) road->pathUpdated.Unsubscribe(pathToken_);
  pathToken_ = 0;
  // A newer follower may already have taken over `instance` in its Awake, and its entry must not
  // be cleared.
  if (instance == this) instance = nullptr;
}

void PathFollower::OnPathChanged() {
  if (PathCreator* road = pathCreator.Get()) {
    if (!road->path().valid()) return;
    distanceTravelled = road->GetClosestDistanceAlongPath(transform().position());
  }
}

bool PathFollower::CheckRoad(PathCreator& road) {
  if (road.path().valid()) return true;
  // Update asks on each frame while moving, so the road and its version are kept to log once. An
  // edit that leaves the road unusable raises the version and is logged again.
  if (warnedRoad_.Get() != &road || warnedVersion_ != road.bezierPath().version()) {
    warnedRoad_ = &road;
    warnedVersion_ = road.bezierPath().version();
    Log::Warning("PathFollower '" + gameObject().name() + "': road '" + road.gameObject().name() +
                 "' has fewer than two anchors or a point that is not finite; the follower stays where it is");
  }
  return false;
}

void PathFollower::Update() {
  PathCreator* road = pathCreator.Get();
  if (!road || !isMove) return;
  if (!CheckRoad(*road)) return;
  if (!std::isfinite(speed)) {
    if (!warnedSpeed_) {
      warnedSpeed_ = true;
      Log::Warning("PathFollower '" + gameObject().name() +
                   "': speed is not a finite number; the follower stays where it is");
    }
    return;
  }
  // At speed 5 and a frame of 0.02 s this adds 0.1 units. The sum is not wrapped here;
  // endOfPathInstruction settles what a distance past the end means.
  distanceTravelled += speed * Engine::Get().time().deltaTime();
  Place(*road);
}

void PathFollower::Place(PathCreator& road) {
  const Vec3 position = road.GetPointAtDistance(distanceTravelled, endOfPathInstruction);
  // Only the road's heading counts: no pitch or roll, and the object faces back along the road.
  const float yaw = EulerFromQuat(road.GetRotationAtDistance(distanceTravelled, endOfPathInstruction)).y;
  // A road heading of 90 degrees gives the object a yaw of 270. Both turns are about the up axis,
  // so they simply add.
  transform().SetPositionAndRotation(position, AngleAxis(180.f, kUp) * QuatFromEuler(0.f, yaw, 0.f));
}

void PathFollower::PlaceOnRoad() {
  PathCreator* road = pathCreator.Get();
  if (!road || !CheckRoad(*road) || !std::isfinite(distanceTravelled)) return;
  Place(*road);
}

void PathFollower::SetTurnPoints(const BezierPath& bezierPath) {
  std::vector<Vec3> turns, destinations;
  const int n = bezierPath.NumPoints();
  bool usable = true;
  for (const Vec3& p : bezierPath.points()) usable = usable && IsSane(p);
  if (!usable) {
    Log::Warning("PathFollower '" + gameObject().name() +
                 "': the road has a point that is not finite; no bend points are taken from it");
  } else {
    const Vec3 offset = IsGameScene() ? Vec3(0.f) : kForward * kEditorForwardOffset;
    // Path points 0, 3, 6, ... are the anchors, with control points between them. A road of 4
    // anchors has 10 points: i = 3 gives a turn at 3 with its destination at 6, and i = 9 stops
    // the loop because 12 is past the end.
    for (int i = 3; i + 3 < n; i += 6) {  // multiples of 3 that are odd: 3, 9, 15, ...
      turns.push_back(bezierPath.GetPoint(i) + offset);
      destinations.push_back(bezierPath.GetPoint(i + 3) + offset);
    }
  }
  // Both lists are replaced before the notification, since its subscribers read them. An unusable
  // road leaves them empty and still raises it, so no bends of the previous road remain in the
  // lists.
  turnPoints = std::move(turns);
  destinationPoints = std::move(destinations);
  OnTurnPointsSet.Raise();
}

}  // namespace hc
