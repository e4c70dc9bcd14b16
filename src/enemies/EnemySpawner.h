#pragma once
// A moving source of enemies. While spawning it glides along its forward axis at 5 units per second
// and keeps releasing enemies of mixed kinds from the enemy pool, faster and more of them the bigger
// the army is; once a second its speed control slows the stream down as the nearest listed enemies
// reach the army.
//
// A level holds one spawner per stretch of road; only one is active at a time and the most recently
// activated one is `instance`. The level controller activates the next one at every bend and hands
// it the living enemies of the last (AddOldEnemies). The active spawner's `enemyList` is every
// living enemy the level counts: when it becomes empty while the army stands at the finish, the
// level is won.

#include <string>
#include <vector>

#include "core/SessionHooks.h"
#include "enemies/EnemyRules.h"
#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class Enemy;

class EnemySpawner : public Component, public ILevelItemScript, public IEnemySpawner {
 public:
  static inline Ref<EnemySpawner> instance;

  // Units per second the spawner glides forward while spawning.
  static constexpr float kMoveSpeed = 5.f;
  // Entries of spawnersEnemiesList the speed control looks at.
  static constexpr int kSpeedControlEntries = 15;

  std::vector<Ref<GameObject>> enemyList;            // every living enemy counted for the level
  std::vector<Ref<GameObject>> myEnemiesList;        // released or collected by this spawner
  std::vector<Ref<GameObject>> spawnersEnemiesList;  // whose distance drives the speed control

  // ---- Record values (EnemySpawnerData).
  float enemySpawnRate = 1.f;
  float enemySpeed = 6.5f;
  float bigEnemyPercent = 57.f;
  float bossPercent = 20.f;
  float bomberPercent = 12.f;
  float ninjaPercent = 6.5f;
  int maxEnemyCount = 24;
  int enemyLifeCount = 3;

  bool isMove = false;
  float gameDifficulty = 1.f;
  RoutineHandle spawnSystemCor, distanceControlSystemCor, killCor;

  EnemySpawner();

  // ---- Session flow and army.
  void StartSpawn() override;
  void ResetAnimations() override;
  std::vector<Ref<GameObject>> EnemyList() const override { return enemyList; }
  void AddOldEnemies(const std::vector<Ref<GameObject>>& oldEnemies, bool isGroupSpawner) override;
  void SetFinishSettings();

  // ---- Enemies.
  // An enemy died, was vacuumed or went down with its truck: it leaves every list. The last one
  // gone while the army stands at the finish wins the level.
  void RemoveEnemy(GameObject* enemy);
  // Adopts an enemy made elsewhere (a stickman touched by an enemy turns into one).
  void AddCollectableEnemy(GameObject* go);
  // Removes `killAmount` of this spawner's own enemies over `duration` seconds, each with a copy of
  // `killParticle` (a template name; none when empty).
  void StartEnemyKillSystem(int killAmount, float duration, const std::string& killParticle);

  // Living enemies in enemyList (entries whose object is gone do not count).
  int LivingEnemyCount() const;

  // ---- Records.
  void WriteData(const EnemySpawnerData& data);
  EnemySpawnerData ReadData() const;
  void LoadData(const LevelItemData& data) override;
  void SaveData(LevelItemData& data) override;

  // Releases one enemy now (the release routine's step; tests call it). Null when none was made.
  GameObject* ReleaseOne();
  // One pass of the speed control (tests call it).
  void SpeedControlPass();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  Routine SpawnSystem();
  Routine DistanceControlSystem();
  Routine KillSystem(int killAmount, float duration, std::string killParticle);
  void ApplySpeed();
  void CheckWin();
  static void Prune(std::vector<Ref<GameObject>>& list);
  void ReserveLists();
};

}  // namespace hc
