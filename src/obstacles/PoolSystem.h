#pragma once
// A pit that swallows enemies. Closed until its operation OpenPool runs (wired to a floor button):
// a lava pit slides its doors apart, a spike pit swings them down. An enemy touching the pit's
// "PoolSystem"-tagged volume while it is open calls DropEnemy and falls; after maxDropCount enemies
// the pit shuts. Its record is PoolSystemData (trigger volume, poolType, maxDropCount).
//
// For the enemies: `PoolSystem* pit = other.GetComponentInParent<PoolSystem>();
// if (pit && pit->isOpened) { pit->DropEnemy(); StartDropProcess(); }` (SpikePoolSystem is one too).

#include "level/LevelItemScript.h"
#include "obstacles/IGameSystem.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class PoolSystem : public Component, public IGameSystem, public ILevelItemScript {
 public:
  using PoolType = ::hc::PoolType;

  PoolType poolType = PoolType::LavaPool;
  Ref<GameObject> frontDoor;
  Ref<GameObject> rearDoor;
  Ref<GameObject> triggerTransform;
  float maxDropCount = 3.f;
  float currentDropCount = 0.f;
  bool isOpened = false;

  static constexpr float kLavaDoorSeconds = 0.75f;
  static constexpr float kSpikeDoorSeconds = 0.3f;

  // Opens a closed pit; its count of fallen enemies starts again from 0.
  virtual void OpenPool();
  void ClosePool();
  // An enemy fell in (only counted while open); the pit shuts at maxDropCount.
  void DropEnemy();
  // The crowd's trigger does not open a pit.
  void Activate() override {}

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Awake() override;
  void MoveDoors(bool open);
};

}  // namespace hc
