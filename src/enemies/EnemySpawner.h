#pragma once
// A moving source of enemies. It stands on its stretch of road ahead of the army, facing it, and
// while spawning glides away from the army at 5 units per second (the army's own pace, so the gap
// holds) until it reaches the end of its stretch: a few units before the next bend, or just past the
// enemies' gathering point at the finish. It keeps releasing enemies of mixed kinds from the enemy
// pool, faster and more of them the bigger the army is; they run the way it faces, at the army.
// Once a second its speed control slows the stream down as the nearest listed enemies reach the
// army.
//
// A level holds one spawner per stretch of road; only one is active at a time and the most recently
// activated one is `instance`. The level controller activates the next one at every bend and hands
// it the living enemies of the last (AddOldEnemies). The active spawner's `enemyList` is every
// living enemy the level counts: when it becomes empty while the army stands at the finish, the
// level is won.

#include <array>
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

  // Units per second the spawner glides away from the army while spawning.
  static constexpr float kMoveSpeed = 5.f;
  // Where a glide ends: this far before a bend's turn point on the glide line, or this far past the
  // finish's gathering point. A point counts as on the line within kGlideLineWidth of it.
  static constexpr float kStopBeforeBend = 6.f;
  static constexpr float kStopPastGathering = 2.f;
  static constexpr float kGlideLineWidth = 6.f;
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
  // Units the spawner may still glide (measured from the road when spawning starts); negative until
  // then. A spawner with no road end on its line glides on.
  float glideLeft = -1.f;
  float gameDifficulty = 1.f;
  RoutineHandle spawnSystemCor, distanceControlSystemCor, killCor;

  EnemySpawner();

  // ---- Session flow and army.
  void StartSpawn() override;
  void ResetAnimations() override;
  const std::vector<Ref<GameObject>>& EnemyList() const override { return enemyList; }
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
  // How far the spawner may glide from where it stands before its stretch of road ends (the bends'
  // turn points ahead on its line, the finish's gathering point); infinity without either.
  float MeasureGlide() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  // The level's first spawner fills the pool keeper's enemy kinds (FillPoolsForLevel).
  void Start() override;
  void Update() override;

 public:
  // Makes the enemies the level will have out at once ahead, behind the loading screen, once per
  // scene: for each kind, what the level's spawners let out at once for the starting crowd (the
  // release cap and those still shown dying), with a margin; and their routine frames. (A group
  // pack makes room for its own enemies when it forms.)
  static void FillPoolsForLevel();
  // Enemies of each kind FillPoolsForLevel makes for spawners `spawners` and a starting crowd of
  // `soldiers` (indexed by EnemyType).
  static std::array<int, 6> EnemiesToFill(const std::vector<const EnemySpawner*>& spawners, int soldiers);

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
