#pragma once
// A fire wall system: EnableSystem() (once; wired to a floor button) fires 40 volleys 0.15 s apart
// (6 s in all); each volley makes every FirewallGun among its children fire once. The crowd's trigger
// does not start it. Its record is GameSystemData (the trigger volume).

#include "level/LevelItemScript.h"
#include "obstacles/IGameSystem.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class FirewallSystem : public Component, public IGameSystem, public ILevelItemScript {
 public:
  bool isEnabled = false;
  Ref<GameObject> triggerTransform;

  static constexpr int kVolleys = 40;
  static constexpr float kVolleySeconds = 0.15f;

  void EnableSystem();
  void Activate() override {}

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 private:
  Routine Volleys();
};

}  // namespace hc
