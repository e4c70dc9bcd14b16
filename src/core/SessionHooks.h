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

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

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
  virtual std::vector<Ref<GameObject>> EnemyList() const = 0;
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

// Notices for the service glue (haptics, the level state hook, the attribution service).
struct SessionSignals {
  static inline Notification<VibrateTypes> OnVibrate;
  static inline Notification<EventTypes, int> OnGameStateEvent;
  // An attribution milestone reached; the argument is the milestone's configured token.
  static inline Notification<const std::string&> OnAttributionEvent;
};

}  // namespace hc
