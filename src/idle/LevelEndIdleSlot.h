#pragma once
// A building's payment zone: a marked patch of ground in front of it. The building gives the zone a
// price (SetNewSlot); while the avatar stands in it, carried items pay one unit each until the
// zone is full and opens. Progress is stored under key + building kind number + "progress".
//
// The base keeps the shared data and the stored progress; LevelEndIdleMoneySlot is the kind paid
// with carried items. The avatar's trigger relay calls the three contact operations.

#include <string>

#include "idle/IdleBuildingType.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class IdlePlayerController;
class ParticleEffect;

class LevelEndIdleSlot : public Component {
 public:
  static inline Notification<LevelEndIdleSlot&> OnSlotOpened;

  IdleBuildingType idleBuildingType = IdleBuildingType::Barrack;
  int unlockPrice = 50;
  int activeCurrency = 0;
  int buildingID = 0;
  int proggression = 0;
  Ref<IdlePlayerController> player;
  Ref<ParticleEffect> onOpenParticle;
  Ref<GameObject> lockImage;

  bool IsSlotOpened() const { return proggression >= unlockPrice; }
  // Refuses payments (a building at its phase cap).
  bool locked = false;

  virtual void UpdateSlot() {}
  virtual void OnPlayerStay() {}
  virtual void OnPlayerEnter() {}
  virtual void OnPlayerExit() {}
  virtual void OnAreaContinue() {}
  virtual void OnFinishLineReached() {}
  virtual void SetNewSlot(int newCost, float delay, bool resetProgression, const std::string& key);
  virtual void Reset() {}

  void OpenLockImage();
  void CloseLockImage();
  void SlotOpened();

  static std::string ProgressKey(const std::string& key, IdleBuildingType type);
  // Stored progress; a wrong kind or a value outside 0 ... price is logged and clamped.
  static int GetSlotProggression(IdleBuildingType type, const std::string& key, int price);
  static void SetSlotProggression(IdleBuildingType type, const std::string& key, int value);

 protected:
  void Start() override;
};

}  // namespace hc
