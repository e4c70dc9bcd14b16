/*
 * Computes a weapon's upgraded fire rate from a base remembered on the first call.
 */
#include "army/Gun.h"

namespace hc {

void Gun::RaiseFireRate(int level, int increasePercent) {
  if (baseFireRate <= 0) baseFireRate = fireRate;
  fireRate = baseFireRate;
  if (level == 0 || increasePercent <= 0) return;
  // The integer division comes first: base 60, level 2 and percent 25 add 2 x (60 / 25) = 4,
  // giving 64. The sum is widened to long long so that it cannot overflow before being limited to
  // 1 through 1000000.
  const long long raised =
      static_cast<long long>(baseFireRate) + static_cast<long long>(level) * (baseFireRate / increasePercent);
  fireRate = raised > 1000000 ? 1000000 : (raised < 1 ? 1 : static_cast<int>(raised));
}

}  // namespace hc
