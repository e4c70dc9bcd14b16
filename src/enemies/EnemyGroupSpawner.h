#pragma once
// A fixed pack of enemies standing idle on the road. One frame after its first frame it makes its
// pack (new objects, not from the pool) around itself and hands them to the current EnemySpawner,
// so they count for the level; once a second it checks the army's distance and, when the army comes
// within 30 units, sets every living member running at it. That happens once.

#include <string>
#include <vector>

#include "enemies/EnemyRules.h"
#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class EnemyGroupSpawner : public Component, public ILevelItemScript {
 public:
  // Distance from the army at which the pack wakes.
  static constexpr float kWakeDistance = 30.f;

  // Enemy templates by kind (0 Normal, 1 Big, 2 Boss); the second set with "optimized_stickman_active".
  std::vector<std::string> enemyPrefabs{"Enemy.Normal", "Enemy.Big", "Enemy.Boss"};
  std::vector<std::string> newEnemyPrefabs{"Enemy.Normal", "Enemy.Big", "Enemy.Boss"};
  std::vector<Ref<GameObject>> enemyList;
  std::vector<Ref<GameObject>> myEnemiesList;

  // ---- Record values (GroupEnemySpawnerData).
  float bigEnemyPercent = 40.f;
  float bossPercent = 10.f;
  float enemySpeed = 6.5f;
  int maxEnemyCount = 8;
  int enemyLifeCount = 3;

  RoutineHandle spawnSystemCor;
  bool isTriggered = false;  // the pack has been woken

  EnemyGroupSpawner();

  void StartSpawn();

  void WriteData(const GroupEnemySpawnerData& data);
  GroupEnemySpawnerData ReadData() const;
  void LoadData(const LevelItemData& data) override;
  void SaveData(LevelItemData& data) override;

  // One look at the army's distance (the watch's step; tests call it). True once the pack woke.
  bool DistanceCheck();

 protected:
  void Start() override;

 private:
  Routine SpawnSystem();
  // Room in the pool keeper's kind lists, routine frames and tweens for the pack just formed.
  void MakeRoomInPools();
  Routine DistanceWatch();

  RoutineHandle watchCor_;
};

}  // namespace hc
