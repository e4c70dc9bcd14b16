#pragma once
// One gun of a fire wall. Fire() takes a bullet of type 2 from the bullet pool, puts it at the muzzle
// (fireTransform) and pushes it along the muzzle's forward with projectileSpeed x 500; the bullet then
// flies as a type 2 bullet. While isFireOn is set the gun also fires by itself every firePeriod
// seconds.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class FirewallGun : public Component {
 public:
  bool isFireOn = false;
  float firePeriod = 0.5f;  // seconds
  float projectileSpeed = 1.f;
  Ref<GameObject> fireTransform;
  float fireTimer = 0.f;

  static constexpr int kBulletType = 2;
  static constexpr float kForceScale = 500.f;

  void Fire();
  int shotsFired() const { return shots_; }

 protected:
  void Update() override;

 private:
  int shots_ = 0;
};

}  // namespace hc
