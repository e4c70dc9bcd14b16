/*
 * Computes a gun's upgraded fire rate, keeping the first rate it sees as the base.
 */
#include "army/Gun.h"

namespace hc {

int Gun::UpgradedFireRate(int baseFireRate, int level, int increasePercent) {
  if (level == 0 || increasePercent <= 0) return baseFireRate;
  constexpr long long kMaxFireRate = 1000000;
  // The division truncates first: base 60, percent 7 and level 3 give 60 + 3 * 8 = 84.
  const long long raised =
      static_cast<long long>(baseFireRate) + static_cast<long long>(level) * (baseFireRate / increasePercent);
  return static_cast<int>(raised > kMaxFireRate ? kMaxFireRate : (raised < 1 ? 1 : raised));
}

void Gun::RaiseFireRate(int level, int increasePercent) {
  if (baseFireRate <= 0) baseFireRate = fireRate;
  fireRate = UpgradedFireRate(baseFireRate, level, increasePercent);
}

}  // namespace hc
