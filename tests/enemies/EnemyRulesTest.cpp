/*
 * Checks the enemy rules as plain functions, with no engine or scene: numbers go in and a result
 * is compared with a table row. The rules cover life and damage, speeds, the choice of enemy kind,
 * how many enemies may be alive and how quickly they are released, and the repair of bad spawner
 * records. Most rows sit on or next to a limit, because whether a limit itself belongs to the
 * lower or the upper band is part of the rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "enemies/EnemyRules.h"

namespace hc {
namespace {

using namespace EnemyRules;

// The ceiling is the number of started tens of soldiers times the level. At level 3, 10 soldiers
// give 1 x 3 = 3, 11 give 2 x 3 = 6 and 25 give 3 x 3 = 9. An empty or negative army gives 0.
TEST(EnemyRules, LifeCeilingGrowsWithTheArmy) {
  struct Case {
    int soldiers, level, ceiling;
  };
  const Case cases[] = {
      {25, 3, 9}, {5, 3, 3}, {10, 3, 3}, {11, 3, 6}, {0, 3, 0}, {-4, 3, 0}, {1, 1, 1}, {120, 71, 852},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LifeCeiling(c.soldiers, c.level), c.ceiling) << c.soldiers << " soldiers, level " << c.level;
}

// Damage is divided by the difficulty and subtracted, then the rest is held to at most the ceiling
// minus 1. For life 6, damage 1 and an army of 5 at level 3, 6 - 1 = 5 is cut to 3 - 1 = 2. With
// no soldiers the ceiling is 0, so even life 100 ends at -1 and the enemy dies.
TEST(EnemyRules, DamageIsDividedByDifficultyAndHeldBelowTheCeiling) {
  struct Case {
    const char* what;
    float life, damage, difficulty;
    int soldiers, level;
    float lifeAfter;
    int maxLife;
    bool dies;
  };
  const Case cases[] = {
      {"level 3, life 6, army of 25", 6.f, 1.f, 1.f, 25, 3, 5.f, 9, false},
      {"level 3, life 6, army of 5: held at ceiling - 1", 6.f, 1.f, 1.f, 5, 3, 2.f, 3, false},
      {"harder game halves the hit", 6.f, 1.f, 2.f, 25, 3, 5.5f, 9, false},
      {"no soldier left: the first hit kills", 100.f, 0.5f, 1.f, 0, 5, -1.f, 0, true},
      {"exactly zero life dies", 2.f, 2.f, 1.f, 50, 1, 0.f, 5, true},
      {"difficulty 0 counts as 1, not as a division by zero", 6.f, 1.f, 0.f, 25, 3, 5.f, 9, false},
      {"negative difficulty counts as 1", 6.f, 1.f, -2.f, 25, 3, 5.f, 9, false},
  };
  for (const Case& c : cases) {
    const DamageResult r = ApplyDamage(c.life, c.damage, c.difficulty, c.soldiers, c.level);
    EXPECT_FLOAT_EQ(r.life, c.lifeAfter) << c.what;
    EXPECT_EQ(r.maxLife, c.maxLife) << c.what;
    EXPECT_EQ(r.dies, c.dies) << c.what;
  }
}

// Normal and Boss keep the base speed, Bomber gets 1.25 times and Ninja 1.3 times as much.
TEST(EnemyRules, KindSpeedFactors) {
  EXPECT_FLOAT_EQ(KindSpeed(EnemyType::Normal, 6.f), 6.f);
  EXPECT_FLOAT_EQ(KindSpeed(EnemyType::Boss, 6.f), 6.f);
  EXPECT_FLOAT_EQ(KindSpeed(EnemyType::Bomber, 6.f), 7.5f);
  EXPECT_FLOAT_EQ(KindSpeed(EnemyType::Ninja, 10.f), 13.f);
}

// The roll is compared with ninja, bomber, boss and big in that order, and the first threshold
// above it wins. Thresholds are upper bounds, not widths: with 5 and 15, a bomber comes from rolls
// 5 up to but not including 15, a span of 10. A roll equal to a threshold passes on to the next
// kind.
TEST(EnemyRules, WaveKindThresholdsAreTestedInTurnNotSummed) {
  const KindThresholds t{60.f, 25.f, 15.f, 5.f};  // big, boss, bomber, ninja
  struct Case {
    float r;
    EnemyType kind;
  };
  const Case cases[] = {
      {0.f, EnemyType::Ninja},   {4.99f, EnemyType::Ninja},  {5.f, EnemyType::Bomber},   {14.9f, EnemyType::Bomber},
      {15.f, EnemyType::Boss},   {24.9f, EnemyType::Boss},   {25.f, EnemyType::Big},     {59.9f, EnemyType::Big},
      {60.f, EnemyType::Normal}, {149.f, EnemyType::Normal}, {150.f, EnemyType::Normal},
  };
  for (const Case& c : cases) EXPECT_EQ(WaveKind(c.r, t), c.kind) << "r = " << c.r;
  // A designer who gives decreasing values hides the later kinds: the first test wins.
  EXPECT_EQ(WaveKind(10.f, KindThresholds{5.f, 5.f, 5.f, 50.f}), EnemyType::Ninja);
  // 149 is above all four thresholds, so decreasing values still leave room for Normal.
  EXPECT_EQ(WaveKind(149.f, KindThresholds{148.f, 100.f, 50.f, 10.f}), EnemyType::Normal);
}

// The second argument is the limit for Big and the third the limit for Boss, yet Boss is tested
// first. With 40 and 10, rolls 0 to 9 give Boss, 10 to 39 Big, and 40 onwards Normal.
TEST(EnemyRules, GroupKind) {
  EXPECT_EQ(GroupKind(0, 40.f, 10.f), EnemyType::Boss);
  EXPECT_EQ(GroupKind(9, 40.f, 10.f), EnemyType::Boss);
  EXPECT_EQ(GroupKind(10, 40.f, 10.f), EnemyType::Big);
  EXPECT_EQ(GroupKind(39, 40.f, 10.f), EnemyType::Big);
  EXPECT_EQ(GroupKind(40, 40.f, 10.f), EnemyType::Normal);
  EXPECT_EQ(GroupKind(149, 150.f, 0.f), EnemyType::Big);
}

// Up to 18 soldiers the record's count and rate are used, within limits. Above that, the rows fit
// a cap of maxEnemyCount x soldiers / 20, cut to a whole number and held between 20 and 120, and a
// wait of rate / (soldiers / 3). For 19 soldiers and a count of 30 that is 28.5, so 28.
TEST(EnemyRules, ReleaseCapAndWait) {
  struct Case {
    int soldiers, maxEnemyCount;
    float rate;
    int cap;
    float wait;
  };
  const Case cases[] = {
      {10, 30, 1.f, 30, 1.f},  // small army: the record's values
      {18, 30, 1.f, 30, 1.f},  // 18 is still small
      {19, 30, 1.f, 28, 1.f / (19.f / 3.f)},
      {60, 30, 2.f, 90, 2.f / 20.f},  // the example: cap 90, wait rate / 20
      {300, 30, 1.f, 120, 0.01f},     // cap clamped to 120
      {20, 5, 1.f, 20, 0.15f},        // and never below 20
      {0, 30, 1.f, 30, 1.f},          // no army
      {60, 30, 0.f, 90, 0.f},         // no wait: one attempt per frame
      {10, 500, 1.f, 120, 1.f},       // never more than 120 alive
      {10, 30, -1.f, 30, 0.f},        // a negative wait is no wait
  };
  for (const Case& c : cases) {
    const ReleasePlan p = ReleaseCapAndWait(c.soldiers, c.maxEnemyCount, c.rate);
    EXPECT_EQ(p.cap, c.cap) << c.soldiers << " soldiers, max " << c.maxEnemyCount;
    EXPECT_NEAR(p.wait, c.wait, 1e-5f) << c.soldiers << " soldiers, rate " << c.rate;
  }
}

TEST(EnemyRules, StreamSpeedBands) {
  struct Case {
    float distance;
    int soldiers;
    float difficulty;
    float speed;
    bool stop;
  };
  const Case cases[] = {
      {8.f, 12, 1.f, 6.f, true},     // the example: 8 units from an army of 12 (k = 2)
      {8.f, 12, 1.5f, 9.f, true},    // x difficulty
      {10.9f, 12, 1.f, 6.f, true},   // below k + 9 = 11
      {11.f, 12, 1.f, 7.f, true},    // below k + 11
      {13.f, 12, 1.f, 8.f, true},    // below k + 12.5
      {14.5f, 12, 1.f, 9.f, false},  // far: full speed, the scan goes on
      {40.f, 0, 1.f, 9.f, false},
  };
  for (const Case& c : cases) {
    const StreamSpeed s = StreamSpeedFor(c.distance, c.soldiers, c.difficulty);
    EXPECT_FLOAT_EQ(s.speed, c.speed) << "distance " << c.distance;
    EXPECT_EQ(s.stop, c.stop) << "distance " << c.distance;
  }
}

// A number that is too large becomes Replacement and a negative one Normal, so the result is a
// usable type either way; the flag tells the caller that the input was changed.
TEST(EnemyRules, EnemyTypesOutsideTheTableAreClamped) {
  bool valid = true;
  EXPECT_EQ(ClampEnemyType(4, &valid), EnemyType::Ninja);
  EXPECT_TRUE(valid);
  EXPECT_EQ(ClampEnemyType(9, &valid), EnemyType::Replacement);
  EXPECT_FALSE(valid);
  EXPECT_EQ(ClampEnemyType(-1, &valid), EnemyType::Normal);
  EXPECT_FALSE(valid);
}

// Sanitize repairs the record in place and returns a text naming each field it changed. Negative
// rates, percentages and counts become 0, percentages stop at 150, and life is at least 1.
TEST(EnemyRules, BadSpawnerRecordsAreClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EnemySpawnerData d;
  d.enemySpawnRate = -2.f;
  // NaN compares false with every limit, so an ordinary range check would let it through. It has
  // no nearest valid value either, and the default speed takes its place.
  d.enemySpeed = nan;
  d.bigEnemyPercent = 400.f;
  d.bossPercent = -5.f;
  d.bomberPercent = 10.f;
  d.ninjaPercent = 5.f;
  d.maxEnemyCount = -3;
  d.enemyLifeCount = 0;
  const std::string problems = Sanitize(d);
  EXPECT_FLOAT_EQ(d.enemySpawnRate, 0.f);
  EXPECT_FLOAT_EQ(d.enemySpeed, DefaultSpawnerData().enemySpeed);
  EXPECT_FLOAT_EQ(d.bigEnemyPercent, 150.f);
  EXPECT_FLOAT_EQ(d.bossPercent, 0.f);
  EXPECT_FLOAT_EQ(d.bomberPercent, 10.f);
  EXPECT_EQ(d.maxEnemyCount, 0);
  EXPECT_EQ(d.enemyLifeCount, 1);
  for (const char* field :
       {"enemySpawnRate", "enemySpeed", "bigEnemyPercent", "bossPercent", "maxEnemyCount", "enemyLifeCount"})
    EXPECT_NE(problems.find(field), std::string::npos) << field;
  // A value already in range is neither changed nor named.
  EXPECT_EQ(problems.find("bomberPercent"), std::string::npos);

  // An empty text means nothing had to be repaired, and the default record must meet that itself.
  EnemySpawnerData sound = DefaultSpawnerData();
  EXPECT_TRUE(Sanitize(sound).empty());

  GroupEnemySpawnerData g;
  g.enemySpeed = 5.f;
  // The group record has its own overload, which limits the count from above as well, to
  // kMaxLiveEnemies.
  g.maxEnemyCount = 1000000;
  g.enemyLifeCount = -7;
  const std::string groupProblems = Sanitize(g);
  EXPECT_EQ(g.maxEnemyCount, kMaxLiveEnemies);
  EXPECT_EQ(g.enemyLifeCount, 1);
  EXPECT_NE(groupProblems.find("maxEnemyCount"), std::string::npos);
}

}  // namespace
}  // namespace hc
