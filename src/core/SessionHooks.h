#pragma once
// What the session flow asks of the subsystems it drives, and the notices it raises for the service
// glue. A subsystem implements the interface on its component; the session finds the component in
// the scene and calls it. When a subsystem is not in the scene its call is skipped.
//
//   IArmy               the crowd (CharacterParent)
//   IEnemySpawner       an enemy wave spawner (EnemySpawner)
//   IUIManager          the main interface (UIManager)
//   IColorWheelPanel    the colour wheel screen (UIColorWheelPanel)
//   IIdleAreaController the idle base (IdleAreaController)
//   ILevelLoader        the game scene's level loader (GameLevelManager)
//   IPathFollower       the follower that carries the crowd along the road (PathFollower)

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/PathCreator.h"

namespace hc {

// Haptic patterns of the service glue.
enum class VibrateTypes { Light = 0, Medium = 1, Heavy = 2, Rigid = 3, Soft = 4, Fail = 5, Success = 6 };
// Level state reported to the service glue.
enum class EventTypes { Start = 0, Complete = 1, Fail = 2 };

class IArmy {
 public:
  virtual ~IArmy() = default;
  virtual void StartMovement() = 0;
  virtual void StopFireSystem() = 0;
  // Soldiers plus bosses.
  virtual int CharacterCount() const = 0;
};

class IEnemySpawner {
 public:
  virtual ~IEnemySpawner() = default;
  virtual void StartSpawn() = 0;
  virtual void ResetAnimations() = 0;
  // Every living enemy the spawner counts for the level.
  virtual const std::vector<Ref<GameObject>>& EnemyList() const = 0;
  virtual void AddOldEnemies(const std::vector<Ref<GameObject>>& oldEnemies, bool isGroupSpawner) = 0;
};

class IUIManager {
 public:
  virtual ~IUIManager() = default;
  virtual void UpdateGoldText(bool isAnim, int amount, bool sendTransactionEvent, const std::string& source,
                              int level) = 0;
  virtual void LevelStart() = 0;
  virtual void LevelEnd() = 0;
  virtual void LevelFail() = 0;
  virtual void SetUICanvas(bool visible) = 0;
  virtual void OpenRateUs() = 0;
};

class IColorWheelPanel {
 public:
  virtual ~IColorWheelPanel() = default;
  virtual void StopReminderPopupWait() = 0;
};

class IIdleAreaController {
 public:
  virtual ~IIdleAreaController() = default;
  // Builds the idle base (inactive) and returns it.
  virtual GameObject* CreateIdleArea() = 0;
};

// What the game scene built for its level, for run summaries.
struct LevelSummary {
  bool hasLevel = false;         // a game scene with a level loader exists
  int levelId = 0;               // the level id built
  bool built = false;            // false when the level record does not exist
  bool noPlayableLevel = false;  // neither the level nor any other could be played
  int itemsBuilt = 0;
  int itemsSkipped = 0;
  float roadLength = 0.f;
  int bends = 0;
  int spawners = 0;
};

class ILevelLoader {
 public:
  virtual ~ILevelLoader() = default;
  // Chooses the record for the level after `activeLevel` completed ones and builds it.
  virtual void StartLevel(int activeLevel) = 0;
  // What the last load built (hasLevel set).
  virtual LevelSummary LastBuildSummary() const = 0;
};

class IPathFollower {
 public:
  virtual ~IPathFollower() = default;
  virtual void SetPathCreator(PathCreator* path) = 0;
  virtual void SetMoving(bool moving) = 0;
};

// Notices for the service glue (haptics, the level state hook, the attribution service).
struct SessionSignals {
  static inline Notification<VibrateTypes> OnVibrate;
  static inline Notification<EventTypes, int> OnGameStateEvent;
  // An attribution milestone reached; the argument is the milestone's configured token.
  static inline Notification<const std::string&> OnAttributionEvent;
};

}  // namespace hc
