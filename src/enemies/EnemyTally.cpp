/*
 * Sums the run's enemy endings and gives each cause its report text.
 */
#include "enemies/EnemyTally.h"

#include <cstddef>

namespace hc {

EnemyTally& EnemyTally::Get() {
  // Made on the first call and kept until the program ends, so counts carry over until Reset.
  static EnemyTally tally;
  return tally;
}

int EnemyTally::Killed() const {
  int n = 0;
  // With 10 shot, 2 contact and 3 stuck, the result is 12.
  for (int i = 0; i < kCauses; ++i)
    if (static_cast<EnemyDeathCause>(i) != EnemyDeathCause::Stuck) n += deaths_[static_cast<std::size_t>(i)];
  return n;
}

const char* EnemyTally::Name(EnemyDeathCause cause) {
  switch (cause) {
    case EnemyDeathCause::Shot:
      return "shot";
    case EnemyDeathCause::Contact:
      return "contact";
    case EnemyDeathCause::Hazard:
      return "hazard";
    case EnemyDeathCause::LevelSystem:
      return "levelSystem";
    case EnemyDeathCause::AirStrike:
      return "airStrike";
    case EnemyDeathCause::Stuck:
      return "stuck";
    case EnemyDeathCause::Other:
      return "other";
  }
  return "other";
}

}  // namespace hc
