#pragma once
// One enemy figure. It runs along its forward axis (or, once it has met the army's "Follower"
// trigger, straight at the army), kills a soldier it touches and dies with it, and is worn down by
// bullets through a life value held below a ceiling that grows with the army. The kinds add one
// twist each: bosses carry armour and often a shield, bombers blow up everything within 2 units,
// ninjas stop on their first soldier and then dash through the crowd.
//
// Every way an enemy dies lives here (shot, crushed, blown up, pits, bridges, trucks, vacuum, stuck)
// and so does its way back to the enemy pool: 0.5 s after death it shrinks for 0.3 s, hands itself
// back (PoolController::AddZombiePool) and deactivates; activation resets a reused enemy.
//
// Enemies carry the tag "Enemy" and sit on the layer "Enemy". Trigger contacts are handled by
// HandleTrigger(other), which tests call directly.

#include <string>
#include <vector>

#include "enemies/EnemyLinks.h"
#include "enemies/EnemyRules.h"
#include "enemies/EnemyTally.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/InlineVector.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace hc {

class Animator;
class Collider;
class MeshRenderer;
class NavMeshAgent;
class ParticleEffect;
class Rigidbody;

class Enemy : public Component {
 public:
  using EnemyType = ::hc::EnemyType;

  // ---- Authored (template values).
  EnemyType enemyType = EnemyType::Normal;
  Color lifeColor = EnemyLinks::DefaultEnemyColor();
  Color deathColor = Color::FromBytes(60, 60, 60);
  int enemyLevel = 1;
  float speed = 7.f;
  bool isBoss = false;
  bool isSuicide = false;
  Ref<GameObject> headArmor, chestArmor, shield;
  // The effects' templates (shared texts: an enemy made mid-fight copies no name).
  SharedText brokenShield{"Enemy.BrokenShield"};
  SharedText bombExplosion{"Enemy.BombExplosion"};
  SharedText blueSlash{"Enemy.BlueSlash"};
  Ref<GameObject> bombObject;
  Ref<Rigidbody> enemyRB;
  Ref<Animator> enemyAC;
  Ref<NavMeshAgent> navMeshAgent;
  Ref<Collider> collider;
  Ref<MeshRenderer> skinnedMeshRenderer;
  Ref<ParticleEffect> hitEffect;  // sparks where a bullet strikes (looks only)
  Color armorBaseColor = Colors::kWhite;
  Color blinkColor{0.65f, 0.65f, 0.65f, 1.f};

  // ---- State.
  int maxLife = 6;
  float life = 6.f;
  float gameDifficulty = 1.f;
  bool isDie = false;
  bool isPooled = false;
  bool isPoolable = true;
  bool isMoving = false;
  bool isFinishArrived = false;
  bool isFinished = false;
  bool isDashActive = false;
  bool isVacuumed = false;
  bool isPlayerChasing = false;
  bool isShied = false;
  Ref<GameObject> chaseTarget;
  std::vector<Vec3> finishPath;
  Vec3 defaultScale{0.f};
  Vec3 lastCheckPos{0.f};
  Color enemyColorSO = EnemyLinks::DefaultEnemyColor();  // the player's enemy colour, read at creation
  TweenHandle reposTween;

  // ---- Called by the spawners, trucks, bridges, air strikes and level systems.
  void SetDefaults(int _life, float _speed, bool isAnimated, bool _isMoving);
  void SetSpeed(float newSpeed);
  // A hit; `cause` is what a death from it is counted as (EnemyTally).
  void SetDamage(float damage, EnemyDeathCause cause = EnemyDeathCause::Shot);
  // The ordinary death, counted under `cause`.
  void Die(bool resetForNewLevel = false, EnemyDeathCause cause = EnemyDeathCause::Other);
  // Death together with its truck; the truck is shot to pieces, so the bullets get the kill.
  void TruckDie(EnemyDeathCause cause = EnemyDeathCause::Shot);
  void SetChaseTarget(Transform* _chaseTarget);
  void SetKinematicDefaults();
  void SetIdleAnim();
  void SetFinish();
  void DisablePooling() { isPoolable = false; }
  void EnablePositionDebug();
  void SetVacuuming(const std::vector<Transform*>& vacuumPoints);
  void StartDropProcess();
  void StartBridgeDropSystem();
  void SetAnimTrigger(const std::string& animKey);
  void ChangeColorOfEnemy(const Color& color);

  // Reaction to an object the enemy's trigger touched (the trigger hook calls this).
  void HandleTrigger(GameObject& other);

  // The enemy on `go` or one of its parents, or null.
  static Enemy* Of(GameObject& go);

  // Counts the routine frames `count` enemies out at once start (made ahead with the pools).
  void ReserveRoutines(FrameReservation& frames, size_t count);
  // Parks the effects `count` enemies of this one's kind may show at once against a crowd of
  // `soldiers` (behind the loading screen): a bomber's blast, a shield breaking, a dashing ninja's
  // slashes.
  void ReserveEffects(size_t count, int soldiers);

  // Seconds an enemy waits after death before it shrinks, and the shrink.
  static constexpr float kPoolDelay = 0.5f;
  static constexpr float kShrinkSeconds = 0.3f;
  static constexpr float kStuckCheckSeconds = 3.5f;
  static constexpr float kStuckDistance = 3.f;
  static constexpr float kBlastRadius = 2.f;
  static constexpr float kFinishWalkSpeed = 7.f;
  // An enemy at the gathering point waits there until the army is this close (or at the finish),
  // looking again every kFinishHoldCheck seconds.
  static constexpr float kFinishHoldRange = 20.f;
  static constexpr float kFinishHoldCheck = 0.25f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // What every death does: stop, fall, turn the death colour and leave the spawner's lists.
  void Collapse();
  void TypeSettings();
  void ArmorReaction();
  void Flash(GameObject* piece);
  void BombBlast();
  void SoldierContact(GameObject& soldier);
  void SuicideDeath();
  void WalkToFinishPoint();
  void GoForNearestSoldier();
  void TurnAtRotater(GameObject& rotater);
  bool ArmyAtTheFinish() const;
  Routine HoldTheFinish();
  void StartChasing(GameObject& follower);
  void Paint(const Color& c);
  void SetKinematic(bool kinematic);
  void SetVelocity(const Vec3& v);
  void SetAgentEnabled(bool enabled);
  void SetColliderEnabled(bool enabled);
  // Ends every tween, reposition, dash and stuck check and clears the moving flags.
  void StopActions();
  // Kinematic, still, off the navigation mesh, no collider.
  void StopMotion();
  void RestartStuckCheck();
  void RemoveFromSpawner();
  void Haptic();
  GameObject* Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation, float lifetime);

  Routine ReturnToPool();
  Routine StuckCheck();
  Routine NinjaDash();
  Routine LateralCorrection();
  Routine PitDrop();
  Routine BridgeDrop();
  // The machine's few waypoints travel in the routine's own frame (no heap list for each enemy).
  using VacuumPoints = InlineVector<Ref<GameObject>, 8>;
  Routine VacuumPath(VacuumPoints points);

  RoutineHandle reposCor_, dashCor_, stuckCor_, dropCor_, holdCor_;
  bool typeSettingsDone_ = false;
  bool releaseCounted_ = false;  // armed once per life: a truck's passenger is armed aboard and again on landing
};

}  // namespace hc
