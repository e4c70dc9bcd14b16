/*
 * Trigger, collision and fixed-step callbacks all lead to Shatter(), whose flag lets just the
 * first of them spawn the effect and queue the destruction.
 */
#include "obstacles/BridgeSpike.h"

#include "core/StringConstants.h"
#include "obstacles/ObstacleMotion.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"

namespace hc {

void BridgeSpike::Awake() { ReserveEffect(smashParticle, 1); }

void BridgeSpike::Shatter() {
  if (shattered_) return;
  // The object lives on until the end of the frame, so a second contact would otherwise leave
  // another effect.
  shattered_ = true;
  SpawnEffect(smashParticle, transform().position());
  gameObject().scene().Destroy(&gameObject());
}

void BridgeSpike::OnTriggerEnter(Collider& other) {
  if (other.CompareTag(StringConstants::Ground)) Shatter();
}

void BridgeSpike::OnCollisionEnter(const Collision& collision) {
  if (const GameObject* go = collision.gameObject(); go && go->CompareTag(StringConstants::Ground)) Shatter();
}

void BridgeSpike::FixedUpdate() {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  if (rb && !rb->isKinematic() && transform().position().y <= groundHeight) Shatter();
}

}  // namespace hc
