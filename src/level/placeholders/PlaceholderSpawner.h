#pragma once
// Stands in for the enemy wave spawner until the enemies arrive: keeps its record and takes its
// turn in the level controller's spawner list exactly as the real spawner does, but releases nothing.

#include <vector>

#include "core/SessionHooks.h"
#include "level/LevelItemScript.h"
#include "platform/Component.h"

namespace hc {

class PlaceholderSpawner : public Component, public ILevelItemScript, public IEnemySpawner {
 public:
  EnemySpawnerData data;
  bool isSpawning = false;

  // The first spawner loaded becomes the live one; every spawner joins the level controller's list.
  void LoadData(const LevelItemData& record) override;
  void SaveData(LevelItemData& record) override { record.enemySpawnerData = data; }

  void StartSpawn() override { isSpawning = true; }
  void ResetAnimations() override {}
  const std::vector<Ref<GameObject>>& EnemyList() const override { return enemies_; }
  void AddOldEnemies(const std::vector<Ref<GameObject>>& old, bool) override {
    enemies_.insert(enemies_.end(), old.begin(), old.end());
  }

 private:
  std::vector<Ref<GameObject>> enemies_;
};

}  // namespace hc
