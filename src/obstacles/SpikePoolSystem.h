#pragma once
// A pit with its own button: like a lava pit (the same door moves and timings), and opening it also
// presses buttonObject down to local height -0.332 in 0.3 s. It has no trigger and no record.

#include "obstacles/PoolSystem.h"

namespace hc {

class SpikePoolSystem : public PoolSystem {
 public:
  SpikePoolSystem() { poolType = PoolType::LavaPool; }  // its doors slide like a lava pit's

  Ref<GameObject> buttonObject;

  void OpenPool() override;
  void SaveData(LevelItemData&) override {}
  void LoadData(const LevelItemData&) override {}
};

}  // namespace hc
