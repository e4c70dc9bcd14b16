#pragma once
// The player's crowd as a whole: the soldiers it owns (in order of joining), the head-count and its
// floating label, the sideways position on the road, the weapon every soldier carries, and what the
// crowd does when it runs into gates, weapon pick-ups, merge gates, bends and the finish.
//
// The crowd rides the path follower (its parent) and only moves sideways inside the follower's
// frame. Soldiers are navigation agents under one collector; agent avoidance spreads them into a
// round cluster. `characterCount` always equals the number of entries of `charList`.

#include <string>
#include <utility>
#include <vector>

#include "army/CharacterController.h"
#include "army/SoldierList.h"
#include "core/SessionHooks.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class CameraMovement;
class Collider;
class DoorSystem;
class WorldLabel;

class CharacterParent : public Component, public IArmy {
 public:
  // The single crowd of the scene (null once it is gone).
  static Ref<CharacterParent> instance;
  // Raised when the crowd touches the finish.
  static Notification<>& OnFinishReached();

  // What the last crowd of this process did, for the headless runner and tests: whether it
  // reached the finish and how many soldiers (bosses included) arrived there. Kept after the crowd
  // is gone; cleared when a new crowd starts.
  struct RunOutcome {
    bool finishReached = false;
    int arrivedCount = 0;
    int headCount = 0;  // the live head-count, or the last one seen
    bool failed = false;
  };
  static const RunOutcome& LastRun();
  static bool FinishReached() { return LastRun().finishReached; }
  static int ArrivedCount() { return LastRun().arrivedCount; }

  // ---- Authored.
  std::string bossCharacter = "Boss";  // boss template; bosses are instantiated, not pooled
  Ref<GameObject> countCanvas;         // the floating head-count label
  Ref<WorldLabel> countText;
  Ref<GameObject> leftEdgeT, rightEdgeT;  // only their local X is used
  Ref<GameObject> characterCollector;     // parent of every soldier

  // ---- State.
  int activeGunIndex = 0;
  int characterCount = 0;
  SoldierList charList;
  std::vector<Ref<CharacterController>> bossCharList;
  bool isMoving = false;
  Vec3 scalingStartPos{0.f};
  bool isReunion = false;
  bool isScalingActive = false;
  bool isScalingSystemRemoteEnabled = false;
  bool isFinishReached = false;
  float edgeRate = 1.f;
  RoutineHandle checkDistanceCor;
  Ref<GameObject> lastTriggeredRotater;
  bool _isTriggered = false;

  // ---- Called by others.
  void StartMovement() override;
  void SetHorizontalMovement(float deltaX, float deltaY);
  // A soldier died or fell: it leaves the lists and the head-count (once; a soldier that already
  // left changes nothing).
  void RemovePlayer(CharacterController& charController);
  void CheckReunion();
  void CharacterSpawn(int amount, bool fromUpgrade);
  void StartDoorSpawnCoroutine(int spawnAmount);
  void MultiplierDoor(float amount, bool isMultiply, DoorSystem* doorSystem);
  void SetFireSystem(int value);
  void SetBossUpgrade(int upgradeLevel);
  void ChangeWeaponSet(int gunIndex);
  void ChangeCharacterSet();
  void StopFireSystem() override;
  int CharacterCount() const override { return characterCount; }
  int GetCharacterCount() const;
  Transform* GetClosestCharacter(const Vec3& originPos) const;
  void ResetScales();
  void AddCollectableChar(GameObject& go);
  void ReCalculateEdges();

  // Adds (amount > 0) or takes away (amount < 0) soldiers at once; the timed form of the gates.
  void CharacterSpawner(int spawnAmount, bool fromUpgrade);
  // One frame later, `spawnAmount` bosses join (armour 0 and running when `merge`). The routine
  // belongs to whoever starts it (a merge gate starts it on itself).
  Routine BossSpawner(int spawnAmount, bool merge);
  // With the idle base on: one frame later the boss upgrade's bosses and the ones the base raised
  // ("BossStartCount0/1/2", by look) join.
  Routine IdleBossSpawner();
  Routine MoveCharactersToIdleArea();

  // Reaction to an object the crowd's trigger touched (the trigger hook calls this).
  void HandleTrigger(GameObject& other);

  // The direction the crowd runs in, in the world (the follower it rides faces backwards).
  Vec3 RunDirection() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

 public:
  // Makes bosses ahead (behind the loading screen, for the level's merge gates) until `count` wait
  // unused; a boss joining the crowd takes one of them before a new one is built.
  void MakeSpareBosses(int count);
  int spareBossCount() const { return static_cast<int>(spareBosses_.size()); }
  // The head-count the crowd starts the level with (the bought soldiers, and with the idle base on
  // the ones it raised: CrowdRules::StartSoldiers).
  int StartingCount() const;
  // Gives the crowd's lists, its collector's children and its navigation group room for `soldiers`
  // (the pool keeper calls it with the soldiers it made ahead): a gate or a hazard moving that many
  // then allocates nothing.
  void ReserveFor(size_t soldiers);
  // A working list for a pass over the crowd that may change the crowd as it goes (it keeps its
  // room; a pass inside another gets a fresh one).
  std::vector<Ref<CharacterController>> TakeWorkList();
  void GiveBackWorkList(std::vector<Ref<CharacterController>> list);

 private:
  std::vector<Ref<GameObject>> spareBosses_;
  void SpawnSoldiers(int amount, bool fromUpgrade);
  void RemoveSoldiers(int amount);
  CharacterController* AddBoss(int armourLevel, bool run);
  void ApplyScalingCorrection(CharacterController& soldier);
  void PlaceLabel();
  void PunchLabel();
  void LabelChanged();
  void ReachFinish();
  void ReportLoss();
  void BossCharacterSpawn();
  void DistanceScalingPass();
  // Keeps the soldiers between the road's edge markers whatever the crowd's size and place: the
  // cluster's lane, in the collector's (squeezed) frame, for its navigation group.
  // With `clampNow` the soldiers still outside the lane are also set back onto it at once.
  void KeepSoldiersOnRoad(bool clampNow);
  Routine Reunion();
  Routine DistanceScaling();
  static Routine DelayedBosses(Ref<CharacterParent> crowd, int spawnAmount, bool merge);
  CameraMovement* Camera() const;
  Transform* Collector() const;
  void SyncOutcome();
  // The members of `wanted` the crowd still has room for (CrowdRules::kMaxCrowd); says once per
  // crowd when it turns members away.
  int TakeRoom(int wanted, const char* what);

  bool failReported_ = false;
  bool capReported_ = false;
  // The frame of the label's last punch: a punch restarted within one frame looks the same as one,
  // and thousands of deaths in one frame would each kill and start it again.
  uint64_t punchedFrame_ = ~uint64_t{0};
  bool wasScalingTriggered_ = false;
  // The scaling pass runs every frame; it touches the soldiers only when its factor changed.
  bool scalesAtRest_ = true;
  float appliedScalingK_ = -1.f;
  // RemoveSoldiers' working lists.
  std::vector<std::pair<float, size_t>> removalOrder_;
  std::vector<char> removalChosen_;
  std::vector<CharacterController*> removalLeaving_;
  std::vector<Ref<CharacterController>> workList_;
  // The crowd frame's heading and place at the last lane pass (for the bend's curvature).
  float lastFrameYaw_ = 0.f;
  Vec3 lastFramePosition_{0.f};
  bool hasLastFrame_ = false;
};

}  // namespace hc
