#pragma once
// Air support's side of the army upgrades (the start screen's air support button): its price list
// and the notice of a bought or granted step. The air support controller implements it; until it
// is in the game, the upgrade row shows the income button in that place.

#include <vector>

namespace hc {

class IAirSupportUpgrades {
 public:
  virtual ~IAirSupportUpgrades() = default;
  virtual const std::vector<int>& AirSupportUpgradePrices() const = 0;
  virtual void AirSupportUpgraded(int level, bool isRewarded) = 0;
};

}  // namespace hc
