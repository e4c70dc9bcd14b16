/*
 * Holds a body's motion state and passes changes on to the physics system. OnEnable registers the
 * body, OnDisable unregisters it and the destructor releases it. Settings such as mass and
 * constraints are announced through Changed, while velocities are only stored here. Calls into
 * physics first check that the engine exists, so a body can outlive it.
 */
#include "platform/Rigidbody.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace hc {

Rigidbody::~Rigidbody() {
  if (body_ && Engine::Exists()) Engine::Get().physics().ReleaseBody(*this);
}

void Rigidbody::OnEnable() {
  if (Engine::Exists()) Engine::Get().physics().RegisterBody(*this);
}

void Rigidbody::OnDisable() {
  if (body_ && Engine::Exists()) Engine::Get().physics().UnregisterBody(*this);
}

void Rigidbody::Changed() {
  if (body_ && Engine::Exists()) Engine::Get().physics().BodyChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Drops acceleration gathered before the switch, so it cannot act after a later switch back.
  pendingAccel_ = pendingAngularAccel_ = Vec3(0.f);
  Changed();
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (IsSane(v)) velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (IsSane(w)) angularVelocity_ = w;
}

void Rigidbody::SetMass(float mass) {
  // Written as !(mass > 0) so that NaN is refused too. AddForce and AddTorque divide by the mass,
  // so it must stay positive.
  if (!(mass > 0) || !std::isfinite(mass)) return;
  mass_ = mass;
  Changed();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  constraints_ = constraints & kFreezeAll;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Only the rotation bits change; any position constraints are kept.
  SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~uint32_t(kFreezeRotation)));
}

void Rigidbody::SetContinuousCollision(bool on) {
  continuous_ = on;
  Changed();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_ || !IsSane(force)) return;
  // Force and Acceleration gather in pendingAccel_, while Impulse and VelocityChange alter the
  // velocity at once. With mass 2, a force of 10 adds 5 to the pending acceleration, and an
  // impulse of 10 adds 5 to the velocity.
  switch (mode) {
    case ForceMode::Force:
      pendingAccel_ += force / mass_;
      break;
    case ForceMode::Acceleration:
      pendingAccel_ += force;
      break;
    case ForceMode::Impulse:
      velocity_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_ || !IsSane(torque)) return;
  // Unit inertia: a torque acts like an angular acceleration scaled by mass.
  switch (mode) {
    case ForceMode::Force:
      pendingAngularAccel_ += torque / mass_;
      break;
    case ForceMode::Acceleration:
      pendingAngularAccel_ += torque;
      break;
    case ForceMode::Impulse:
      angularVelocity_ += torque / mass_;
      break;
    case ForceMode::VelocityChange:
      angularVelocity_ += torque;
      break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!IsSane(position)) return;
  // A second call before the move is applied replaces the first target.
  movePosition_ = position;
  hasMovePosition_ = true;
  if (body_ && Engine::Exists()) Engine::Get().physics().BodyMoveQueued(*this);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  moveRotation_ = glm::normalize(rotation);
  hasMoveRotation_ = true;
  if (body_ && Engine::Exists()) Engine::Get().physics().BodyMoveQueued(*this);
}

}  // namespace hc
