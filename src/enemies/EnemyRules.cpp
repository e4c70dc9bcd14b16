/*
 * Pure calculations for the enemies: each result depends on the arguments and constants alone, so
 * spawners and tests can call them in any order. Limits are applied twice on the way from a level
 * record to a release: Sanitize repairs the record's fields, then ReleaseCapAndWait bounds the cap
 * and wait it computes from them and the army's size. The kind functions compare a draw the caller
 * made, so no randomness lives here.
 */
#include "enemies/EnemyRules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace hc::EnemyRules {
namespace {

// Stream formatting keeps the log text short: 2.2 prints as "2.2", where std::to_string would give
// "2.200000".
std::string Num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void Note(std::string& problems, const std::string& what) {
  if (!problems.empty()) problems += "; ";
  problems += what;
}

// Finite and within [lo, hi]; otherwise `fallback` for a non-finite value, the nearest bound else.
void CheckFloat(float& v, const char* name, float lo, float hi, float fallback, std::string& problems) {
  // Must come before the range test: NaN compares false with both bounds and would pass as in
  // range.
  if (!std::isfinite(v)) {
    Note(problems, std::string(name) + " is not a number, " + Num(fallback) + " is used");
    v = fallback;
  } else if (v < lo || v > hi) {
    const float c = std::clamp(v, lo, hi);
    Note(problems,
         std::string(name) + " " + Num(v) + " is outside " + Num(lo) + "-" + Num(hi) + ", " + Num(c) + " is used");
    v = c;
  }
}

void CheckInt(int& v, const char* name, int lo, int hi, std::string& problems) {
  if (v < lo || v > hi) {
    const int c = std::clamp(v, lo, hi);
    Note(problems, std::string(name) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + "-" +
                       std::to_string(hi) + ", " + std::to_string(c) + " is used");
    v = c;
  }
}

constexpr float kMaxSpeed = 100.f;
constexpr float kMaxSpawnRate = 3600.f;
constexpr int kMaxLife = 100000;

}  // namespace

// Clamping keeps the result usable as a list index: 7 becomes Replacement and -1 becomes Normal,
// both with `valid` set to false.
EnemyType ClampEnemyType(int value, bool* valid) {
  const bool ok = value >= 0 && value < kEnemyTypeCount;
  if (valid) *valid = ok;
  return static_cast<EnemyType>(std::clamp(value, 0, kEnemyTypeCount - 1));
}

const char* EnemyTypeName(EnemyType type) {
  switch (type) {
    case EnemyType::Normal:
      return "Normal";
    case EnemyType::Big:
      return "Big";
    case EnemyType::Boss:
      return "Boss";
    case EnemyType::Bomber:
      return "Bomber";
    case EnemyType::Ninja:
      return "Ninja";
    case EnemyType::Replacement:
      return "Replacement";
  }
  return "Normal";
}

float SafeDifficulty(float difficulty) { return (std::isfinite(difficulty) && difficulty > 0.f) ? difficulty : 1.f; }

int LifeCeiling(int soldiers, int enemyLevel) {
  // The integer division does the rounding up, so it has to run before the multiplication: 25
  // soldiers at level 3 give 34 / 10 = 3, then 9.
  if (soldiers <= 0) return 0;
  return (soldiers + 9) / 10 * enemyLevel;
}

DamageResult ApplyDamage(float life, float damage, float difficulty, int soldiers, int enemyLevel) {
  DamageResult r;
  r.life = life - damage / SafeDifficulty(difficulty);
  r.maxLife = LifeCeiling(soldiers, enemyLevel);
  // Life above the ceiling drops to one below it, not onto it: life 12 hit for 1 at difficulty 1
  // leaves 11, and a ceiling of 9 turns that into 8. The death test follows, so it sees the
  // lowered value.
  if (r.life > static_cast<float>(r.maxLife)) r.life = static_cast<float>(r.maxLife) - 1.f;
  r.dies = r.life <= 0.f;
  return r;
}

float KindSpeed(EnemyType type, float speed) {
  if (type == EnemyType::Bomber) return speed * 1.25f;
  if (type == EnemyType::Ninja) return speed * 1.3f;
  return speed;
}

// Each kind gets the gap between its threshold and the highest one tested before it. With ninja 5,
// bomber 10, boss 12 and big 45, a draw of 11 is a boss, 12 to 45 is big and the rest up to 150 is
// normal. A threshold no higher than an earlier one leaves its kind undrawn.
EnemyType WaveKind(float r, const KindThresholds& t) {
  if (r < t.ninjaPercent) return EnemyType::Ninja;
  if (r < t.bomberPercent) return EnemyType::Bomber;
  if (r < t.bossPercent) return EnemyType::Boss;
  if (r < t.bigEnemyPercent) return EnemyType::Big;
  return EnemyType::Normal;
}

// With boss 10 and big 40, draws 0 to 9 give a boss, 10 to 39 a big one and 40 upwards a normal
// one.
EnemyType GroupKind(int b, float bigEnemyPercent, float bossPercent) {
  if (bossPercent > static_cast<float>(b)) return EnemyType::Boss;
  if (bigEnemyPercent > static_cast<float>(b)) return EnemyType::Big;
  return EnemyType::Normal;
}

ReleasePlan ReleaseCapAndWait(int soldiers, int maxEnemyCount, float spawnRate) {
  ReleasePlan p{maxEnemyCount, spawnRate};
  // For 30 soldiers, a maximum of 14 and a rate of 2.2, the cap is 30 / 20 x 14 = 21 and the wait
  // 2.2 / 10 = 0.22 seconds. At 19 soldiers the product truncates to 13 and the lower bound lifts
  // it to 20.
  if (soldiers > 18) {
    const float n = static_cast<float>(soldiers);
    p.cap = std::clamp(static_cast<int>(n / 20.f * static_cast<float>(maxEnemyCount)), 20, kMaxLiveEnemies);
    p.wait = spawnRate / (n / 3.f);
  }
  // These bounds also cover smaller armies, whose cap and wait come straight from the arguments.
  if (!std::isfinite(p.wait) || p.wait < 0.f) p.wait = 0.f;
  p.cap = std::clamp(p.cap, 0, kMaxLiveEnemies);
  return p;
}

// The bands widen with the crowd, one unit per six soldiers. For 30 soldiers at difficulty 1 the
// speed is 6 below 14 units, 7 below 16, 8 below 17.5 and 9 beyond, where the scan goes on to the
// next enemy.
StreamSpeed StreamSpeedFor(float distance, int soldiers, float difficulty) {
  const float k = static_cast<float>(soldiers) / 6.f;
  if (distance < k + 9.f) return {6.f * difficulty, true};
  if (distance < k + 11.f) return {7.f * difficulty, true};
  if (distance < k + 12.5f) return {8.f * difficulty, true};
  return {9.f * difficulty, false};
}

EnemySpawnerData DefaultSpawnerData() {
  EnemySpawnerData d;
  // Newer levels' spawners are derived from the road and keep these: waves about as tough as the
  // stored levels' of the forties, with the bosses rare enough that a young crowd is not met by one
  // at once.
  d.enemySpawnRate = 2.2f;
  d.enemySpeed = 6.5f;
  d.bigEnemyPercent = 45.f;
  d.bossPercent = 12.f;
  d.bomberPercent = 10.f;
  d.ninjaPercent = 5.f;
  d.maxEnemyCount = 14;
  d.enemyLifeCount = 2;
  return d;
}

GroupEnemySpawnerData DefaultGroupSpawnerData() {
  GroupEnemySpawnerData d;
  d.enemySpeed = 6.5f;
  d.bigEnemyPercent = 40.f;
  d.bossPercent = 10.f;
  d.maxEnemyCount = 8;
  d.enemyLifeCount = 3;
  return d;
}

// Repairs the record in place, so a caller that needs the stored values passes a copy. A
// percentage that is not finite becomes 0 rather than the default, which leaves that kind out of
// the draw.
std::string Sanitize(EnemySpawnerData& d) {
  const EnemySpawnerData def = DefaultSpawnerData();
  std::string p;
  CheckFloat(d.enemySpawnRate, "enemySpawnRate", 0.f, kMaxSpawnRate, def.enemySpawnRate, p);
  CheckFloat(d.enemySpeed, "enemySpeed", 0.f, kMaxSpeed, def.enemySpeed, p);
  CheckFloat(d.bigEnemyPercent, "bigEnemyPercent", 0.f, kKindScale, 0.f, p);
  CheckFloat(d.bossPercent, "bossPercent", 0.f, kKindScale, 0.f, p);
  CheckFloat(d.bomberPercent, "bomberPercent", 0.f, kKindScale, 0.f, p);
  CheckFloat(d.ninjaPercent, "ninjaPercent", 0.f, kKindScale, 0.f, p);
  CheckInt(d.maxEnemyCount, "maxEnemyCount", 0, kMaxLiveEnemies, p);
  CheckInt(d.enemyLifeCount, "enemyLifeCount", 1, kMaxLife, p);
  return p;
}

std::string Sanitize(GroupEnemySpawnerData& d) {
  const GroupEnemySpawnerData def = DefaultGroupSpawnerData();
  std::string p;
  CheckFloat(d.enemySpeed, "enemySpeed", 0.f, kMaxSpeed, def.enemySpeed, p);
  CheckFloat(d.bigEnemyPercent, "bigEnemyPercent", 0.f, kKindScale, 0.f, p);
  CheckFloat(d.bossPercent, "bossPercent", 0.f, kKindScale, 0.f, p);
  CheckInt(d.maxEnemyCount, "maxEnemyCount", 0, kMaxLiveEnemies, p);
  CheckInt(d.enemyLifeCount, "enemyLifeCount", 1, kMaxLife, p);
  return p;
}

}  // namespace hc::EnemyRules
