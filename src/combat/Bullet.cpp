/*
 * Carries a shot from activation to its return to the pool. OnEnable clears the last flight's
 * state and starts the impulse or timer the type needs; Update then sets the velocity, follows a
 * target or flies an axe home, while SpawnExplosion decides what a hit does. Flights end in
 * HandBack, whose isPooled flag turns later hits, timers and updates into no-ops until the next
 * OnEnable. Update sleeps once a flight needs no more steering, so code that changes the flight
 * must call WakeUpdates.
 */
#include "combat/Bullet.h"

#include <limits>
#include <vector>

#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "combat/BulletKinds.h"
#include "combat/CombatLinks.h"
#include "combat/CombatTemplates.h"
#include "combat/ExplosionPooler.h"
#include "combat/LavaGround.h"
#include "combat/PoolController.h"
#include "combat/WeaponFormulas.h"
#include "core/StringConstants.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/render/TrailRenderer.h"

namespace hc {
namespace {

// An explosion effect stands with its up axis pointing to world back (-Z).
const Quat kEffectRotation = LookRotation(kUp, -kForward);

Vec3 CrowdForward() {
  if (const CharacterParent* crowd = CharacterParent::instance.Get()) return crowd->transform().forward();
  return kForward;
}

}  // namespace

bool Bullet::Shape(GameObject& go, int type) { return ShapeBullet(go, type, spriteLook); }

void Bullet::Awake() {
  // Fills only what is still unset: ShapeBullet picks the capsule for type 9 and the sphere
  // otherwise, a choice a plain Collider lookup could not make.
  if (!bulletRB) bulletRB = GetComponent<Rigidbody>();
  if (!bulletCollider) bulletCollider = GetComponent<Collider>();
  if (!bulletTrail) bulletTrail = GetComponent<TrailRenderer>();
  trailRenderer = bulletTrail;
}

void Bullet::SetVelocity(const Vec3& v) {
  if (Rigidbody* rb = bulletRB.Get()) rb->SetVelocity(v);
}

void Bullet::OnEnable() {
  WakeUpdates();
  isBoomerangFollow = false;
  isPooled = false;
  isComebackSystem = false;
  destroyCounter = 0;
  targetT.Reset();
  axeOwnerChar.Reset();
  poolCor.Clear();
  axeComebackCor.Clear();
  if (Collider* c = bulletCollider.Get()) c->SetEnabled(true);

  // bulletType already holds the new type here, because ActivateAs shapes the object before
  // activating it.
  const BulletKind& kind = BulletKindOf(bulletType);
  switch (kind.flight) {
    case BulletFlight::Thrown:
    case BulletFlight::Lobbed:
      // An impulse adds to the velocity the body already has, so this relies on HandBack having
      // zeroed it.
      if (Rigidbody* rb = bulletRB.Get())
        rb->AddForce(CrowdForward() * kind.impulseForward + kUp * kind.impulseUp, ForceMode::Impulse);
      poolCor = StartRoutine(PoolRoutine(kind.lifetime));
      break;
    case BulletFlight::ReturningAxe:
      // No lifetime timer for the axe: its flight ends in Update, when it reaches its target or
      // finds it gone.
      axeComebackCor = StartRoutine(AxeComebackRoutine());
      break;
    default:
      poolCor = StartRoutine(PoolRoutine(kind.lifetime));
      break;
  }
}

void Bullet::ReserveRoutines(FrameReservation& frames, size_t count) {
  frames.Add(PoolRoutine(0.f), count);
  // For 100 bullets this reserves 100 lifetime frames and 100 / 8 + 1 = 13 axe frames; the + 1
  // keeps one for counts below 8.
  frames.Add(AxeComebackRoutine(), count / 8 + 1);  // one axe a soldier who carries one
}

Routine Bullet::PoolRoutine(float seconds) {
  co_await Wait(seconds);
  if (!isPooled) HandBack();
}

Routine Bullet::AxeComebackRoutine() {
  co_await Wait(kAxeOutwardSeconds);
  StartReturn();
}

void Bullet::StartReturn() {
  // On the way back Update moves the transform itself, so leftover body velocity would pull the
  // axe off its path. The wake is needed because an outbound axe sleeps after its first update.
  SetVelocity(Vec3(0.f));
  isComebackSystem = true;
  WakeUpdates();
}

void Bullet::ComebackSystem(Transform& _targetT, CharacterController& _axeOwnerChar) {
  // Must come after activation, since OnEnable resets both references, and before the return
  // starts, since Update hands back an axe that has no target.
  targetT = &_targetT.gameObject();
  axeOwnerChar = &_axeOwnerChar;
}

// A flying bullet reads its body handle and the handle's slot, the body's velocity and its own
// rotation (its flags share the component's first line, which the pass fetches).
void Bullet::PrefetchForUpdate() const {
  __builtin_prefetch(&bulletRB);
  Object::PrefetchSlot(bulletRB.Slot());
  if (const Rigidbody* rb = bulletRB.Raw()) __builtin_prefetch(&rb->velocity());
  transform().PrefetchPose();
}

// A shot that neither homes nor comes back keeps the heading and speed its first update gave it
// (nothing else turns it or changes its speed in flight), so from then on it sleeps out of the
// update pass until it is fired again, turns back or starts following a target.
void Bullet::Update() {
  if (isPooled) {
    SleepUpdates();
    return;
  }
  Transform& t = transform();

  if (isComebackSystem) {
    GameObject* target = targetT.Get();
    if (!target) {
      isComebackSystem = false;
      HandBack();
      return;
    }
    const Vec3 goal = target->transform().position();
    const float dt = Engine::Get().time().deltaTime();
    // The step is speed times frame time, 33 x 0.02 = 0.66 units, and MoveTowards stops at the
    // goal instead of overshooting. The catch test runs after the move, within about 0.07 units
    // (the root of 0.005), so an axe that arrives is caught in the same frame.
    const Vec3 p = MoveTowards(t.position(), goal, kAxeReturnSpeed * dt);
    t.SetPosition(p);
    const Vec3 d = goal - p;
    if (glm::dot(d, d) <= kAxeCatchDistanceSq) {
      isComebackSystem = false;
      if (CharacterController* owner = axeOwnerChar.Get()) owner->AxeThrowableSystem();
      HandBack();
    }
    return;
  }

  if (isBoomerangFollow) {
    GameObject* target = targetT.Get();
    if (!target || CombatLinks::Get().enemyState(*target) != TargetState::Alive) {
      isBoomerangFollow = false;
      HandBack();
      return;
    }
    Vec3 aim = target->transform().position();
    // Aiming at the bullet's own height keeps the turn level. The comparison below skips LookAt
    // when the target is at the same spot, where there is no direction to face.
    aim.y = t.position().y;
    if (aim != t.position()) t.LookAt(aim);
  }

  const BulletKind& kind = BulletKindOf(bulletType);
  // Thrown and lobbed shots are left to their impulse and gravity; setting a velocity here would
  // overwrite the arc, and their table speed is 0.
  if (kind.flight != BulletFlight::Thrown && kind.flight != BulletFlight::Lobbed)
    if (Rigidbody* rb = bulletRB.Get()) {
      const Vec3 f = t.forward();
      rb->SetVelocity(Vec3(f.x * kind.speed, rb->velocity().y, f.z * kind.speed));
    }
  if (!isBoomerangFollow) SleepUpdates();
}

void Bullet::OnTriggerEnter(Collider& other) {
  if (bulletType != 4 && bulletType != 7) return;
  // Passes the bullet itself as the object hit, as there is no enemy; types 4 and 7 never use that
  // argument.
  if (other.CompareTag(StringConstants::Ground)) SpawnExplosion(gameObject());
}

GameObject* Bullet::FindNextTarget(const GameObject& other) const {
  // Shared by all bullets to avoid an allocation per search, so the search must not be nested or
  // run on several threads. It is cleared before returning so no collider pointers linger.
  static std::vector<Collider*> found;
  const int enemyLayer = Layers::NameToLayer(StringConstants::Enemy);
  // Before the game has named its layers, enemies are told by their tag.
  const LayerMask mask = enemyLayer >= 0 ? LayerMask::Of(enemyLayer) : LayerMask::Everything();
  const Vec3 here = transform().position();
  Physics::OverlapSphere(here, kBoomerangRange, mask, found, true);
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Collider* c : found) {
    GameObject& go = c->gameObject();
    // The enemy just hit is still in range, so it and its child objects are skipped or the
    // boomerang would turn straight back to it.
    if (&go == &other || go.transform().IsChildOf(other.transform())) continue;
    if (enemyLayer < 0 && !go.CompareTag(StringConstants::Enemy)) continue;
    const Vec3 d = go.transform().position() - here;
    // Squared distances order the same as real ones: offsets of 3 and 4 give 25, which beats 36
    // without a root.
    const float distance = glm::dot(d, d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &go;
    }
  }
  found.clear();
  return best;
}

void Bullet::SpawnExplosion(GameObject& other) {
  if (isPooled) return;
  switch (bulletType) {
    case 0:
    case 1:
    case 3:
      break;
    case 9:
      // Hits one to three leave the count at 3 or less and return early with the lifetime timer
      // still running; the fourth makes it 4 and falls through to the hand-back.
      if (++destroyCounter <= kPassThroughHits) return;
      break;
    case 10:
      // Hits on the way back are counted too, but isComebackSystem keeps them from restarting the
      // return. The outward timer is stopped because it would otherwise call StartReturn a second
      // time.
      if (++destroyCounter >= kAxeTurnBackHit && !isComebackSystem) {
        StartReturn();
        if (axeComebackCor.IsSet()) StopRoutine(axeComebackCor);
      }
      ShowEffect();
      break;
    case 12:
      ShowEffect();
      if (++destroyCounter <= kBoomerangRetargets) {
        if (GameObject* next = FindNextTarget(other)) {
          targetT = next;
          isBoomerangFollow = true;
          WakeUpdates();
          // The lifetime timer is not stopped here, so the 1.5 s cover the whole flight, including
          // the turns to new targets.
          return;
        }
        isBoomerangFollow = false;
      }
      break;
    default:
      ShowEffect();
      break;
  }
  if (bulletType == 4 || bulletType == 7) SpawnLavaGround();
  if (poolCor.IsSet()) StopRoutine(poolCor);
  // The axe stays out after a hit; Update hands it back later.
  if (bulletType != 10) HandBack();
}

void Bullet::ShowEffect() {
  PoolController* pool = PoolController::instance.Get();
  if (!pool) return;
  GameObject* effect = pool->GetBulletExplosion(bulletType);
  if (!effect) return;
  // Uses the bullet's current position, so the effect has to be placed before HandBack gives the
  // bullet away.
  effect->transform().SetPositionAndRotation(transform().position(), kEffectRotation);
  effect->SetActive(true);
  ExplosionPooler* pooler = effect->GetComponent<ExplosionPooler>();
  if (!pooler) pooler = effect->AddComponent<ExplosionPooler>();
  pooler->bulletType = bulletType;
}

void Bullet::SpawnLavaGround() {
  const Vec3 p = transform().position();
  // Keeps the hit's x and z but fixes the height: a hit at (2, 1.4, 30) burns at (2, 0.2, 30).
  const Vec3 at(p.x, kPatchHeight, p.z);
  if (PoolController* pool = PoolController::instance.Get()) {
    pool->GetLavaGround(lavaGroundPrefab.str(), at);
    return;
  }
  Scene& scene = gameObject().scene();
  // Without a pool keeper the patch destroys itself when it has burnt out.
  if (GameObject* patch = scene.Instantiate(lavaGroundPrefab.str(), at, Quat(1, 0, 0, 0)))
    if (!patch->GetComponent<LavaGround>()) scene.Destroy(patch, kPatchBurnSeconds + kPatchShrinkSeconds);
}

void Bullet::HandBack() {
  // Set before the object is given to the pool, so a hit or timer that still reaches this bullet
  // finds it already returned.
  isPooled = true;
  if (Rigidbody* rb = bulletRB.Get()) {
    rb->SetVelocity(Vec3(0.f));
    rb->SetAngularVelocity(Vec3(0.f));
  }
  if (PoolController* pool = PoolController::instance.Get())
    pool->AddBulletPool(gameObject());
  else
    gameObject().SetActive(false);
  if (TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
}

float Bullet::GetDamage() const { return WeaponFormulas::BulletDamage(bulletType); }

float Bullet::DamageOf(const GameObject& hitter) {
  if (const Bullet* b = hitter.GetComponent<Bullet>()) return b->GetDamage();
  return 1.f;
}

float Bullet::Hit(GameObject& hitter, GameObject& enemy) {
  Bullet* b = hitter.GetComponent<Bullet>();
  if (!b) return 1.f;
  // Checked before the hit reaction, because SpawnExplosion may itself hand the bullet back and
  // that last hit must still deal its damage.
  if (b->isPooled) return 0.f;
  b->SpawnExplosion(enemy);
  return b->GetDamage();
}

}  // namespace hc
