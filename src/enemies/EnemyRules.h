#pragma once
// The enemies' arithmetic in one place, as plain functions: the enemy kinds, the life ceiling that
// scales with the army, damage, the speed factors of the kinds, the spawner's kind thresholds, its
// release cap and wait, the stream speed of its speed control, and the checks of spawner records.

#include <string>

#include "level/LevelData.h"

namespace hc {

// The enemy kinds; the value is also the enemy's kind list in the pool.
enum class EnemyType { Normal = 0, Big = 1, Boss = 2, Bomber = 3, Ninja = 4, Replacement = 5 };

namespace EnemyRules {

inline constexpr int kEnemyTypeCount = 6;
// The spawners draw their kinds on this scale.
inline constexpr float kKindScale = 150.f;
// Live enemies of one spawner never exceed this, whatever its record says.
inline constexpr int kMaxLiveEnemies = 120;

// The kind of an integer value; values outside the table are clamped to it (valid is false then).
EnemyType ClampEnemyType(int value, bool* valid = nullptr);
const char* EnemyTypeName(EnemyType type);

// A difficulty usable as a divisor: values at or below zero, or not finite, read as 1.
float SafeDifficulty(float difficulty);

// ceil(soldiers / 10) x enemyLevel; 0 without soldiers.
int LifeCeiling(int soldiers, int enemyLevel);

struct DamageResult {
  float life = 0.f;
  int maxLife = 0;
  bool dies = false;
};
// One hit: life - damage / difficulty, then held below the ceiling of the army's size.
DamageResult ApplyDamage(float life, float damage, float difficulty, int soldiers, int enemyLevel);

// Run speed of a kind given the stream speed: bombers x 1.25, ninjas x 1.3.
float KindSpeed(EnemyType type, float speed);

struct KindThresholds {
  float bigEnemyPercent = 0.f;
  float bossPercent = 0.f;
  float bomberPercent = 0.f;
  float ninjaPercent = 0.f;
};
// The wave spawner's kind for a draw r in [0, 150]: the thresholds are tested one after the other
// (ninja, bomber, boss, big), not summed.
EnemyType WaveKind(float r, const KindThresholds& t);
// A group pack's kind for an integer draw b in [0, 150): boss, big, else normal.
EnemyType GroupKind(int b, float bigEnemyPercent, float bossPercent);

struct ReleasePlan {
  int cap = 0;       // no release while the spawner counts this many living enemies
  float wait = 0.f;  // seconds to the next release attempt (0: the next frame)
};
// More than 18 soldiers raise the cap to clamp(n / 20 x max, 20, 120) and shorten the wait to
// rate / (n / 3).
ReleasePlan ReleaseCapAndWait(int soldiers, int maxEnemyCount, float spawnRate);

// One entry of the speed control: the stream speed for an enemy `distance` from an army of
// `soldiers`, and whether the scan stops at this entry (the enemy is near the army).
struct StreamSpeed {
  float speed = 0.f;
  bool stop = false;
};
StreamSpeed StreamSpeedFor(float distance, int soldiers, float difficulty);

// The values a spawner carries before (or without) a record: those of a typical early level.
EnemySpawnerData DefaultSpawnerData();
GroupEnemySpawnerData DefaultGroupSpawnerData();

// Checks a record read from a level; out-of-range values are clamped. Returns the problems found
// (empty when the record was sound), as one text for one log line.
std::string Sanitize(EnemySpawnerData& data);
std::string Sanitize(GroupEnemySpawnerData& data);

}  // namespace EnemyRules
}  // namespace hc
