#pragma once
// The run's count of enemies: how many were put into play and how each one ended. Every enemy that
// is armed (SetDefaults, once per life: the wave spawners' releases, group packs, converted
// stickmen, truck passengers) and every jumper placed on a bridge counts as released; every ending
// counts once under its cause. The run summary reports
// these, and "enemies killed" is every ending but the stuck check's.

#include <array>

namespace hc {

enum class EnemyDeathCause {
  Shot,         // the soldiers' bullets, the fire their weapons leave, a truck they shot to pieces
  Contact,      // touching a soldier (ordinary enemies, bomber blasts, a ninja's dash, a jumper)
  Hazard,       // a moving or striking obstacle
  LevelSystem,  // pits, fire walls, spike bridges, boilers, metal balls, the vacuum
  AirStrike,    // the air support's missiles
  Stuck,        // the stuck check: it stopped moving while it should run
  Other,        // ran past the army, a suicide jump, a bridge jumper landing on the bare road
};

class EnemyTally {
 public:
  static constexpr int kCauses = 7;

  static EnemyTally& Get();

  void Reset() { *this = EnemyTally{}; }
  void CountRelease() { ++released_; }
  void CountDeath(EnemyDeathCause cause) { ++deaths_[static_cast<int>(cause)]; }

  int released() const { return released_; }
  int deaths(EnemyDeathCause cause) const { return deaths_[static_cast<int>(cause)]; }
  // Every ending but the stuck check's.
  int Killed() const;

  // "shot", "contact", "hazard", "levelSystem", "airStrike", "stuck", "other".
  static const char* Name(EnemyDeathCause cause);

 private:
  std::array<int, kCauses> deaths_{};
  int released_ = 0;
};

}  // namespace hc
