#pragma once
// A walker on the navigation mesh: it follows a path to its destination at its speed and keeps
// apart from the agents around it (local avoidance), and writes its position (and, with
// updateRotation, its facing) into its transform after the frame's Update pass.
//
// - The agent goes onto the mesh when it is enabled (or its object activated) and leaves it when
//   disabled. An agent that finds no mesh near its position stays where it is, reads
//   !isOnNavMesh(), writes one log line naming its object, and tries again once it is moved (by
//   its transform or Warp), re-enabled, or the mesh is baked again.
// - Moving its transform from outside (physics, tweens, game code) moves the agent with it, held
//   on the mesh; a jump of more than 5 m re-places it as Warp does.
// - Inside a NavMeshAgentGroup (an ancestor object carrying one) the agent walks on the group's
//   own flat plane in the group's local frame: the group object can move, turn and be squeezed
//   while the agents only simulate their motion relative to it. Distances, speeds and radii are
//   then in the group's local units (the same as metres for an unscaled group). Destinations are
//   given in world space and kept in the group's frame, so they travel with the group.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Navigation.h"

namespace hc {

namespace nav {
class Crowd;
}

enum class ObstacleAvoidanceType {
  None,  // no avoidance: the agent neither dodges nor is pushed by others (others still avoid it)
  LowQuality,
  MedQuality,
  GoodQuality,
  HighQuality,
};

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // --- Shape and limits (take effect at once) ---
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  float speed() const { return speed_; }  // top speed, units per second
  void SetSpeed(float speed);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float angularSpeed() const { return angularSpeed_; }  // degrees per second (updateRotation)
  void SetAngularSpeed(float degreesPerSecond);
  // The agent stops once the path left is this short (0: it goes all the way).
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  // Turn the transform towards the direction of walking (off for soldiers, who face the crowd's way).
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }
  // Local avoidance: None switches it off; the qualities trade cost for smoother dodging.
  ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidanceType_; }
  void SetObstacleAvoidanceType(ObstacleAvoidanceType type);
  bool avoidanceEnabled() const { return avoidanceType_ != ObstacleAvoidanceType::None; }

  // --- Movement ---
  // Walks to the mesh point nearest to `target` (within 5 m). False, and nothing changes, when the
  // agent is not on a mesh, the target is not finite or no mesh lies near it.
  bool SetDestination(const Vec3& target);
  // The destination in world space (in a group: where the group carries it now).
  Vec3 destination() const;
  // A stopped agent keeps its path but does not walk it (avoidance still nudges it).
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  // Forgets the destination; the agent slows to a halt.
  void ResetPath();
  // Moves the agent and its transform to the mesh point nearest to `position`, keeping its
  // destination. False (the agent left where it was) when the agent is disabled or the point is
  // not finite; when no mesh is near the point the transform moves there and the agent is off the
  // mesh.
  bool Warp(const Vec3& position);

  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  // Along the path to the destination; 0 without a destination; infinity when it cannot be told
  // (off the mesh).
  float remainingDistance() const;
  // The agent's own walking velocity in world axes (a group's motion is not included).
  Vec3 velocity() const;
  // The velocity the agent would walk at before avoidance.
  Vec3 desiredVelocity() const;
  bool isOnNavMesh() const { return crowd_ != nullptr; }
  // The group whose plane the agent walks on, or null on the world mesh.
  NavMeshAgentGroup* group() const { return group_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  friend struct NavigationWorld::Impl;
  friend class nav::Crowd;
  static NavigationWorld::Impl* World();

  float radius_ = 0.5f;
  float height_ = 2.f;
  float speed_ = 3.5f;
  float acceleration_ = 8.f;
  float angularSpeed_ = 120.f;
  float stoppingDistance_ = 0.f;
  bool updateRotation_ = true;
  ObstacleAvoidanceType avoidanceType_ = ObstacleAvoidanceType::MedQuality;

  // Movement request, in the frame of the agent's crowd (world, or the group's local frame).
  bool hasDestination_ = false;
  bool stopped_ = false;
  bool halted_ = false;  // within the stopping distance: the crowd holds it still
  Vec3 destinationLocal_{0.f};
  Vec3 askedLocal_{0.f};                           // the point last asked for, before it was put on the mesh
  NavMeshAgentGroup* destinationGroup_ = nullptr;  // frame the destination was given in

  // Crowd membership (kept by NavigationWorld).
  nav::Crowd* crowd_ = nullptr;
  int slot_ = -1;
  NavMeshAgentGroup* group_ = nullptr;
  const Transform* cachedParent_ = nullptr;
  uint32_t groupsVersion_ = 0;
  bool registered_ = false;
  size_t registryIndex_ = 0;
  bool offMesh_ = false;        // placement failed; retried when moved or after a bake
  bool offMeshLogged_ = false;  // the log line for this stay off the mesh was written
  Vec3 lastTried_{0.f};         // world position of the failed placement
  uint32_t meshGeneration_ = 0;
  bool idleFlags_ = false;  // crowd flags currently set for an idle agent
  float queryRange_ = 0.f;  // neighbour search range in use (0: the full range)
  Vec3 lastWritten_{0.f};   // position last written, in the crowd's frame
  Vec3 preStep_{0.f};       // crowd position before the crowd step
};

}  // namespace hc
