#pragma once
// One missile of an aircraft: it flies again and again from its launch point to a spot ahead of the
// crowd (forward by the shooting distance, sideways by an offset drawn once for a double strike),
// bursts there and starts over at once, until the aircraft turns for home. Every enemy the
// missile's body touches during its flights dies through the enemy's own death path, counted as an
// air strike.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace hc {

class CapsuleCollider;
class Collider;

class Missile : public Component {
 public:
  float duration = 1.f;    // seconds of one flight (the controller's shooting frequency)
  float startDelay = 0.f;  // authored per launch point
  Vec3 startPos{0.f};
  TweenHandle anim;
  Ref<CapsuleCollider> missileCollider;
  float shootDistance = 12.f;
  float shootHorizontalDistance = 0.f;
  float horizontalRandomizeValue = 3.f;
  float radius = 0.5f;  // the hit radius (the controller's missile radius)

  // Before the first frame: the distance ahead and, for a double strike, the sideways offset.
  void SetMissile(bool isDouble);
  // The aircraft turns for home: no more flights.
  void StopMissile();

  int flights() const { return flights_; }
  int kills() const { return kills_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Launch();
  void Landed();
  void HitAround(const Vec3& at);
  void Hit(GameObject& other);
  Routine FirstLaunch();

  bool stopped_ = false;
  bool flying_ = false;
  int flights_ = 0;
  int kills_ = 0;
};

}  // namespace hc
