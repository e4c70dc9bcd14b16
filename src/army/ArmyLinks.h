#pragma once
// What the army asks of the subsystems around it: the soldier pool, bullets, the session flow of the
// level (fail, spawner hand-over, finish places, loss statistics, difficulty), the enemies at the
// finish, the interface, the air support button, haptics and the remote switches the army reads.
//
// Each link is a plain function that the owning subsystem replaces when it starts (for example
// `ArmyLinks::Get().getBullet = [](int type) { return PoolController::instance->GetBullet(type); };`).
// The defaults keep the army playable on its own: soldiers are made from their template and reused
// through a small free list, no bullets are fired, the level's end is only logged.

#include <functional>
#include <string>
#include <vector>

#include "army/ArmyTemplates.h"
#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class CharacterController;

// Remote switches and values the army reads (with the scene's values when the store has none).
struct ArmyRemote {
  bool verticalMovement = false;      // "Vertical_Movement"
  bool isScalingSystem = true;        // "Characters_Scaling_System"
  bool isIdleLevelEndActive = false;  // "idle_is_active"
  bool isMergeGateActive = true;      // "boss_gate_active"
  int mergeGateType = 0;              // "boss_gate_type"
  int mergeGateThreshold = 10;        // "boss_gate_conversion_rate"
  int fireRateIncreaseAmount = 10;    // "FireRate_Upgrade_Percent"
};

enum class ArmyHaptic { Light, Medium };

struct ArmyLinks {
  // ---- Soldiers (object pools).
  // A soldier object of look `skin`, inactive, not parented.
  std::function<GameObject*(int skin)> getCharacter;
  // A dead soldier (or boss) handing itself back; it deactivates itself afterwards.
  std::function<void(GameObject& soldier, bool isBoss)> returnCharacter;
  // Forget every free soldier (a new soldier look was chosen).
  std::function<void()> clearCharacterPool;

  // ---- Bullets (guns and bullets).
  // A bullet of `bulletType`, active; null when there is none (the shot is skipped).
  std::function<GameObject*(int bulletType)> getBullet;
  // A thrown axe must fly back to `model` of `owner`.
  std::function<void(GameObject& bullet, Transform& model, CharacterController& owner)> comebackAxe;
  // A type 9 bullet clears its trail before it is fired.
  std::function<void(GameObject& bullet)> clearTrail;

  // ---- Session flow of the level.
  std::function<void()> levelFail;
  std::function<void()> changeSpawner;
  std::function<std::vector<Transform*>()> finishPlaces;
  std::function<void(int obstacleId)> setDeadCharacters;
  // The obstacle id of a hazard (its ObstacleIdentifier on it or a parent); false without one.
  std::function<bool(GameObject& hazard, int& obstacleId)> obstacleId;
  std::function<float()> gameDifficulty;
  std::function<int()> levelNumber;  // the shown level number every event carries (GameManager::ShownLevel)
  std::function<int()> activeLevelId;
  std::function<void(int level, int levelId, bool finishReached)> sendLevelFailed;
  // Stops the path follower and hides it at the finish.
  std::function<void(bool moving)> setFollowerMoving;

  // ---- Enemies.
  std::function<void()> setFinishSettings;
  std::function<void(GameObject& enemy)> addCollectableEnemy;

  // ---- Level systems: the floor button (PlatformButton) that opens a full merge gate: put on an
  // object by the gate's template, and its event (null when the object has no button).
  std::function<void(GameObject& button)> addPlatformButton;
  std::function<Notification<>*(GameObject& button)> platformButtonEvent;

  // ---- Interface, air support, device.
  std::function<void()> closeAirSupportButton;
  std::function<void()> activateTransitionImage;
  std::function<void()> deactivateTransitionImage;
  std::function<void()> activateIdleAreaUI;
  std::function<bool()> isMediumLowQuality;
  std::function<void(ArmyHaptic)> haptic;
  std::function<ArmyRemote()> remote;

  // ---- The army's own free list behind the default soldier pool.
  std::vector<Ref<GameObject>> characterPool;
  std::vector<Ref<GameObject>> bossCharacterPool;
  // Soldier templates by look (the default pool instantiates these).
  std::vector<std::string> characterTemplates = SoldierLookTemplates();

  static ArmyLinks& Get();
  // Back to the defaults (tests, a new engine).
  static void Reset();
};

}  // namespace hc
