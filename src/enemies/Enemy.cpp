/*
 * Drives one enemy from arming through movement and contacts to its death and reuse. Update steers
 * it by velocity while isMoving is set; HandleTrigger sorts contacts by tag and starts the
 * matching damage, turn, chase, drop or finish reaction. Longer reactions are coroutines and
 * tweens that clear isMoving when they take over the body, so Update doesn't overwrite them.
 * Deaths are tallied once, guarded by isDie, and take the enemy out of the spawner. A poolable one
 * then shrinks into the pool, and OnEnable revives it; SetDefaults must come after that, since
 * OnEnable clears the release mark.
 */
#include "enemies/Enemy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "combat/Bullet.h"
#include "combat/LavaGround.h"
#include "combat/PoolController.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/SFXMenager.h"
#include "core/StringConstants.h"
#include "enemies/EnemyLayers.h"
#include "enemies/EnemySpawner.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/NavMeshAgent.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

namespace SC = StringConstants;

// Animator states that replace each other; "isShield" (the arms) and the dash play on top.
constexpr const char* kStates[] = {SC::isRun, SC::isIdle, SC::isDie, SC::isFall};
constexpr size_t kStateCount = std::size(kStates);
const std::array<AnimParamId, kStateCount>& StateIds() {
  // Built on the first call and kept in the order of kStates, so one index serves both arrays in
  // SetAnimTrigger.
  static const std::array<AnimParamId, kStateCount> ids = AnimParamIds(kStates);
  return ids;
}

// Tweens of zero length would finish and restart every frame; keep a tiny floor.
float Seconds(float s) { return std::isfinite(s) ? std::max(s, 0.02f) : 0.02f; }

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0.f, v.z); }

CharacterParent* Crowd() { return CharacterParent::instance.Get(); }
// Bullets of this type are the fire walls' volleys.
constexpr int FirewallBulletType = 2;

// The killer the army drags behind it (a child of the crowd's frame).
bool IsBehindArmy(const GameObject& killer) {
  // The army's own killer shares its parent with the crowd. Without a crowd, or with a crowd that
  // has no parent, the answer is false and the death is put down to a level system.
  const CharacterParent* crowd = Crowd();
  const Transform* frame = crowd ? crowd->transform().parent() : nullptr;
  return frame && killer.transform().parent() == frame;
}

int CrowdSize() {
  const CharacterParent* c = Crowd();
  return c ? c->characterCount : 0;
}

}  // namespace

// Searches upward, so a contact with a collider on a child object still finds its enemy.
Enemy* Enemy::Of(GameObject& go) { return go.GetComponentInParent<Enemy>(); }

// ---- Life cycle ---------------------------------------------------------------------------------

void Enemy::Awake() {
  // Has to come first, because the body colour below is read through the links.
  EnemyLinks::Install();
  if (!enemyRB) enemyRB = GetComponent<Rigidbody>();
  if (!enemyAC) enemyAC = GetComponent<Animator>();
  if (!navMeshAgent) navMeshAgent = GetComponent<NavMeshAgent>();
  if (!collider) collider = GetComponent<Collider>();
  if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<MeshRenderer>();
  enemyColorSO = EnemyLinks::Get().enemyColor();
  lifeColor = enemyColorSO;
  Paint(lifeColor);
}

void Enemy::Start() {
  if (GameManager* gm = GameManager::Instance.Get()) gameDifficulty = gm->SetGameDifficultyFromRemote();
  gameDifficulty = EnemyRules::SafeDifficulty(gameDifficulty);
  if (Animator* a = enemyAC.Get()) a->speed = Random::Range(1.5f, 1.8f);
  TypeSettings();
}

// Called by both Start and SetDefaults, whichever comes first, and does its work only then. The
// two rolls for a boss are independent: one of level 1 ends at 1, 51, 21 or 71.
void Enemy::TypeSettings() {
  // Once per enemy object: a reused boss keeps its raised level and its shield.
  if (typeSettingsDone_) return;
  typeSettingsDone_ = true;
  if (enemyType != EnemyType::Boss) return;
  if (GameObject* head = headArmor.Get())
    if (const MeshRenderer* r = head->GetComponent<MeshRenderer>()) armorBaseColor = r->color();
  if (Random::Range(0, 100) < 60) {
    if (GameObject* s = shield.Get()) s->SetActive(true);
    isShied = true;
    enemyLevel += 50;
    SetAnimTrigger(SC::isShield);
  }
  if (Random::Range(0, 100) < 40) {
    if (GameObject* head = headArmor.Get()) head->SetActive(true);
    enemyLevel += 20;
  }
}

void Enemy::OnEnable() {
  lastCheckPos = transform().position();
  // isPooled tells a reuse from the first activation. Without this test a new enemy would be set
  // moving and running before it was armed.
  if (!isPooled) return;
  // A reused enemy: back to life where the spawner put it.
  isMoving = true;
  isDie = false;
  isPooled = false;
  releaseCounted_ = false;
  isFinishArrived = false;
  isPlayerChasing = false;
  chaseTarget = nullptr;
  if (Rigidbody* rb = enemyRB.Get()) {
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    rb->SetVelocity(Vec3(0.f));
  }
  if (Engine::Exists()) {
    NavMeshHit hit;
    // Death switched the agent off. It comes back only when a point on the navigation mesh is
    // found within 500 units, and after the body has been moved there; otherwise the enemy keeps
    // its place and runs without an agent.
    if (Engine::Get().navigation().SamplePosition(transform().position(), 500.f, hit)) {
      transform().SetPosition(hit.position);
      SetAgentEnabled(true);
      if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetRadius(0.25f);
    }
  }
  SetColliderEnabled(true);
  enemyColorSO = EnemyLinks::Get().enemyColor();
  lifeColor = enemyColorSO;
  Paint(lifeColor);
  // A re-enabled animator starts over in its run state.
  if (Animator* a = enemyAC.Get()) a->SetBool(SC::isShield, false);
  // Running goes first and the shield pose after it: isShield is not one of the exclusive states,
  // so it is added on top of the run.
  SetAnimTrigger(SC::isRun);
  if (isShied) {
    // ArmorReaction hides a broken shield but leaves isShied set, so a boss that once rolled a
    // shield gets it back in its next life.
    if (GameObject* s = shield.Get()) s->SetActive(true);
    SetAnimTrigger(SC::isShield);
  }
  if (enemyType == EnemyType::Bomber)
    if (GameObject* bomb = bombObject.Get()) bomb->SetActive(true);
  RestartStuckCheck();
}

void Enemy::Update() {
  if (!isMoving) return;
  Transform& t = transform();
  GameObject* target = isPlayerChasing ? chaseTarget.Get() : nullptr;
  if (target) {
    Vec3 aim = target->transform().position();
    // The aim is brought to the enemy's own height, so it turns without tilting and keeps its
    // speed level.
    aim.y = t.position().y;
    const Vec3 d = aim - t.position();
    // Closer than 0.0001 units there is no usable direction, and normalizing a zero vector would
    // give NaN. The enemy then keeps its heading, as it does when the chase target is gone.
    if (glm::dot(d, d) > 1e-8f) {
      t.LookAt(aim);
      SetVelocity(glm::normalize(d) * speed);
      return;
    }
  }
  SetVelocity(t.forward() * speed);
}

// ---- Arming ---------------------------------------------------------------------------------------

void Enemy::SetDefaults(int _life, float _speed, bool isAnimated, bool _isMoving) {
  // The kind settings raise a boss's level; they must be in place before its first life is set.
  TypeSettings();
  // Taken once, while the scale is still the original one. Later the body may be at 0.1 from the
  // shrink in ReturnToPool, and reading it again would make that its full size.
  if (defaultScale == Vec3(0.f)) defaultScale = transform().localScale();
  speed = std::isfinite(_speed) ? _speed : 0.f;
  isMoving = _isMoving;
  // The level multiplies the life: 3 life at level 51 makes 153. That is why the boss's rolls must
  // be settled before this line.
  maxLife = _life * enemyLevel;
  life = static_cast<float>(maxLife);
  if (isAnimated) {
    transform().SetLocalScale(Vec3(0.1f));
    Tween::Scale(transform(), defaultScale, 0.3f).SetEase(Ease::OutBack);
  }
  if (isMoving) RestartStuckCheck();
  // Arming the same life twice counts one release; OnEnable clears the mark when the enemy is
  // reused.
  if (!releaseCounted_) EnemyTally::Get().CountRelease();
  releaseCounted_ = true;
}

void Enemy::SetSpeed(float newSpeed) { speed = EnemyRules::KindSpeed(enemyType, newSpeed); }

// The argument is not used. The enemy only starts to run straight ahead, and a chase begins when
// StartChasing sets chaseTarget.
void Enemy::SetChaseTarget(Transform*) {
  isMoving = true;
  SetAnimTrigger(SC::isRun);
}

void Enemy::SetKinematicDefaults() { SetAnimTrigger(SC::isIdle); }
void Enemy::SetIdleAnim() { SetAnimTrigger(SC::isIdle); }

void Enemy::EnablePositionDebug() { RestartStuckCheck(); }

void Enemy::SetFinish() {
  // From here on the enemy can't be killed or vacuumed: Die, TruckDie, SuicideDeath and
  // SetVacuuming return on this flag.
  isFinished = true;
  StopActions();
  SetVelocity(Vec3(0.f));
  SetKinematic(true);
  SetAgentEnabled(true);
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetRadius(0.4f);
  SetAnimTrigger(SC::isIdle);
}

// ---- Damage and death -----------------------------------------------------------------------------

void Enemy::SetDamage(float damage, EnemyDeathCause cause) {
  // A NaN would pass into life, and since NaN <= 0 is false the enemy could no longer die from
  // damage.
  if (!std::isfinite(damage)) return;
  const EnemyRules::DamageResult r = EnemyRules::ApplyDamage(life, damage, gameDifficulty, CrowdSize(), enemyLevel);
  life = r.life;
  maxLife = r.maxLife;
  // Comes before the death check, so the hit that kills a boss can still break its shield.
  if (isBoss) ArmorReaction();
  if (life <= 0.f) Die(false, cause);
}

void Enemy::ArmorReaction() {
  GameObject* s = shield.Get();
  // At 35 life or less the next hit breaks the shield. The shield is inactive by the time of the
  // test below, so that same hit already flashes the head and chest armour.
  if (life <= 35.f && s && s->activeSelf()) {
    s->SetActive(false);
    // Cleared by hand, because switching to the run state resets only the exclusive states and
    // would leave the arms raised.
    if (Animator* a = enemyAC.Get()) a->SetBool(SC::isShield, false);
    SetAnimTrigger(SC::isRun);
    Spawn(brokenShield.str(), s->transform().position(), s->transform().rotation(), 2.5f);
  }
  if (s && s->activeSelf()) {
    Flash(s);
  } else {
    Flash(headArmor.Get());
    Flash(chestArmor.Get());
  }
}

void Enemy::Flash(GameObject* piece) {
  if (!piece) return;
  MeshRenderer* r = piece->GetComponent<MeshRenderer>();
  if (!r) return;
  // A blink still under way is dropped and the resting colour restored, so quick hits don't start
  // from a half-blended shade. The whole blink takes 0.1 s, half of it up and half back.
  Tween::Kill(r);
  r->SetColor(armorBaseColor);
  // The tween may outlive the armour piece, so its callbacks hold a reference that they test
  // before each use.
  Ref<MeshRenderer> ref(r);
  auto get = [ref] { return ref ? ref->color() : Colors::kWhite; };
  auto set = [ref](const Color& c) {
    if (ref) ref->SetColor(c);
  };
  Tween::Sequence()
      .SetTarget(r)
      .Append(Tween::ToColor(get, set, blinkColor, 0.05f, r))
      .Append(Tween::ToColor(get, set, armorBaseColor, 0.05f, r));
}

// The first argument is ignored. Several causes can strike in one step, such as a blast and a
// bullet; the guard lets the first one count. Collapse must run before the return to the pool
// starts, because it kills the tweens on the transform, and the shrink is one of them.
void Enemy::Die(bool, EnemyDeathCause cause) {
  if (isFinished || isDie) return;
  EnemyLinks::Get().countDeadEnemy();
  EnemyTally::Get().CountDeath(cause);
  Collapse();
  if (isPoolable) StartRoutine(ReturnToPool());
}

void Enemy::TruckDie(EnemyDeathCause cause) {
  if (isFinished || isDie) return;
  // Not in the services' counter, and it stays where it lies.
  EnemyTally::Get().CountDeath(cause);
  Collapse();
}

// The part shared by Die and TruckDie. Both count the death first, as their guards depend on
// isDie, which is set here. It is set before the spawner is told, so a call that leads back to
// this enemy finds it dead.
void Enemy::Collapse() {
  StopActions();
  isDie = true;
  StopMotion();
  Paint(deathColor);
  SetAnimTrigger(SC::isDie);
  RemoveFromSpawner();
  Haptic();
  SFXMenager::Play(SoundCue::EnemyDeath);
}

// Unlike Die, this doesn't add to the links' counter or use the pool: the body is laid at height
// 0.15 and destroyed after 1.5 s.
void Enemy::SuicideDeath() {
  if (isFinished || isDie) return;
  EnemyTally::Get().CountDeath(EnemyDeathCause::Other);
  isDie = true;
  isMoving = false;
  isPlayerChasing = false;
  isDashActive = false;
  StopMotion();
  Vec3 p = transform().position();
  p.y = 0.15f;
  transform().SetPosition(p);
  Paint(deathColor);
  SetAnimTrigger(SC::isDie);
  // It is dead: the level must not wait for it.
  RemoveFromSpawner();
  Haptic();
  SFXMenager::Play(SoundCue::EnemyDeath);
  StopRoutine(stuckCor_);
  gameObject().scene().Destroy(&gameObject(), 1.5f);
}

void Enemy::ReserveEffects(size_t count, int soldiers) {
  // Adds to what is already parked, so kinds that share an effect sum up: 10 parked and 5 more ask
  // for 15. For ninjas the larger need wins: 10 of them against 2,000 soldiers reserve 333
  // slashes, not 40.
  Scene& scene = gameObject().scene();
  const auto more = [&](const SharedText& name, size_t n) {
    if (Templates::Has(name.str()))
      scene.ReserveEffects(name.str(), static_cast<int>(scene.ParkedEffects(name.str()) + n));
  };
  if (bombObject) more(bombExplosion, count);
  if (shield) more(brokenShield, count);
  // A dash cuts through every soldier in its way, each with a slash that stays 1.5 s: the peak fight
  // shows about one for every ten soldiers (91 at 2,000, 1,038 at 10,000).
  if (enemyType == EnemyType::Ninja)
    more(blueSlash, std::max(4 * count, static_cast<size_t>(std::max(soldiers, 0)) / 6));
}

// Passes one unstarted coroutine of each sort along with the number to reserve. This relies on a
// Routine not running until it is started: VacuumPath gets an empty list here and would read its
// first element. The rarer ones get a share, so a count of 8 reserves 3 dashes and 5 vacuum paths.
void Enemy::ReserveRoutines(FrameReservation& frames, size_t count) {
  frames.Add(StuckCheck(), count);
  frames.Add(ReturnToPool(), count);
  frames.Add(LateralCorrection(), count);
  frames.Add(HoldTheFinish(), count);
  frames.Add(NinjaDash(), count / 4 + 1);
  frames.Add(VacuumPath(VacuumPoints()), count / 2 + 1);
  frames.Add(PitDrop(), count / 4 + 1);
  frames.Add(BridgeDrop(), count / 4 + 1);
}

Routine Enemy::ReturnToPool() {
  // Marks the enemy for OnEnable, which revives only those with this flag.
  isPooled = true;
  co_await Wait(kPoolDelay);
  Tween::Scale(transform(), Vec3(0.1f), kShrinkSeconds).SetEase(Ease::InBack);
  // The body fades as it shrinks away.
  Ref<MeshRenderer> body = skinnedMeshRenderer;
  // Kept because the fade takes the alpha down to 0. The colour is put back with full alpha once
  // the body is hidden.
  const Color shown = body ? body->color() : Colors::kWhite;
  TweenHandle fade;
  if (body)
    fade = Tween::Fade([body] { return body ? body->color() : Colors::kClear; },
                       [body](const Color& c) {
                         if (MeshRenderer* r = body.Get()) r->SetColor(c);
                       },
                       0.f, kShrinkSeconds, this);
  co_await Wait(kShrinkSeconds);
  if (PoolController* pool = PoolController::instance.Get()) pool->AddZombiePool(static_cast<int>(enemyType), this);
  gameObject().SetActive(false);
  // Stopped before the colour is restored, or a last fade step could make the body transparent
  // again.
  fade.Kill();
  if (MeshRenderer* r = body.Get())
    r->SetColor(Color(shown.r, shown.g, shown.b, 1.f));  // whole again for its next life
}

// ---- Contacts -------------------------------------------------------------------------------------

void Enemy::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

// The tags are tested in turn and one branch at most runs for a contact. Branches that move the
// enemy check isDie first, and most also isFinished; those that only call Die leave the check to
// it.
void Enemy::HandleTrigger(GameObject& other) {
  if (other.CompareTag(SC::Bullet)) {
    if (isDie) return;
    const float damage = Bullet::Hit(other, gameObject());
    // A bullet that already hit someone else in this step hurts no one more. Fire wall volleys are
    // the level's, not the soldiers'.
    const Bullet* bullet = other.GetComponent<Bullet>();
    // A volley from a fire wall still does its damage, but the kill is credited to the level and
    // not to the soldiers.
    const bool volley = bullet && bullet->bulletType == FirewallBulletType;
    if (damage > 0.f) {
      if (ParticleEffect* sparks = hitEffect.Get()) {
        sparks->transform().SetPosition(other.transform().position());
        sparks->Play();
      }
      SetDamage(damage, volley ? EnemyDeathCause::LevelSystem : EnemyDeathCause::Shot);
    }
  } else if (other.CompareTag(SC::EnemyObstacle)) {
    if (isDie) return;
    // A new obstacle cancels both the waiting routine and the sideways tween, so two corrections
    // never pull at the same coordinate.
    StopRoutine(reposCor_);
    reposTween.Kill();
    reposCor_ = StartRoutine(LateralCorrection());
  } else if (other.CompareTag(SC::Player)) {
    if (isDie) return;
    SoldierContact(other);
  } else if (other.CompareTag(SC::Finish)) {
    if (isDie || isFinished) return;
    WalkToFinishPoint();
  } else if (other.CompareTag(SC::EnemyFinish)) {
    if (isDie || isFinished) return;
    // Changes later contacts too: a bomber or ninja that has arrived here kills and dies like an
    // ordinary enemy, with no blast or dash.
    isFinishArrived = true;
    isPlayerChasing = false;
    isMoving = false;
    SetVelocity(Vec3(0.f));
    SetKinematic(true);
    SetAgentEnabled(false);
    // The finish can be touched more than once; a hold that is already running is left alone.
    if (!holdCor_.IsRunning()) holdCor_ = StartRoutine(HoldTheFinish());
  } else if (other.CompareTag(SC::Rotater)) {
    if (isDie || isFinished) return;
    TurnAtRotater(other);
  } else if (other.CompareTag(SC::Follower)) {
    if (isDie || isFinished) return;
    StartChasing(other);
  } else if (other.CompareTag(SC::MetallBall)) {
    // Needs no check here, since Die itself turns away the dead and the finished.
    Die(false, EnemyDeathCause::LevelSystem);
  } else if (other.CompareTag(SC::PoolSystem)) {
    if (isDie || isFinished) return;
    if (EnemyLinks::Get().dropIntoPit(other)) StartDropProcess();
  } else if (other.CompareTag(SC::BridgeTrigger)) {
    if (isDie || isFinished) return;
    StartBridgeDropSystem();
  } else if (other.CompareTag(SC::FireGround)) {
    if (isDie) return;
    // A weapon's burning patch is the soldiers' fire; a boiler's spilt lava is the level's.
    SetDamage(1.f, other.GetComponent<LavaGround>() ? EnemyDeathCause::Shot : EnemyDeathCause::LevelSystem);
  } else if (other.CompareTag(SC::Ground)) {
    // Only an enemy marked isSuicide dies on touching the ground; for the others this contact
    // means nothing.
    if (isSuicide) SuicideDeath();
  } else if (other.CompareTag(SC::EnemyKiller)) {
    // The army's own killer behind it takes the ones that ran past; any other is a level system's.
    Die(false, IsBehindArmy(other) ? EnemyDeathCause::Other : EnemyDeathCause::LevelSystem);
  }
}

void Enemy::SoldierContact(GameObject& other) {
  CharacterController* soldier = other.GetComponentInParent<CharacterController>();
  // A soldier who is already dead costs the enemy nothing, so one soldier can't take several
  // enemies with him one after another.
  if (!soldier || soldier->isDie) return;
  if (enemyType == EnemyType::Bomber && !isFinishArrived) {
    BombBlast();
    soldier->Die();
    Die(false, EnemyDeathCause::Contact);
  } else if (enemyType == EnemyType::Ninja && !isFinishArrived) {
    // The first touch only starts the dash and harms nobody. During the dash each soldier touched
    // dies while the ninja goes on; its own death comes at the end of NinjaDash.
    if (!isDashActive) {
      dashCor_ = StartRoutine(NinjaDash());
    } else {
      soldier->Die();
      Spawn(blueSlash.str(), transform().position(), transform().rotation(), 1.5f);
    }
  } else {
    soldier->Die();
    Die(false, EnemyDeathCause::Contact);
  }
}

namespace {
// A blast in a packed crowd finds a few hundred colliders, beyond 4,000 in a crowd of ten thousand.
constexpr size_t kBlastRoom = 16384;
template <typename T>
std::vector<T> WithRoom(size_t n) {
  std::vector<T> v;
  // Reserved ahead, so that filling the list in a blast needs no allocation until it outgrows this
  // room.
  v.reserve(n);
  return v;
}

// Shared by all enemies, and empty between blasts: only the capacity is kept, never old pointers.
std::vector<Collider*> spareFound = WithRoom<Collider*>(kBlastRoom);
std::vector<Ref<CharacterController>> spareSoldiers = WithRoom<Ref<CharacterController>>(kBlastRoom);
std::vector<Ref<Enemy>> spareEnemies = WithRoom<Ref<Enemy>>(kBlastRoom);
}  // namespace

void Enemy::BombBlast() {
  if (GameObject* bomb = bombObject.Get()) bomb->SetActive(false);
  const Vec3 here = transform().position();
  if (GameObject* fx = Spawn(bombExplosion.str(), here + kUp, Quat(1, 0, 0, 0), 2.f))
    fx->transform().SetLocalScale(fx->transform().localScale() * 1.5f);
  // The lists borrow the room the last blast left, made with the program (a blast set off by this
  // one's deaths finds it taken and makes its own).
  std::vector<Collider*> found = std::exchange(spareFound, {});
  std::vector<Ref<CharacterController>> soldiers = std::exchange(spareSoldiers, {});
  std::vector<Ref<Enemy>> enemies = std::exchange(spareEnemies, {});
  Physics::OverlapSphere(here, kBlastRadius, EnemyLayers::BlastMask(), found, true);
  // Decide first, then kill: deaths switch colliders off and may end the level.
  for (Collider* c : found) {
    GameObject& go = c->gameObject();
    if (go.CompareTag(SC::Player)) {
      if (CharacterController* s = go.GetComponentInParent<CharacterController>()) soldiers.emplace_back(s);
    } else if (go.CompareTag(SC::Enemy)) {
      if (Enemy* e = Of(go)) enemies.emplace_back(e);
    }
  }
  // Each death may remove others on the list, so every reference is looked up again when its turn
  // comes. An enemy listed twice, through two colliders, dies once because of isDie.
  for (const Ref<CharacterController>& s : soldiers)
    if (CharacterController* c = s.Get()) c->Die();
  for (const Ref<Enemy>& e : enemies)
    if (Enemy* en = e.Get()) en->Die(false, EnemyDeathCause::Contact);
  found.clear();
  soldiers.clear();
  enemies.clear();
  // The larger buffer is kept. If a nested blast has left a small one behind, the outer blast's
  // 16,384 places replace it here.
  if (found.capacity() > spareFound.capacity()) spareFound.swap(found);
  if (soldiers.capacity() > spareSoldiers.capacity()) spareSoldiers.swap(soldiers);
  if (enemies.capacity() > spareEnemies.capacity()) spareEnemies.swap(enemies);
}

Routine Enemy::NinjaDash() {
  // Keeps Update from overwriting the dash velocity, and the stuck check from killing the ninja
  // during its wind-up.
  isMoving = false;
  isDashActive = true;
  SetVelocity(Vec3(0.f));
  SetAnimTrigger(SC::isSwordDash);
  co_await Wait(0.75f);
  // The direction is chosen after the 0.75 s wind-up, so the ninja aims at where the crowd is now.
  // Without a crowd, or when standing on its centre, it dashes straight ahead. At speed 30 for 0.4
  // s it covers about 12 units.
  Vec3 dir = transform().forward();
  if (const CharacterParent* crowd = Crowd()) {
    const Vec3 d = Flat(crowd->transform().position() - transform().position());
    if (glm::dot(d, d) > 1e-8f) dir = glm::normalize(d);
  }
  SetVelocity(dir * 30.f);
  co_await Wait(0.4f);
  isDashActive = false;
  SetVelocity(Vec3(0.f));
  Die(false, EnemyDeathCause::Contact);
}

// ---- Movement reactions ---------------------------------------------------------------------------

Routine Enemy::LateralCorrection() {
  // True for headings within about 53 degrees of the Z axis; the lane is then the X coordinate,
  // otherwise Z.
  const bool alongZ = std::fabs(transform().forward().z) > 0.6f;
  const Vec3 p = transform().position();
  // Remembered at the moment of contact, before the obstacle pushes. An enemy at x 2 that is
  // shoved to 3.5 slides back to 2 within a second, half a second later.
  const float lane = alongZ ? p.x : p.z;
  co_await Wait(0.5f);
  Ref<Enemy> self(this);
  auto get = [self, alongZ] {
    const Enemy* e = self.Get();
    if (!e) return 0.f;
    const Vec3 q = e->transform().position();
    return alongZ ? q.x : q.z;
  };
  auto set = [self, alongZ](float v) {
    Enemy* e = self.Get();
    if (!e) return;
    Vec3 q = e->transform().position();
    (alongZ ? q.x : q.z) = v;
    // Only the sideways coordinate is written, on a freshly read position, so the run forward goes
    // on undisturbed.
    e->transform().SetPosition(q);
  };
  reposTween = Tween::Float(get, set, lane, 1.f, this);
}

void Enemy::WalkToFinishPoint() {
  // The walk is done by tweens, so velocity, physics and the agent are all switched off first and
  // can't pull against it. With isMoving off the stuck check passes the enemy over as well.
  isMoving = false;
  SetVelocity(Vec3(0.f));
  SetKinematic(true);
  SetAgentEnabled(false);
  const LevelController* lc = LevelController::instance.Get();
  const GameObject* point = lc ? lc->enemyFinishT.Get() : nullptr;
  if (!point) {
    // No gathering point at this finish: go straight for the soldiers.
    GoForNearestSoldier();
    return;
  }
  const Vec3 to = point->transform().position();
  const float duration = Seconds(glm::distance(transform().position(), to) / kFinishWalkSpeed);
  Tween::Kill(transform());
  Tween::Move(transform(), to, duration).SetEase(Ease::Linear);
  // The turn takes a third of the walk, so the enemy faces the point well before it gets there.
  Tween::LookAt(transform(), to, Seconds(duration / 3.f)).SetEase(Ease::Linear);
}

// Walks to where the closest soldier stood at the start, then chooses again on arrival. The chain
// ends when the crowd is empty or the enemy is dead or finished; StopActions also cuts it by
// killing the tween.
void Enemy::GoForNearestSoldier() {
  CharacterParent* crowd = Crowd();
  if (!crowd || isDie || isFinished) return;
  Transform* soldier = crowd->GetClosestCharacter(transform().position());
  if (!soldier) return;
  const Vec3 to = soldier->position();
  const float duration = Seconds(glm::distance(transform().position(), to) / kFinishWalkSpeed);
  Tween::Kill(transform());
  Ref<Enemy> self(this);
  Tween::Move(transform(), to, duration).SetEase(Ease::Linear).OnComplete([self] {
    Enemy* e = self.Get();
    const CharacterParent* c = Crowd();
    if (e && c && c->characterCount > 0) e->GoForNearestSoldier();
  });
  // A turn towards the enemy's own position has no direction, so it is left out. The target height
  // is the enemy's own, which keeps it upright.
  if (Flat(to - transform().position()) != Vec3(0.f))
    Tween::LookAt(transform(), Vec3(to.x, transform().position().y, to.z), duration).SetEase(Ease::Linear);
}

bool Enemy::ArmyAtTheFinish() const {
  const CharacterParent* crowd = Crowd();
  if (!crowd) return true;  // nobody to wait for
  // An empty army counts as arrived, or the hold would never end.
  if (crowd->isFinishReached || crowd->characterCount <= 0) return true;
  return glm::distance(Flat(crowd->transform().position()), Flat(transform().position())) < kFinishHoldRange;
}

Routine Enemy::HoldTheFinish() {
  // The gathering point is held until the army comes near or reaches the finish: the army meets
  // the finish's enemies there together, not one by one down the road.
  if (!ArmyAtTheFinish()) SetAnimTrigger(SC::isIdle);
  while (!ArmyAtTheFinish()) co_await Wait(kFinishHoldCheck);
  SetAnimTrigger(SC::isRun);
  GoForNearestSoldier();
}

void Enemy::TurnAtRotater(GameObject& rotater) {
  // The heading after the bend is the rotater's first child's; a bare rotater gives its own.
  Transform* child = rotater.transform().GetChild(0);
  // Update goes on driving along the forward axis while this turn runs, so the path bends in a
  // curve. The time follows the distance: 3 units take half a second.
  Transform& to = child ? *child : rotater.transform();
  const float duration = Seconds(glm::distance(transform().position(), to.position()) / 6.f);
  Tween::Rotate(transform(), to.rotation(), duration).SetEase(Ease::Linear);
}

void Enemy::StartChasing(GameObject& follower) {
  Transform* target = nullptr;
  // The target is the first child of the follower's parent, which may be another object than the
  // trigger itself.
  if (Transform* parent = follower.transform().parent()) target = parent->GetChild(0);
  // A follower trigger that is not inside the army: steer at the army itself.
  if (!target)
    if (CharacterParent* crowd = Crowd()) target = &crowd->transform();
  if (!target) return;
  isPlayerChasing = true;
  chaseTarget = &target->gameObject();
}

void Enemy::StartDropProcess() {
  // Pit and bridge share dropCor_, so a fall that has begun is not restarted by either of them.
  if (dropCor_.IsRunning() || isDie) return;
  dropCor_ = StartRoutine(PitDrop());
}

void Enemy::StartBridgeDropSystem() {
  if (dropCor_.IsRunning() || isDie) return;
  dropCor_ = StartRoutine(BridgeDrop());
}

Routine Enemy::PitDrop() {
  // A short random delay keeps enemies that enter the pit together from falling in step.
  co_await Wait(Random::Range(0.01f, 0.1f));
  isMoving = false;
  SetAgentEnabled(false);
  if (Rigidbody* rb = enemyRB.Get()) {
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    // Half of the running speed is kept, so the body falls in an arc and not straight down.
    rb->SetVelocity(rb->velocity() * 0.5f);
    rb->AddForce(-kUp * 5.f);
    rb->SetFreezeRotation(true);
  }
  SetAnimTrigger(SC::isFall);
  co_await Wait(Random::Range(0.25f, 0.5f));
  Die(false, EnemyDeathCause::LevelSystem);
}

Routine Enemy::BridgeDrop() {
  isMoving = false;
  SetAgentEnabled(false);
  if (Rigidbody* rb = enemyRB.Get()) {
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    rb->SetVelocity(rb->velocity() * 0.5f);
    // Unlike the pit, the bridge throws the enemy forward as well as down, and without a delay at
    // the start.
    rb->AddForce(transform().forward() * 250.f - kUp * 100.f);
    rb->SetFreezeRotation(true);
  }
  SetAnimTrigger(SC::isFall);
  co_await Wait(Random::Range(0.4f, 0.6f));
  Die(false, EnemyDeathCause::LevelSystem);
}

// ---- Vacuum -----------------------------------------------------------------------------------------

void Enemy::SetVacuuming(const std::vector<Transform*>& vacuumPoints) {
  // isDie is missing from this test on purpose of the code below: a body lying on the road is
  // drawn in too, but only a living enemy is counted as a death.
  if (isVacuumed || isFinished) return;
  VacuumPoints points;
  for (Transform* t : vacuumPoints)
    if (t) points.push_back(Ref<GameObject>(&t->gameObject()));
  // With no usable point the enemy is left as it was; past this line it is dead.
  if (points.empty()) return;
  isVacuumed = true;
  if (!isDie) EnemyTally::Get().CountDeath(EnemyDeathCause::LevelSystem);
  StopActions();
  isDie = true;
  StopMotion();
  SetAnimTrigger(SC::isFall);
  RemoveFromSpawner();
  StartRoutine(VacuumPath(std::move(points)));
}

// The list is taken by value, because the coroutine outlives the call that started it and needs
// its own copy across the waits.
Routine Enemy::VacuumPath(VacuumPoints points) {
  GameObject* first = points[0].Get();
  if (!first) co_return;
  const Vec3 to = first->transform().position() + 0.3f * Random::OnUnitSphere();
  // The first leg goes at an average of 6 units a second, so 3 units take 0.5 s. Each later point
  // adds 0.2 s, and points that have gone meanwhile are skipped.
  const float duration = Seconds(glm::distance(transform().position(), to) / 6.f);
  Tween::Move(transform(), to, duration).SetEase(Ease::InQuad);
  Tween::Rotate(transform(), first->transform().rotation(), 1.f);
  Tween::Scale(transform(), 0.7f, 1.f).SetEase(Ease::InQuad);
  co_await Wait(duration);
  for (size_t i = 1; i < points.size(); ++i) {
    GameObject* p = points[i].Get();
    if (!p) continue;
    Tween::Move(transform(), p->transform().position() + 0.3f * Random::OnUnitSphere(), 0.2f).SetEase(Ease::Linear);
    Tween::Rotate(transform(), p->transform().rotation(), 0.2f);
    co_await Wait(0.2f);
  }
}

// ---- Stuck check ------------------------------------------------------------------------------------

void Enemy::RestartStuckCheck() {
  StopRoutine(stuckCor_);
  // Moves the mark to the present place, so the next check doesn't measure from a spot left over
  // from before the restart.
  lastCheckPos = transform().position();
  stuckCor_ = StartRoutine(StuckCheck());
}

Routine Enemy::StuckCheck() {
  while (true) {
    co_await Wait(kStuckCheckSeconds);
    const Vec3 here = transform().position();
    // Compares two positions one interval apart, not the path between them: circling back to the
    // same spot counts as stuck. An enemy standing on purpose has isMoving off and is spared, but
    // its mark is still updated.
    if (isMoving && glm::distance(here, lastCheckPos) < kStuckDistance) {
      Die(false, EnemyDeathCause::Stuck);
      co_return;
    }
    lastCheckPos = here;
  }
}

// ---- Looks ------------------------------------------------------------------------------------------

void Enemy::SetAnimTrigger(const std::string& animKey) {
  Animator* a = enemyAC.Get();
  if (!a) return;
  // The dash is fired as a trigger and leaves the state flags as they are.
  if (animKey == SC::isSwordDash) {
    a->SetTrigger(animKey);
    return;
  }
  for (size_t i = 0; i < kStateCount; ++i)
    if (animKey == kStates[i]) {
      // All the exclusive states are cleared before one is set, so two are never on together.
      // Death lowers the shield arms too.
      for (const AnimParamId other : StateIds()) a->SetBool(other, false);
      a->SetBool(StateIds()[i], true);
      if (animKey == SC::isDie) a->SetBool(SC::isShield, false);
      return;
    }
  // Other keys, such as isShield, are switched on over the current state, and the caller has to
  // clear them.
  a->SetBool(animKey, true);
}

void Enemy::ChangeColorOfEnemy(const Color& color) { Paint(color); }

void Enemy::Paint(const Color& c) {
  if (MeshRenderer* r = skinnedMeshRenderer.Get()) r->SetColor("_Color", c);
}

// ---- Small helpers ----------------------------------------------------------------------------------

void Enemy::SetKinematic(bool kinematic) {
  if (Rigidbody* rb = enemyRB.Get()) rb->SetKinematic(kinematic);
}

void Enemy::SetVelocity(const Vec3& v) {
  if (Rigidbody* rb = enemyRB.Get()) rb->SetVelocity(v);
}

void Enemy::SetAgentEnabled(bool enabled) {
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(enabled);
}

void Enemy::SetColliderEnabled(bool enabled) {
  if (Collider* c = collider.Get()) c->SetEnabled(enabled);
}

void Enemy::StopActions() {
  Tween::Kill(transform());
  // Has a handle of its own, so it is ended here apart from the transform's tweens.
  reposTween.Kill();
  StopRoutine(reposCor_);
  StopRoutine(dashCor_);
  StopRoutine(stuckCor_);
  StopRoutine(holdCor_);
  // A fall in dropCor_ is not stopped here; its closing Die returns early if the enemy is already
  // dead.
  isMoving = false;
  isPlayerChasing = false;
  isDashActive = false;
}

void Enemy::StopMotion() {
  SetKinematic(true);
  SetVelocity(Vec3(0.f));
  SetAgentEnabled(false);
  // With the collider off, the body takes no further contacts; OnEnable turns it on again.
  SetColliderEnabled(false);
}

void Enemy::RemoveFromSpawner() {
  if (EnemySpawner* s = EnemySpawner::instance.Get()) s->RemoveEnemy(&gameObject());
}

void Enemy::Haptic() {
  EnemyLinks& links = EnemyLinks::Get();
  if (!links.isMediumLowQuality()) links.lightHaptic();
}

GameObject* Enemy::Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation, float lifetime) {
  // An effect without a template is skipped and gives null, so callers that use the result must
  // test it, as BombBlast does.
  if (templateName.empty() || !Templates::Has(templateName)) return nullptr;
  return gameObject().scene().ShowEffect(templateName, position, rotation, lifetime);
}

}  // namespace hc
