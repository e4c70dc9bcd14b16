/*
 * Keeps a vertex path sampled from the Bézier path and answers world-space queries on it. An edit
 * raises the notification at once, but sampling waits until path() is next called. Points and
 * directions pass through the object's transform, while distances stay those of the local path.
 */
#include "platform/PathCreator.h"

#include <cmath>

namespace hc {

PathCreator::PathCreator() {
  bezierPath_.SetModifiedHook([this] { TriggerPathUpdate(); });
}

void PathCreator::SetBezierPath(BezierPath path) {
  bezierPath_ = std::move(path);  // keeps this path's hook and moves its version on
  TriggerPathUpdate();
}

const VertexPath& PathCreator::path() const {
  // built_ covers the first call, when the stored version and spacing do not yet describe a
  // sampled path.
  if (!built_ || builtVersion_ != bezierPath_.version() || builtSpacing_ != vertexSpacing_) {
    vertexPath_ = VertexPath(bezierPath_, vertexSpacing_);
    builtVersion_ = bezierPath_.version();
    builtSpacing_ = vertexSpacing_;
    built_ = true;
  }
  return vertexPath_;
}

void PathCreator::SetVertexSpacing(float spacing) {
  // NaN, infinity and anything under 0.001 keep the old spacing.
  if (!std::isfinite(spacing) || spacing < 1e-3f) return;
  vertexSpacing_ = spacing;
}

void PathCreator::TriggerPathUpdate() { pathUpdated.Raise(); }

Vec3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  return transform().TransformPoint(path().GetPointAtDistance(distance, end));
}

Vec3 PathCreator::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  return transform().TransformDirection(path().GetDirectionAtDistance(distance, end));
}

Quat PathCreator::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  // The path's local turn applies first, then the object's; normalizing removes the product's
  // rounding drift.
  return glm::normalize(transform().rotation() * path().GetRotationAtDistance(distance, end));
}

float PathCreator::GetClosestDistanceAlongPath(const Vec3& worldPoint) const {
  return path().GetClosestDistanceAlongPath(transform().InverseTransformPoint(worldPoint));
}

Vec3 PathCreator::GetClosestPointOnPath(const Vec3& worldPoint) const {
  return transform().TransformPoint(path().GetClosestPointOnPath(transform().InverseTransformPoint(worldPoint)));
}

}  // namespace hc
