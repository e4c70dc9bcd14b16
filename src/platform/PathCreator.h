#pragma once
// The road's path object: a component holding a Bézier path whose points are local to its scene
// object, the vertex path sampled from it, and world-space queries along it. Whoever changes the
// path is told through `pathUpdated` (raised once per replacement, or per unsuppressed edit).

#include <cstdint>
#include <vector>

#include "platform/BezierPath.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/VertexPath.h"

namespace hc {

class PathCreator : public Component {
 public:
  PathCreator();

  // Edits made through this reference raise `pathUpdated` unless they are suppressed; suppressed
  // edits are still seen by path() (call TriggerPathUpdate() after a batch).
  BezierPath& bezierPath() { return bezierPath_; }
  const BezierPath& bezierPath() const { return bezierPath_; }
  // Replaces the whole path and raises `pathUpdated` once.
  void SetBezierPath(BezierPath path);
  // The sampled path in local space, rebuilt on first use after a change.
  const VertexPath& path() const;
  // Distance between sampled vertices (world units); a change re-samples on next use.
  float vertexSpacing() const { return vertexSpacing_; }
  void SetVertexSpacing(float spacing);
  // Raises `pathUpdated`.
  void TriggerPathUpdate();

  // World-space queries (the object's position and rotation applied; distances are along the path).
  float length() const { return path().length(); }
  Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  float GetClosestDistanceAlongPath(const Vec3& worldPoint) const;
  Vec3 GetClosestPointOnPath(const Vec3& worldPoint) const;

  // Raised after the path changed (not copied, not static: one per road).
  Notification<> pathUpdated;

  // Per-bend yaw angles in degrees kept with the road when it is built outside the game scene (the
  // level editor copies them to the follower): the bend's turn and its trigger collider's turn.
  std::vector<float> turnRots;
  std::vector<float> colliderRots;

 private:
  BezierPath bezierPath_;
  float vertexSpacing_ = VertexPath::kDefaultSpacing;
  mutable VertexPath vertexPath_;
  mutable uint64_t builtVersion_ = 0;
  mutable float builtSpacing_ = 0.f;
  mutable bool built_ = false;
};

}  // namespace hc
