#pragma once
// An enemy truck level item: the truck (EnemyTruckController, its first child, inactive) and the
// crowd's trigger volume (a SystemTrigger tagged "TruckTrigger"). The crowd running into the
// trigger activates the system once, which wakes the truck.
//
// Its record is EnemyTruckData: load places the trigger volume and gives the truck `enemyCount`
// passengers (clamped to 1 up to the truck's seats, one log line naming the level); the truck's own
// stored placement is not applied (the template places it relative to the item). A trigger scale
// that is not above zero would leave the trigger out of the physics world, so the truck could never
// start; it is taken as 1 with a log line. Save stores the trigger, the passenger count and the
// truck's world placement.

#include "level/LevelItemScript.h"
#include "obstacles/IGameSystem.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class EnemyTruckController;

class TruckSystem : public Component, public IGameSystem, public ILevelItemScript {
 public:
  Ref<EnemyTruckController> enemyTruckController;
  Ref<GameObject> triggerTransform;

  void Activate() override;
  bool isActivated() const { return activated_; }

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Awake() override;

 private:
  bool activated_ = false;
};

}  // namespace hc
