#pragma once
// A building place of the base with its payment zone. Paying the zone's price raises the building a
// level (stored under "IdleBuilding<kind>level"), shows it, and gives the zone the next price, until
// the phase's cap locks it. The upgrader buildings with their own work (generators, the converter,
// stickmen) build on this: they override OnLevelUp and read `level`.

#include <string>

#include "idle/IdleBuildingType.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class LevelEndIdleMoneySlot;
class LevelEndIdleSlot;

class IdleBuildingSite : public Component {
 public:
  static constexpr const char* kProgressKey = "IdleBuilding";
  static inline Notification<IdleBuildingSite&> OnBuildingLevelUp;

  IdleBuildingType type = IdleBuildingType::Barrack;
  int buildingID = 0;
  int level = 0;
  Ref<LevelEndIdleMoneySlot> zone;
  Ref<GameObject> model;  // shown from level 1 on

  bool IsOpen() const { return level >= 1; }
  bool IsMaxLevel() const;
  int Cap() const;
  int NextPrice() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnLevelUp() {}

 private:
  void GiveZonePrice(float delay, bool reset);
  void Opened(LevelEndIdleSlot& slot);
  Notification<LevelEndIdleSlot&>::Token token_ = 0;
  uint64_t mapToken_ = 0;
};

}  // namespace hc
