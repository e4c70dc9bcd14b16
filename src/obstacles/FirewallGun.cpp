/*
 * Launches bullets from the muzzle, on request or periodically while isFireOn is set.
 */
#include "obstacles/FirewallGun.h"

#include "obstacles/ObstacleLinks.h"
#include "platform/Engine.h"
#include "platform/Rigidbody.h"

namespace hc {

void FirewallGun::Fire() {
  ++shots_;
  GameObject* bullet = ObstacleLinks::Get().getBullet(kBulletType);
  if (!bullet) return;
  const GameObject* muzzle = fireTransform.Get();
  // Without a muzzle object, the gun's own transform gives position and direction.
  const Transform& from = muzzle ? muzzle->transform() : transform();
  bullet->transform().SetPositionAndRotation(from.position(), from.rotation());
  if (Rigidbody* rb = bullet->GetComponent<Rigidbody>()) rb->AddForce(from.forward() * (projectileSpeed * kForceScale));
}

void FirewallGun::Update() {
  if (!isFireOn) return;
  fireTimer += Engine::Get().time().deltaTime();
  if (fireTimer > firePeriod) {
    Fire();
    // The overshoot is dropped: with a period of 1 s and 0.3 s frames, shots come 1.2 s apart.
    fireTimer = 0.f;
  }
}

}  // namespace hc
