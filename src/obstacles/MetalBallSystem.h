#pragma once
// A metal ball waiting to roll: the crowd running into its trigger (SystemTrigger) activates the
// ball's object, which then rolls (MetalBall). Its record is MetalBallData: the trigger volume and the
// ball's placement and speeds. A record with a ball speed that is not above 0 keeps the template's
// speed (one log line).

#include "level/LevelItemScript.h"
#include "obstacles/IGameSystem.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class MetalBall;

class MetalBallSystem : public Component, public IGameSystem, public ILevelItemScript {
 public:
  Ref<MetalBall> metalBall;
  Ref<GameObject> triggerTransform;

  void Activate() override;
  bool isReleased() const { return released_; }

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Awake() override;

 private:
  bool released_ = false;
};

}  // namespace hc
