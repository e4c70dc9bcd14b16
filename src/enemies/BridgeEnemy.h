#pragma once
// One jumper of an enemy bridge (EnemyBridgeSystem). It stands idle on the bridge until the bridge
// sends it leaping at the army, and dies on landing: on a soldier (the soldier dies with it) or on
// the ground. The road carries no collider, so reaching the height of the bridge's feet counts as
// touching the ground; an object tagged "Ground" does too.
//
// Death: kinematic, down at height 0.15, collider off, the death colour, "isDie", a light haptic
// pulse unless the device is in medium-low or low quality, and the jumper is destroyed 1.5 s later.
// Jumpers are not in any spawner's lists: the level never waits for them. The run's tally counts
// each placed jumper as released and its landing under its cause.

#include <string>

#include "enemies/EnemyTally.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Animator;
class Collider;
class MeshRenderer;
class Rigidbody;

class BridgeEnemy : public Component {
 public:
  Ref<Rigidbody> enemyRB;
  Ref<Collider> enemyCollider;
  Color deathColor = Color::FromBytes(60, 60, 60);
  Ref<MeshRenderer> skinnedMeshRenderer;
  Ref<Animator> enemyAC;
  bool isMoving = false;  // leaping
  bool isDie = false;
  // World height of the ground under the bridge (the bridge sets it when it places the jumper).
  float groundHeight = 0.f;

  static constexpr float kDeadHeight = 0.15f;
  static constexpr float kRemoveSeconds = 1.5f;

  // Sends the jumper off: gravity on, rotation frozen, the given velocity, the "isSuicide" pose.
  void Leap(const Vec3& velocity);
  void SetAnimTrigger(const std::string& animKey);
  // Reaction to an object the jumper's trigger touched (the trigger hook calls this).
  void HandleTrigger(GameObject& other);
  // The landing death (once): on a soldier it counts as a contact kill, on the road as "other".
  void Die(EnemyDeathCause cause = EnemyDeathCause::Other);

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hc
