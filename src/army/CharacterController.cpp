/*
 * Drives one soldier from the moment it is switched on until it goes back to the pool. Switching
 * it on clears the state of its earlier life; the crowd then gives it a weapon, which starts a
 * routine that fires and waits in a loop. Guns put out bullets at once, while weapons 5 and 10
 * play a throw and release a little later. The flags isDie, isFall, isLeaving and isFinishSystem
 * decide who moves the soldier: while one is set, Update leaves it to physics, tweens or the pool.
 * The exits tell the crowd first where it still lists the soldier, and switch the object off last.
 */
#include "army/CharacterController.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "army/ArmyBody.h"
#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CameraMovement.h"
#include "army/CharacterParent.h"
#include "army/CrowdRules.h"
#include "army/EnvironmentController.h"
#include "core/PrefConstants.h"
#include "core/SFXMenager.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

// Animation states the soldier switches between; one is on at a time. Their ids are taken once:
// a gate switches thousands of soldiers in one frame.
constexpr const char* kStates[] = {"isRun", "isShuriken", "isAxeRun", "isIdle", "isIdleFire", "isNormalRun"};
constexpr size_t kStateCount = std::size(kStates);
const std::array<AnimParamId, kStateCount>& StateIds() {
  static const std::array<AnimParamId, kStateCount> ids = AnimParamIds(kStates);
  return ids;
}
// Seconds from the start of a throw animation to the moment the weapon leaves the hand.
constexpr float kThrowRelease = 0.35f;
// How long a soldier leaving through a shrinking gate takes to drop away.
constexpr float kLeaveSeconds = 0.7f;

// Tries the environment's camera, then the main camera, then the whole scene. A camera without the
// component falls through to the next source, and the result can still be null, so callers test
// it.
CameraMovement* MainCameraMovement(Scene& scene) {
  if (EnvironmentController* env = EnvironmentController::instance.Get())
    if (Camera* cam = env->mainCamera.Get())
      if (CameraMovement* m = cam->GetComponent<CameraMovement>()) return m;
  if (Camera* cam = Camera::main())
    if (CameraMovement* m = cam->GetComponent<CameraMovement>()) return m;
  return scene.FindObjectOfType<CameraMovement>();
}

}  // namespace

// Clamps only the lookup: with 13 guns, index 20 yields guns[12] and -1 yields guns[0], while
// activeGunIndex keeps its value. Null means the list is empty. The pointer goes into the vector,
// so it must not be kept across a change of guns.
Gun* CharacterController::activeGun() {
  if (guns.empty()) return nullptr;
  const int i = std::clamp(activeGunIndex, 0, static_cast<int>(guns.size()) - 1);
  return &guns[static_cast<size_t>(i)];
}

void CharacterController::Awake() {
  if (!charAC) charAC = GetComponentInChildren<Animator>(true);
  agent_ = GetComponent<NavMeshAgent>();
}

void CharacterController::Start() { gameDifficulty = ArmyLinks::Get().gameDifficulty(); }

void CharacterController::OnEnable() {
  // A soldier out of the pool starts afresh: no finish walk, idle walk or leave animation of its
  // earlier life may move it on.
  Tween::Kill(transform());
  HideAllModels();
  // The handle has to be forgotten as well as stopped: SetFireSystem starts a routine only when
  // the handle is unset, so a leftover one would keep a reused soldier from firing.
  StopFireRoutine(true);
  GameObject& go = gameObject();
  // Undoes what Fall and the jumper did to the body. On the road the agent moves the soldier, so
  // physics must not pull on it.
  ArmyBody::SetKinematic(go, true);
  ArmyBody::SetGravity(go, false);
  ArmyBody::SetVelocity(go, Vec3(0.f));
  ArmyBody::SetCollidersEnabled(go, true);
  ArmyBody::SetAgentEnabled(go, true);
  isFall = isReunion = isDie = isFinishSystem = isLeaving = false;
  isAxeThrowable = true;
}

// Most frames read the state flags and set the local rotation it already has.
void CharacterController::PrefetchForUpdate() const {
  __builtin_prefetch(&isDie);
  transform().PrefetchPose();
}

void CharacterController::Update() {
  // In these states a tween, physics or the pool owns the soldier, and setting its rotation or
  // destination here would work against them.
  if (isFinishSystem || isDie || isFall || isLeaving) return;
  // The identity rotation is relative to the parent, so the soldier faces the way the crowd does
  // whatever turned it since the last frame.
  transform().SetLocalRotation(Quat(1, 0, 0, 0));
  // The crowd keeps moving, so the destination is renewed each frame until Reunion(false).
  if (isReunion)
    if (Transform* parent = transform().parent())
      if (NavMeshAgent* a = agent_.Get(); a && a->isActiveAndEnabled()) a->SetDestination(parent->position());
}

// The two throws are one-shot triggers played over the current state, whose flag stays on. Every
// other name is a state: all of kStates goes off, then the named one on. Flags set elsewhere, such
// as isFall and isWin, are not cleared here.
void CharacterController::Trigger(const char* name) {
  Animator* a = charAC.Get();
  if (!a) return;
  if (std::strcmp(name, "isThrow") == 0 || std::strcmp(name, "isThrowAxe") == 0) {
    a->SetTrigger(name);
    return;
  }
  const AnimParamId on = AnimParamId::Of(name);
  for (const AnimParamId id : StateIds()) a->SetBool(id, false);
  a->SetBool(on, true);
}

// ---- Weapons ------------------------------------------------------------------------------------

bool CharacterController::ShowsModel(int index) const {
  if (index < 0 || index >= static_cast<int>(guns.size())) return false;
  const GameObject* m = guns[static_cast<size_t>(index)].gunObject.Get();
  // With a shared model every index leads to the same object, so its being active does not tell
  // which weapon it looks like; modelShows_ does.
  return m && m->activeSelf() && (!sharedGunModel || modelShows_ == index);
}

// The index must already be in range, as ShowModel makes sure. Remembering the last shape skips
// the work when the same weapon is shown again, as on each throw.
void CharacterController::ShapeModel(int index) {
  if (!sharedGunModel || modelShows_ == index) return;
  if (GameObject* m = guns[static_cast<size_t>(index)].gunObject.Get()) ShapeHeldGun(*m, index);
  modelShows_ = index;
}

// Checks the range itself because SwapModels passes an unchecked index. The muzzle has its own
// record since it changes at the start of a swap, while the model keeps the old look until it has
// shrunk.
void CharacterController::PlaceMuzzle(int index) {
  if (!sharedGunModel || muzzleShows_ == index || index < 0 || index >= static_cast<int>(guns.size())) return;
  if (GameObject* muzzle = guns[static_cast<size_t>(index)].bulletSpawnT.Get()) PlaceHeldMuzzle(*muzzle, index);
  muzzleShows_ = index;
}

void CharacterController::HideAllModels() {
  // A hidden model has no tween left that matters: every show kills and restarts its own, so only
  // shown ones need the work (a gate wakes thousands of pooled soldiers in one frame).
  for (Gun& g : guns)
    if (GameObject* m = g.gunObject.Get(); m && m->activeSelf()) {
      Tween::Kill(m->transform());
      m->SetActive(false);
    }
}

void CharacterController::ShowModel(int index, float from, float to, float duration) {
  if (index < 0 || index >= static_cast<int>(guns.size())) return;
  GameObject* m = guns[static_cast<size_t>(index)].gunObject.Get();
  if (!m) return;
  // The old tween has to end first, or two tweens would write the same scale. With a shared model
  // this also cuts short a shrink that is still running.
  Tween::Kill(m->transform());
  ShapeModel(index);
  PlaceMuzzle(index);
  m->SetActive(true);
  m->transform().SetLocalScale(Vec3(from));
  Tween::Scale(m->transform(), to, duration).SetEase(Ease::Linear);
}

void CharacterController::SwapModels(int oldIndex, int newIndex, bool isScaleAnimation) {
  // Read before anything changes. If a second swap comes during the first, say 0 to 3 and then 3
  // to 4, weapon 3 was never shown, so there is nothing to shrink and 4 appears at once.
  const bool oldShown = ShowsModel(oldIndex);
  GameObject* old = oldShown ? guns[static_cast<size_t>(oldIndex)].gunObject.Get() : nullptr;
  // The muzzle serves the weapon in use at once; the old model shrinks away with its own look.
  PlaceMuzzle(newIndex);
  if (isScaleAnimation && old) {
    Tween::Kill(old->transform());
    // Small enough to live in the callback itself: a gun gate swaps 2,000 soldiers' guns at once.
    Tween::Scale(old->transform(), 0.1f, 0.15f).SetEase(Ease::Linear).OnComplete([this, oldIndex, newIndex] {
      // The callback runs 0.15 s later, so the index is checked again, and a shared model is
      // hidden only if it still has the old weapon's look.
      if (static_cast<size_t>(oldIndex) < guns.size())
        if (GameObject* o = guns[static_cast<size_t>(oldIndex)].gunObject.Get();
            o && (!sharedGunModel || modelShows_ == oldIndex))
          o->SetActive(false);
      // Another swap may have happened meanwhile. After 0 to 3 and then 3 to 4, this callback
      // belongs to 3 and must not bring it up beside 4.
      if (newIndex == activeGunIndex) ShowModel(newIndex, 0.1f, 1.f, 0.15f);
    });
    return;
  }
  // With a shared model this hides the very object that ShowModel switches on again in its new
  // shape.
  if (old) old->SetActive(false);
  ShowModel(newIndex, 0.1f, 1.f, 0.15f);
}

void CharacterController::StartSystem(int gunIndex, bool isScaleAnimation) {
  isMoving = true;
  SetFireSystem(gunIndex, isScaleAnimation);
}

void CharacterController::SetFireSystem(int gunIndex, bool isScaleAnimation) {
  isAxeThrowable = true;
  const int old = activeGunIndex;
  // Set before SwapModels, whose callback compares against it, and before activeGun() picks the
  // weapon to upgrade.
  activeGunIndex = gunIndex;
  Trigger(CrowdRules::RunTriggerForGun(gunIndex));
  SwapModels(old, gunIndex, isScaleAnimation);
  // The upgrade is taken from the weapon's authored rate each time (it never compounds).
  const int level = Engine::Get().prefs().GetInt(PrefConstants::FireRateLevel, 0);
  if (level != 0)
    if (Gun* g = activeGun()) {
      const int percent = ArmyLinks::Get().remote().fireRateIncreaseAmount;
      // One flag for all soldiers, so a crowd of thousands logs a single line.
      static bool warned = false;
      if (percent <= 0 && !warned) {
        warned = true;
        Log::Warning("remote settings: FireRate_Upgrade_Percent is " + std::to_string(percent) +
                     "; the fire-rate upgrade is not applied");
      }
      g->RaiseFireRate(level, percent);
    }
  // A running routine is kept: it looks up the weapon at each shot, so the new one is used from
  // the next shot on. Starting a second would double the fire.
  if (!fireSystemCor.IsSet()) fireSystemCor = StartRoutine(FireRoutine());
}

// Changes the weapon in the hand and nothing else: no firing, no run animation, no fire-rate
// upgrade. Those come with SetFireSystem when the run starts.
void CharacterController::SetDefaultGun(int gunIndex) {
  const int old = activeGunIndex;
  activeGunIndex = gunIndex;
  SwapModels(old, gunIndex, true);
}

bool CharacterController::IsFireRoutineRunning() const { return fireSystemCor.IsRunning(); }

// Clearing the flag ends the loop and stopping the routine cuts its wait short. Pass true when
// SetFireSystem is to start a fresh routine later; the finish passes false because WalkNextLeg
// assigns a new handle itself.
void CharacterController::StopFireRoutine(bool forget) {
  isFireSystem = false;
  if (fireSystemCor.IsSet()) StopRoutine(fireSystemCor);
  if (forget) fireSystemCor.Clear();
}

void CharacterController::StopFireSystem() {
  // A soldier that has no fire routine also keeps its present animation.
  if (!fireSystemCor.IsSet()) return;
  isFireSystem = false;
  Trigger("isIdle");
  StopRoutine(fireSystemCor);
}

void CharacterController::ReserveRoutines(FrameReservation& frames, size_t count) {
  frames.Add(FireRoutine(), count);
  // For 1000 soldiers this is 251 frames; the added one covers counts below four, where the
  // division gives zero.
  frames.Add(LeaveRoutine(), count / 4 + 1);  // a shrinking gate sends part of the crowd away
}

Routine CharacterController::FireRoutine() {
  isFireSystem = true;
  // Throws leave the animator at 1.2 to 1.5 times its speed, so a new routine begins by setting it
  // back.
  if (Animator* a = charAC.Get()) a->speed = 1.f;
  // The random start puts soldiers out of step; without it a crowd armed in one frame would also
  // fire in one frame.
  co_await Wait(Random::Range(-0.2f, 0.2f));
  while (isFireSystem) {
    FireOnce();
    // Looked up again after each shot, since the weapon may have changed during the wait. The 60
    // below stands in for the rate when the soldier has no guns.
    const Gun* g = activeGun();
    const float r = Random::Range(-0.15f, 0.15f);
    co_await Wait(
        CrowdRules::FireInterval(gameDifficulty, r, g ? static_cast<float>(g->fireRate) : 60.f, isBoss, bossLevel));
  }
}

void CharacterController::FireOnce() {
  Gun* g = activeGun();
  if (!g) return;
  ArmyLinks& links = ArmyLinks::Get();
  Animator* anim = charAC.Get();
  if (activeGunIndex == 10) {
    // One axe at a time: the loop keeps turning, but nothing is thrown until AxeThrowableSystem, a
    // weapon change or a fresh start sets the flag again.
    if (!isAxeThrowable) return;
    ShowModel(10, 0.1f, 1.f, 0.3f);
    Trigger("isThrowAxe");
    const float speed = Random::Range(1.2f, 1.5f);
    if (anim) anim->speed = speed;
    isAxeThrowable = false;
    // The animation is sped up, so the release comes sooner by the same factor: at speed 1.4 the
    // axe leaves after 0.35 / 1.4 = 0.25 s.
    Tween::DelayedCall(
        kThrowRelease / speed, [this] { ThrowAxe(); }, this);
    return;
  }
  if (activeGunIndex == 5) {
    // Shown anew for each throw because TakeThrownBullet hides the model at release. Unlike the
    // axe, no flag holds back the next throw.
    ShowModel(5, 0.1f, 1.5f, 0.3f);
    Trigger("isThrow");
    const float speed = Random::Range(1.2f, 1.5f);
    if (anim) anim->speed = speed;
    Tween::DelayedCall(
        kThrowRelease / speed, [this] { ThrowGrenade(); }, this);
    return;
  }
  const GameObject* muzzle = g->bulletSpawnT.Get();
  const Vec3 origin = muzzle ? muzzle->transform().position() : transform().position();
  if (ParticleEffect* flash = muzzleFlash.Get()) {
    flash->transform().SetPosition(origin);
    flash->Play();
  }
  const Quat rotation = transform().rotation();
  if (activeGunIndex == 1) {
    const Vec3 euler = transform().eulerAngles();
    // A fan of three: k - 1 runs through -1, 0 and 1, so a soldier at yaw 90 fires at 85, 90 and
    // 95 degrees from points 0.2 apart. If bullets run out, those already fired stay and the sound
    // is skipped.
    for (int k = 0; k < 3; ++k) {
      GameObject* b = links.getBullet(g->bulletType);
      if (!b) return;
      b->transform().SetPosition(origin + transform().right() * (0.2f * static_cast<float>(k - 1)));
      b->transform().SetRotation(QuatFromEuler(euler.x, euler.y + 5.f * static_cast<float>(k - 1), euler.z));
      ArmyBody::SetVelocity(*b, Vec3(0.f));
      b->SetActive(true);
      ++shotsFired;
    }
    SFXMenager::Play(SoundCue::Gun);
    return;
  }
  GameObject* b = links.getBullet(g->bulletType);
  if (!b) return;
  b->transform().SetPositionAndRotation(origin, rotation);
  // Done after the move and before the bullet is switched on, so that no trail stretches from its
  // previous place to the muzzle.
  if (g->bulletType == 9) links.clearTrail(*b);
  b->SetActive(true);
  ++shotsFired;
  SFXMenager::Play(SoundCue::Gun);
}

// Runs when the throw's delay is over, by which time the soldier may be back in the pool; hence
// the check that it is active. The model can be set even when null is returned, so callers test
// the bullet first.
GameObject* CharacterController::TakeThrownBullet(GameObject*& model) {
  Gun* g = activeGun();
  model = nullptr;
  if (!g || !gameObject().activeInHierarchy()) return nullptr;
  model = g->gunObject.Get();
  if (model && ShowsModel(activeGunIndex)) model->SetActive(false);  // the weapon leaves the hand
  GameObject* b = ArmyLinks::Get().getBullet(g->bulletType);
  if (b) b->transform().SetPosition(model ? model->transform().position() : transform().position());
  return b;
}

void CharacterController::ThrowGrenade() {
  GameObject* model = nullptr;
  GameObject* b = TakeThrownBullet(model);
  if (!b) return;
  b->transform().SetRotation(transform().rotation());
  b->SetActive(true);
  ++shotsFired;
}

void CharacterController::ThrowAxe() {
  GameObject* model = nullptr;
  GameObject* b = TakeThrownBullet(model);
  if (!b) return;
  b->SetActive(true);
  // The axe keeps its own tilt about x and z and takes just the heading from the soldier.
  const Vec3 own = b->transform().eulerAngles();
  b->transform().SetEulerAngles(Vec3(own.x, transform().eulerAngles().y, own.z));
  ++shotsFired;
  if (model) ArmyLinks::Get().comebackAxe(*b, model->transform(), *this);
}

// Readies the next axe, unless the soldier is inactive or holds another weapon by now. The old
// routine must be forgotten first, or SetFireSystem would keep it and its remaining wait; a new
// one throws after its short random start.
void CharacterController::AxeThrowableSystem() {
  if (!gameObject().activeInHierarchy() || activeGunIndex != 10) return;
  StopFireRoutine(true);
  isAxeThrowable = true;
  SetFireSystem(10, false);
}

// ---- Crowd --------------------------------------------------------------------------------------

void CharacterController::Reunion(bool status) {
  // At the finish the agent is off and tweens do the walking, so a reunion still under way must
  // not touch it.
  if (isFinishSystem) return;
  isReunion = status;
  if (status) {
    ArmyBody::SetAgentSpeed(gameObject(), 4.f);
  } else {
    ArmyBody::SetAgentSpeed(gameObject(), 3.5f);
    // Update stops renewing the destination now, and without the reset the agent would go on to
    // the last one.
    ArmyBody::ResetAgentPath(gameObject());
  }
}

void CharacterController::SetBossStatus(int _bossLevel) {
  if (_bossLevel == bossLevel) return;
  bossLevel = _bossLevel;
  // Level 1 shows two pieces, level 2 three, any other level none. Pieces are only ever switched
  // on here, so a lower level does not take armour off.
  const int pieces = bossLevel == 1 ? 2 : (bossLevel == 2 ? 3 : 0);
  for (int i = 0; i < pieces && i < static_cast<int>(bossArmors.size()); ++i)
    if (GameObject* a = bossArmors[static_cast<size_t>(i)].Get()) a->SetActive(true);
}

void CharacterController::FinishMovement(Transform& targetT) {
  StopFireRoutine(false);
  isFinishSystem = true;
  finishTarget = &targetT.gameObject();
  finishCornerCounter = 0;
  // Without a path the list is empty and WalkNextLeg goes straight to the target.
  if (!ArmyBody::CalculatePath(transform().position(), targetT.position(), finishPath)) finishPath.clear();
  // The tweens of the walk set the position directly, and an active agent would pull against them.
  ArmyBody::SetAgentEnabled(gameObject(), false);
  WalkNextLeg();
}

// Walks one corner and starts the next from the tween's completion. The target itself is used when
// the path is empty; if it is gone too, the soldier stays where it is and still reaches the firing
// step.
void CharacterController::WalkNextLeg() {
  Vec3 point = transform().position();
  if (finishCornerCounter < static_cast<int>(finishPath.size())) {
    point = finishPath[static_cast<size_t>(finishCornerCounter)];
  } else if (GameObject* target = finishTarget.Get()) {
    point = target->transform().position();
  }
  // The constant divides the distance, so it is in units per second: 14 units take 2 s. The lower
  // bound keeps the duration above zero when the point is where the soldier already stands.
  const float duration = std::max(glm::distance(transform().position(), point) / kFinishWalkSpeed, 1e-4f);
  Tween::Move(transform(), point, duration).SetEase(Ease::Linear).OnComplete([this] {
    ++finishCornerCounter;
    if (finishCornerCounter < static_cast<int>(finishPath.size())) {
      WalkNextLeg();
      return;
    }
    // The throwing weapons keep their present state; their throws play over it.
    if (activeGunIndex != 5 && activeGunIndex != 10) Trigger("isIdleFire");
    if (gameObject().activeInHierarchy()) fireSystemCor = StartRoutine(FireRoutine());
  });
}

void CharacterController::MoveToIdle() {
  // 15 units back along the parent's z in 2.5 s, which is 6 units per second: from z = 4 to z =
  // -11.
  const float z = transform().localPosition().z - 15.f;
  Tween::LocalMoveZ(transform(), z, 2.5f).SetEase(Ease::Linear).OnStart([this] {
    Trigger("isNormalRun");
    CameraMovement* cam = MainCameraMovement(gameObject().scene());
    // Every soldier gets here, but the flag on the camera lets the first one start the transition
    // for the whole crowd.
    if (!cam || cam->idleCameraMovementStarted) return;
    cam->idleCameraMovementStarted = true;
    ArmyLinks::Get().activateTransitionImage();
    Tween::DelayedCall(
        0.1f, [cam] { cam->SetIdleAreaMovement(); }, cam);
  });
}

void CharacterController::LeaveCrowd(const Vec3& backDirection) {
  if (isDie || isFall || isLeaving) return;
  isLeaving = true;
  isMoving = false;
  isReunion = false;
  StopFireRoutine(true);
  if (Animator* a = charAC.Get()) a->SetBool("isFall", true);
  ArmyBody::SetAgentEnabled(gameObject(), false);
  // Keeps its world position but lets go of the crowd, so the drop stays where it began while the
  // others run on.
  transform().SetParent(nullptr, true);
  const Vec3 to = transform().position() + backDirection * 2.5f - kUp * 1.5f;
  Tween::Move(transform(), to, kLeaveSeconds).SetEase(Ease::InQuad);
  Tween::Scale(transform(), 0.1f, kLeaveSeconds).SetEase(Ease::InQuad);
  StartRoutine(LeaveRoutine());
}

Routine CharacterController::LeaveRoutine() {
  co_await Wait(kLeaveSeconds);
  // Ended before the scale is restored, or the shrink could write over it and the soldier would
  // leave the pool tiny.
  Tween::Kill(transform());
  transform().SetLocalScale(Vec3(1.f));
  // Trigger does not clear this flag, so a reused soldier would still be in its fall animation.
  if (Animator* a = charAC.Get()) a->SetBool("isFall", false);
  ReturnToPool();
  gameObject().SetActive(false);
}

// ---- Deaths -------------------------------------------------------------------------------------

void CharacterController::SpawnDeathEffect(float scale) {
  Scene& scene = gameObject().scene();
  if (!Templates::Has(bloodParticle)) return;
  GameObject* fx = scene.Instantiate(bloodParticle);
  if (!fx) return;
  const Quat rotation = fx->transform().rotation();
  fx->transform().SetPositionAndRotation(transform().position(), rotation);
  if (scale != 1.f) fx->transform().SetLocalScale(Vec3(scale));
  scene.Destroy(fx, 2.f);
}

void CharacterController::ReturnToPool() { ArmyLinks::Get().returnCharacter(gameObject(), isBoss); }

void CharacterController::Die() {
  if (isDie || isFall || isLeaving) return;
  // Set before the crowd is told, so another hazard touched in the meantime cannot kill the
  // soldier twice.
  isDie = true;
  SpawnDeathEffect(1.f);
  SFXMenager::Play(SoundCue::SoldierLost);
  CharacterParent* crowd = CharacterParent::instance.Get();
  if (crowd) {
    crowd->CheckReunion();
    // A boss's soldiers join before it leaves, so a crowd whose last member was a boss lives on.
    if (isBoss) crowd->CharacterSpawner(bossLevel + 2, false);
    crowd->RemovePlayer(*this);
  }
  ArmyLinks& links = ArmyLinks::Get();
  if (!links.isMediumLowQuality()) links.haptic(ArmyHaptic::Light);
  StopFireRoutine(true);
  Tween::Kill(transform());
  ReturnToPool();
  gameObject().SetActive(false);
}

// Takes the soldier out of the count at once but not out of the scene: it drops under physics and
// keeps its fire routine until FallDie returns it to the pool.
void CharacterController::Fall() {
  if (isFall || isDie || isLeaving) return;
  isReunion = false;
  isFall = true;
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->RemovePlayer(*this);
  transform().SetParent(nullptr, true);
  GameObject& go = gameObject();
  ArmyBody::FreezeRotation(go, true);
  // A kinematic body ignores forces, so this has to come before AddForce.
  ArmyBody::SetKinematic(go, false);
  ArmyBody::SetGravity(go, true);
  ArmyBody::AddForce(go, -kUp * 140.f - transform().forward() * 225.f);
  ArmyBody::SetAgentEnabled(go, false);
}

// Accepts a soldier that is already falling, which Die refuses. A boss lost this way does not
// split into soldiers.
void CharacterController::FallDie() {
  if (isDie) return;
  isDie = true;
  SpawnDeathEffect(1.f);
  SFXMenager::Play(SoundCue::SoldierLost);
  ArmyLinks& links = ArmyLinks::Get();
  if (!links.isMediumLowQuality()) links.haptic(ArmyHaptic::Light);
  StopFireRoutine(true);
  if (CharacterParent* crowd = CharacterParent::instance.Get()) {
    crowd->CheckReunion();
    // A soldier that reaches the fall hazard without falling first still leaves the crowd, so that
    // no soldier back in the pool stays on the crowd's list.
    crowd->RemovePlayer(*this);
  }
  Tween::Kill(transform());
  ReturnToPool();
  gameObject().SetActive(false);
}

void CharacterController::ReportObstacle(GameObject& hazard) {
  ArmyLinks& links = ArmyLinks::Get();
  int id = 0;
  // Hazards without an id are not counted.
  if (links.obstacleId(hazard, id)) links.setDeadCharacters(id);
}

void CharacterController::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void CharacterController::HandleTrigger(GameObject& other) {
  GameObject& go = gameObject();
  if (other.CompareTag("Obstacle") || other.CompareTag("MetallBall")) {
    // A dead soldier must not be counted against a second hazard.
    if (isDie) return;
    Die();
    ReportObstacle(other);
  } else if (other.CompareTag("Jumper")) {
    // The agent would hold the soldier to the ground, so physics takes over for the jump. Clearing
    // the velocity first makes each jump start alike; touching the ground hands control back to
    // the agent.
    ArmyBody::SetKinematic(go, false);
    ArmyBody::SetAgentEnabled(go, false);
    ArmyBody::SetVelocity(go, Vec3(0.f));
    ArmyBody::AddForce(go, kUp * 400.f);
  } else if (other.CompareTag("Ground")) {
    // A falling soldier that brushes the ground must go on falling rather than be put back on its
    // agent.
    if (isFall) return;
    ArmyBody::SetKinematic(go, true);
    ArmyBody::SetVelocity(go, Vec3(0.f));
    ArmyBody::SetAgentEnabled(go, true);
  } else if (other.CompareTag("BridgeTrigger")) {
    Fall();
  } else if (other.CompareTag("FallObstacle")) {
    FallDie();
    ReportObstacle(other);
  } else if (other.CompareTag("MedalTrigger")) {
    Scene& scene = go.scene();
    if (Templates::Has(bloodParticle))
      if (GameObject* fx = scene.Instantiate(bloodParticle)) {
        fx->transform().SetPositionAndRotation(transform().position(), fx->transform().rotation());
        fx->transform().SetLocalScale(Vec3(5.f));
        scene.Destroy(fx, 2.f);
      }
    // Destroyed outright instead of going back to the pool. The effect is an object of its own and
    // lasts its 2 s without the soldier.
    scene.Destroy(&go);
  }
}

}  // namespace hc
