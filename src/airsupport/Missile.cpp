/*
 * Flies one missile from its aircraft to a point near the crowd, over and over, killing the
 * enemies it touches. SetMissile() fixes the aim, Start() takes radius and flight time from the
 * controller, and then Launch() and Landed() call each other in turn. The cycle ends when
 * StopMissile() is called, the object is disabled, or Launch() finds no crowd.
 */
#include "airsupport/Missile.h"

#include <cmath>
#include <vector>

#include "airsupport/AirSupportController.h"
#include "army/CharacterParent.h"
#include "core/DeviceQualityManager.h"
#include "core/StringConstants.h"
#include "enemies/Enemy.h"
#include "platform/CapsuleCollider.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/render/TrailRenderer.h"
#include "services/OrvoGamesManager.h"

namespace hc {

// The sideways offset is drawn once, so a missile of a double strike keeps its own lane for all
// its flights; a single strike flies straight ahead.
void Missile::SetMissile(bool isDouble) {
  const AirSupportController* c = AirSupportController::Instance.Get();
  shootDistance = c ? c->airSupportRemotes.airSupportShootingDistance : 12.f;
  shootHorizontalDistance = isDouble ? Random::Range(-horizontalRandomizeValue, horizontalRandomizeValue) : 0.f;
}

void Missile::Start() {
  // Kept in local space, so every flight starts at the launch point wherever the aircraft has
  // moved.
  startPos = transform().localPosition();
  if (const AirSupportController* c = AirSupportController::Instance.Get()) {
    radius = c->currentMissileRadius;
    // Despite its name the frequency is used as seconds per flight: 2 means slower fire, not
    // faster.
    duration = c->currentShootingFrequency;
  }
  // Never a flight that takes no time (it would start over in the same frame, for ever), never a
  // missile that cannot touch anything.
  if (!std::isfinite(duration) || duration < 0.1f) duration = 0.1f;
  if (!std::isfinite(radius) || radius <= 0.f) radius = 0.5f;
  if (!missileCollider) missileCollider = GetComponent<CapsuleCollider>();
  if (CapsuleCollider* body = missileCollider.Get()) body->SetRadius(radius);
  StartRoutine(FirstLaunch());
}

Routine Missile::FirstLaunch() {
  if (startDelay > 0.f) co_await Wait(startDelay);
  Launch();
}

// Aims at where the crowd is now; the target does not follow it during the flight. With a distance
// of 12 and a crowd at z 100 facing along z, the missile lands at z 112.
void Missile::Launch() {
  if (stopped_) return;
  const CharacterParent* crowd = CharacterParent::instance.Get();
  if (!crowd) return;
  transform().SetLocalPosition(startPos);
  // Otherwise the trail would draw a streak from the last landing point back to the aircraft.
  if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
  // The directions come from the crowd's parent when it has one, so the crowd object's own
  // rotation doesn't turn the aim.
  const Transform& frame = crowd->transform().parent() ? *crowd->transform().parent() : crowd->transform();
  Vec3 target =
      crowd->transform().position() + frame.forward() * shootDistance + frame.right() * shootHorizontalDistance;
  target.y = crowd->transform().position().y;
  const Vec3 from = transform().position();
  // Skipped when the target is practically at the missile, where normalizing would divide by zero.
  if (glm::length(target - from) > 1e-3f) transform().SetRotation(LookRotation(glm::normalize(target - from)));
  flying_ = true;
  anim = Tween::Move(transform(), target, duration).SetEase(Ease::InQuad).OnComplete([this] { Landed(); });
}

// Hits once more at the landing point, shows the burst, then launches again at once. The position
// is read first, because Launch() moves the missile back to its aircraft.
void Missile::Landed() {
  flying_ = false;
  ++flights_;
  const Vec3 at = transform().position();
  HitAround(at);
  const AirSupportController* c = AirSupportController::Instance.Get();
  const std::string& burst = c ? c->airSupportElements.explosionParticle : AirSupportData::Default().explosionParticle;
  if (Templates::Has(burst)) {
    if (GameObject* fx = gameObject().scene().Instantiate(burst, at, Quat(1, 0, 0, 0)))
      gameObject().scene().Destroy(fx, 1.5f);
  }
  if (!DeviceQualityManager::IsLowQuality)
    if (OrvoGamesManager* haptics = OrvoGamesManager::instance.Get())
      haptics->VibrationType(OrvoGames::VibrateTypes::Medium);
  Launch();
}

void Missile::Update() {
  if (flying_) HitAround(transform().position());
}

void Missile::HitAround(const Vec3& at) {
  // One buffer shared by all missiles to save allocations; its contents are valid only until the
  // next call.
  static std::vector<Collider*> touching;
  Physics::OverlapSphere(at, radius, LayerMask::Everything(), touching, true);
  // Dying changes the scene's colliders: take the objects first.
  std::vector<GameObject*> hit;
  for (Collider* c : touching)
    if (c) hit.push_back(&c->gameObject());
  for (GameObject* go : hit) Hit(*go);
}

void Missile::OnTriggerEnter(Collider& other) { Hit(other.gameObject()); }

void Missile::Hit(GameObject& other) {
  Enemy* enemy = other.GetComponent<Enemy>();
  if (!enemy) enemy = other.GetComponentInParent<Enemy>();
  // An enemy with several colliders, or one touched by sweep and trigger alike, gets here more
  // than once; isDie stops it from being killed and counted twice.
  if (!enemy || enemy->isDie || !enemy->gameObject().CompareTag(StringConstants::Enemy)) return;
  enemy->Die(false, EnemyDeathCause::AirStrike);
  // Tested again after the call, so a kill counts only if the enemy really died.
  if (enemy->isDie) ++kills_;
}

void Missile::StopMissile() {
  // Set before anything else, so a launch still waiting in FirstLaunch() would return without
  // flying.
  stopped_ = true;
  flying_ = false;
  anim.Kill();
  gameObject().SetActive(false);
}

// Also covers an object switched off by something other than StopMissile(): the tween must not
// finish and call Landed(), which would launch again.
void Missile::OnDisable() {
  flying_ = false;
  anim.Kill();
}

}  // namespace hc
