#pragma once
// A bridge of hanging spikes: DropSpikes() (wired to a floor button) lets the spikes fall two at a
// time (elements 2k and 2k + 1), 0.1 s between pairs; an odd last spike stays. Each falling spike
// shatters on the ground (BridgeSpike). The crowd's trigger does not start it. Its record is
// GameSystemData (the trigger volume).

#include <vector>

#include "level/LevelItemScript.h"
#include "obstacles/IGameSystem.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class SpikeBridgeSystem : public Component, public IGameSystem, public ILevelItemScript {
 public:
  std::vector<Ref<GameObject>> spikes;  // in pairs
  Ref<GameObject> triggerTransform;

  static constexpr float kPairSeconds = 0.1f;

  void DropSpikes();
  void Activate() override {}

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Awake() override;

 private:
  Routine Drop();
  static void Release(GameObject* spike);
};

}  // namespace hc
