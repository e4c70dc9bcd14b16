#pragma once
// Air support's side of the army upgrades (the start screen's air support button): its price list,
// whether air support is offered in this run, and the notice of a bought or granted step. The air
// support controller implements it; while nothing does, or air support is not offered, the upgrade
// row shows the income button in that place.

#include <vector>

namespace hc {

class IAirSupportUpgrades {
 public:
  virtual ~IAirSupportUpgrades() = default;
  virtual const std::vector<int>& AirSupportUpgradePrices() const = 0;
  // The feature is on and this is not the first level.
  virtual bool AirSupportOffered() const = 0;
  virtual void AirSupportUpgraded(int level, bool isRewarded) = 0;
};

}  // namespace hc
