#pragma once
// One soldier of the crowd (or, with `isBoss`, a boss soldier with up to three armour pieces that
// fires faster and splits into soldiers when it dies). It keeps itself upright inside the crowd,
// fires its weapon on a timer, swaps weapons with a short scale animation, dies or falls on
// hazards, walks to its place at the finish and on into the idle base after a win.

#include <cstddef>
#include <string>
#include <vector>

#include "army/Gun.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class Animator;
class Collider;
class NavMeshAgent;
class ParticleEffect;

class CharacterController : public Component {
 public:
  // ---- Authored.
  bool isBoss = false;
  Ref<Animator> charAC;
  std::string bloodParticle = "BloodParticle";  // death effect template
  Ref<ParticleEffect> muzzleFlash;              // played at the muzzle on every shot (looks only)
  std::vector<Ref<GameObject>> bossArmors;
  std::vector<Gun> guns;
  // Every gun points at one model in the hand (its muzzle a child of it), shaped as the weapon it
  // shows (ShapeHeldGun), as the soldier template builds it: a crowd of 10,000 carries one model
  // each, not thirteen. Unset, each gun has a model of its own.
  bool sharedGunModel = false;

  // ---- State.
  int activeGunIndex = 0;
  bool isDie = false;
  bool isFall = false;
  bool isMoving = false;
  bool isAxeThrowable = true;
  bool isReunion = false;
  bool isFinishSystem = false;
  bool isFireSystem = false;
  // Left the crowd through a shrinking gate and is falling away.
  bool isLeaving = false;
  // Its place in the crowd's list (SoldierList keeps it; a hint, checked before use).
  size_t crowdIndex = 0;
  RoutineHandle fireSystemCor;
  std::vector<Vec3> finishPath;
  Ref<GameObject> finishTarget;
  int finishCornerCounter = 0;
  int bossLevel = 0;
  float gameDifficulty = 1.f;
  // Shots fired since the soldier was made (tests and statistics).
  int shotsFired = 0;

  Gun* activeGun();
  // Whether the model of weapon `index` is in the hand now (shown, or shrinking away in a swap).
  bool ShowsModel(int index) const;

  // ---- Called by the crowd.
  void StartSystem(int gunIndex, bool isScaleAnimation);
  void SetFireSystem(int gunIndex, bool isScaleAnimation);
  void SetDefaultGun(int gunIndex);
  void StopFireSystem();
  void Reunion(bool status);
  void FinishMovement(Transform& targetT);
  void MoveToIdle();
  void SetBossStatus(int _bossLevel);
  // Leaves the crowd visibly (a shrinking gate): stops firing, drops backwards off the cluster and
  // goes back to the pool a moment later. The crowd has already taken it off its lists.
  void LeaveCrowd(const Vec3& backDirection);

  // Counts the routine frames `count` soldiers start (the pool keeper makes them ahead).
  void ReserveRoutines(FrameReservation& frames, size_t count);

  // ---- Called by others.
  void Die();
  void Fall();
  void FallDie();
  void AxeThrowableSystem();
  void ThrowGrenade();
  void ThrowAxe();

  // Reaction to an object the soldier's trigger touched (the trigger hook calls this).
  void HandleTrigger(GameObject& other);

  // Seconds the finish walk takes per unit.
  static constexpr float kFinishWalkSpeed = 7.f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void PrefetchForUpdate() const override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // The soldier's own agent, looked up once: a reunion re-aims every soldier every frame.
  Ref<NavMeshAgent> agent_;
  // The weapons the shared model and its muzzle are shaped as (-1: not yet).
  int modelShows_ = -1;
  int muzzleShows_ = -1;
  // Hides the weapon model and hands out its bullet at the hand (null when none can be thrown).
  GameObject* TakeThrownBullet(GameObject*& model);
  Routine FireRoutine();
  void FireOnce();
  void WalkNextLeg();
  void SwapModels(int oldIndex, int newIndex, bool isScaleAnimation);
  void ShowModel(int index, float from, float to, float duration);
  void HideAllModels();
  // The shared model takes the look of weapon `index` (the muzzle follows the weapon in use).
  void ShapeModel(int index);
  void PlaceMuzzle(int index);
  void SpawnDeathEffect(float scale);
  void ReturnToPool();
  void ReportObstacle(GameObject& hazard);
  void Trigger(const char* name);
  void StopFireRoutine(bool forget);
  bool IsFireRoutineRunning() const;
  Routine LeaveRoutine();
};

}  // namespace hc
