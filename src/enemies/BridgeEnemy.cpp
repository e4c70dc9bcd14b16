/*
 * Runs one jumper from its idle stand to its single landing. Leap hands the body to physics, and
 * from then on two paths watch for the landing: FixedUpdate compares the height with groundHeight,
 * and HandleTrigger reacts to ground and soldiers. Both end in Die, where isDie lets only the
 * first one count.
 */
#include "enemies/BridgeEnemy.h"

#include "army/CharacterController.h"
#include "core/StringConstants.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyTally.h"
#include "enemies/SetPieceStats.h"
#include "platform/Collider.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

namespace SC = StringConstants;

// Poses that replace each other; "isSuicide" is the leap.
constexpr const char* kStates[] = {SC::isRun, SC::isIdle, "isSuicide", SC::isDie};

}  // namespace

// Looks up only the references that are still empty, so ones assigned beforehand are kept.
void BridgeEnemy::Awake() {
  if (!enemyRB) enemyRB = GetComponent<Rigidbody>();
  if (!enemyCollider) enemyCollider = GetComponent<Collider>();
  if (!enemyAC) enemyAC = GetComponent<Animator>();
  if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<MeshRenderer>();
  if (MeshRenderer* r = skinnedMeshRenderer.Get()) r->SetColor("_Color", EnemyLinks::Get().enemyColor());
}

void BridgeEnemy::OnEnable() {
  if (Animator* a = enemyAC.Get()) {
    a->SetBool(SC::isRun, false);
    a->SetBool(SC::isIdle, true);
  }
}

void BridgeEnemy::Leap(const Vec3& velocity) {
  // A second call in mid-air would replace the velocity, so a jumper leaps once.
  if (isDie || isMoving) return;
  isMoving = true;
  if (Rigidbody* rb = enemyRB.Get()) {
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    rb->SetFreezeRotation(true);
    rb->SetVelocity(velocity);
  }
  SetAnimTrigger("isSuicide");
}

void BridgeEnemy::FixedUpdate() {
  if (!isMoving || isDie) return;
  const Rigidbody* rb = enemyRB.Get();
  // Only a falling body can land. A jumper that takes off from groundHeight itself would otherwise
  // die on its first physics step.
  if (rb && rb->velocity().y < 0.f && transform().position().y <= groundHeight) Die();
}

void BridgeEnemy::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void BridgeEnemy::HandleTrigger(GameObject& other) {
  if (isDie) return;
  if (other.CompareTag(SC::Ground)) {
    Die();
  } else if (other.CompareTag(SC::Player)) {
    CharacterController* soldier = other.GetComponentInParent<CharacterController>();
    // A soldier who is already dead doesn't stop the jumper: it flies on and can still hit
    // another.
    if (!soldier || soldier->isDie) return;
    soldier->Die();
    ++SetPieceStats::Get().soldiersHitByJumpers;
    Die(EnemyDeathCause::Contact);
  }
}

void BridgeEnemy::Die(EnemyDeathCause cause) {
  if (isDie) return;
  // Set before the counting, because the height test and a trigger can both report the same
  // landing.
  isDie = true;
  EnemyTally::Get().CountDeath(cause);
  isMoving = false;
  if (Rigidbody* rb = enemyRB.Get()) {
    rb->SetKinematic(true);
    rb->SetVelocity(Vec3(0.f));
  }
  Vec3 p = transform().position();
  p.y = groundHeight + kDeadHeight;
  transform().SetPosition(p);
  if (Collider* c = enemyCollider.Get()) c->SetEnabled(false);
  if (MeshRenderer* r = skinnedMeshRenderer.Get()) r->SetColor("_Color", deathColor);
  SetAnimTrigger(SC::isDie);
  EnemyLinks& links = EnemyLinks::Get();
  if (!links.isMediumLowQuality()) links.lightHaptic();
  ++SetPieceStats::Get().jumpersLanded;
  gameObject().scene().Destroy(&gameObject(), kRemoveSeconds);
}

void BridgeEnemy::SetAnimTrigger(const std::string& animKey) {
  Animator* a = enemyAC.Get();
  if (!a) return;
  // The comparison is by text, and a key outside kStates clears all four poses.
  for (const char* s : kStates) a->SetBool(s, s == animKey);
}

}  // namespace hc
