#pragma once
// A rigid body. Kinematic bodies follow their transform (moved by the game, tweens, parents or
// MovePosition) and never react to forces. Dynamic bodies integrate velocity, gravity, forces and
// drag every physics step and write their pose back to the transform; a dynamic body with solid
// colliders (its own and its children's, as one compound shape) collides with other solids.
// Colliders of the body's object and its children report contacts through the body.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

namespace physics {
struct BodyState;
class WorldImpl;
}  // namespace physics

enum class ForceMode {
  Force,           // mass-scaled, spread over the step (units: mass * distance / time^2)
  Impulse,         // mass-scaled, applied at once
  VelocityChange,  // applied at once, ignoring mass
  Acceleration,    // spread over the step, ignoring mass
};

// Freeze flags (world axes), combinable.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {  // final: the physics world finds bodies by their exact type
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }

  // World-space linear velocity (units per second) and angular velocity (radians per second).
  const Vec3& velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v);
  const Vec3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vec3& w);

  float mass() const { return mass_; }
  void SetMass(float mass);  // values at or below zero (or not finite) are ignored
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag >= 0 ? drag : 0.f; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag >= 0 ? drag : 0.f; }

  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);

  // Continuous collision detection against solids for fast dynamic bodies.
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);

  // Forces act on dynamic bodies only; a kinematic body ignores them.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Moves the body to a world position / rotation at the next physics step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class physics::WorldImpl;
  void Changed();

  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool continuous_ = false;
  Vec3 velocity_{0.f};
  Vec3 angularVelocity_{0.f};
  Vec3 pendingAccel_{0.f};         // linear acceleration to spread over the next step
  Vec3 pendingAngularAccel_{0.f};  // angular acceleration to spread over the next step
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  uint32_t constraints_ = kConstraintsNone;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0.f};
  Quat moveRotation_{1, 0, 0, 0};
  physics::BodyState* body_ = nullptr;
};

}  // namespace hc
