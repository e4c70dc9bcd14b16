/*
 * Keeps an agent's settings and movement request, and passes them on to the navigation world,
 * which does the placing and path work. Setters store the new value first and then, if the agent
 * is in a crowd, have the world apply it from the agent's own fields. Path and velocity queries
 * read the crowd's slot for this agent, so without a crowd they return fixed answers. Code that
 * finds crowd_ set takes it that the engine exists and uses World() unchecked.
 */
#include "platform/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/nav/WorldImpl.h"

namespace hc {
namespace {

// NaN and infinity fail here too, so a bad value leaves the old setting in place.
bool Valid(float v) { return std::isfinite(v) && v >= 0.f; }

}  // namespace

NavigationWorld::Impl* NavMeshAgent::World() {
  // Null once the engine is gone, which lets components that outlive it be disabled and destroyed
  // without touching the navigation world.
  return Engine::Exists() ? Engine::Get().navigation().impl_.get() : nullptr;
}

NavMeshAgent::~NavMeshAgent() {
  if (registered_)
    if (NavigationWorld::Impl* w = World()) w->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationWorld::Impl* w = World()) w->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavigationWorld::Impl* w = World()) w->Unregister(*this);
}

void NavMeshAgent::SetRadius(float radius) {
  if (!Valid(radius) || radius == radius_) return;
  radius_ = radius;
  if (crowd_) World()->ApplyParams(*this);
}

void NavMeshAgent::SetHeight(float height) {
  // Unlike the radius, which may be 0, a height must be positive.
  if (!Valid(height) || height <= 0.f || height == height_) return;
  height_ = height;
  if (crowd_) World()->ApplyParams(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
  if (!Valid(speed) || speed == speed_) return;
  speed_ = speed;
  if (crowd_) World()->ApplyParams(*this);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
  if (!Valid(acceleration) || acceleration == acceleration_) return;
  acceleration_ = acceleration;
  if (crowd_) World()->ApplyParams(*this);
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  // Only stored: unlike speed or radius, this does not go through ApplyParams.
  if (Valid(degreesPerSecond)) angularSpeed_ = degreesPerSecond;
}

void NavMeshAgent::SetStoppingDistance(float distance) {
  if (Valid(distance)) stoppingDistance_ = distance;
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type) {
  if (static_cast<int>(type) < 0 || type > ObstacleAvoidanceType::HighQuality) return;
  avoidanceType_ = type;
  if (crowd_) World()->ApplyParams(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  NavigationWorld::Impl* w = World();
  return w && w->SetDestination(*this, target);
}

Vec3 NavMeshAgent::destination() const {
  if (!hasDestination_) return transform().position();
  const Vec3 d = destinationLocal_;
  if (!destinationGroup_) return d;
  // Only x and z come from the stored point; y is the group's current plane height, so a later
  // SetPlaneHeight moves the destination too.
  return destinationGroup_->transform().TransformPoint(Vec3(d.x, destinationGroup_->planeHeight(), d.z));
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (crowd_) World()->Request(*this);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  // The flags are cleared before Request, which is handed the agent and not the change. stopped_
  // is kept, so a stopped agent stays stopped for its next destination.
  halted_ = false;
  destinationGroup_ = nullptr;
  if (crowd_) World()->Request(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  NavigationWorld::Impl* w = World();
  return w && w->Warp(*this, position);
}

bool NavMeshAgent::hasPath() const {
  if (!hasDestination_ || !crowd_) return false;
  // A path still being searched for counts as a path; only a failed target does not.
  return crowd_->targetState(slot_) != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::pathPending() const {
  // An agent that is stopped or held within its stopping distance reports nothing pending,
  // whatever state its crowd target is in.
  if (!hasDestination_ || !crowd_ || stopped_ || halted_) return false;
  const unsigned char s = crowd_->targetState(slot_);
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!hasDestination_ || !crowd_) return NavMeshPathStatus::PathInvalid;
  if (crowd_->targetState(slot_) == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
  return crowd_->partial(slot_) ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
  NavigationWorld::Impl* w = World();
  if (!w) return hasDestination_ ? std::numeric_limits<float>::infinity() : 0.f;
  return w->Remaining(*this);
}

Vec3 NavMeshAgent::velocity() const {
  if (!crowd_) return Vec3(0.f);
  // The crowd works in its own frame, which for a group is the group's local one, so the vector is
  // turned into world axes.
  return World()->ToWorldDirection(*this, crowd_->velocity(slot_));
}

Vec3 NavMeshAgent::desiredVelocity() const {
  if (!crowd_) return Vec3(0.f);
  return World()->ToWorldDirection(*this, crowd_->desiredVelocity(slot_));
}

}  // namespace hc
