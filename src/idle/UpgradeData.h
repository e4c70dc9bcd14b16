#pragma once
// The static data of one upgradable building of the base and the rules every such building
// shares: the price of each level, the level cap of a phase, the model shown for a level, and the
// stored level (preference `upgradeString` + `upgradeId`, e.g. "manpower10" for the barrack).

#include <string>

namespace hc {

class Preferences;

struct UpgradeData {
  std::string upgradeString;
  int upgradeId = 0;
  int buildingType = 0;  // IdleBuildingType number: selects the price list
  int upgradeLimit = 99;
  int modelNeededUpgradeAmount = 2;
  int modelCount = 1;
  std::string progressPerUpgrade = "50*150*250*450*550*650*750*850";
  int fixedIncreasePerUpgrade = 100;
  bool isOneUpgrade = false;

  // Highest level a stored value may hold (the infinite last phase's cap).
  static constexpr int kMaxLevel = 9999;

  std::string Key() const { return upgradeString + std::to_string(upgradeId); }
  // The stored level; a value of the wrong kind or out of 0 ... kMaxLevel is logged and clamped.
  int GetUpgradeLevel(Preferences& prefs) const;
  void SetUpgradeLevel(Preferences& prefs, int level) const;
  // Price of `level` (0: building it). Past the list: the last price plus the increase per level.
  int GetProgressNeeded(int level) const;
  // Cap of a phase: 1 for a single-level building, 99 with no phase, 9999 in the last phase when
  // upgrades are infinite, else the phase's `neededUpgradeLevel`.
  static int UpgradeLimit(bool isOneUpgrade, bool hasPhase, int phaseCap, bool isLastMap, bool infinite);
  // Takes the list of this building's kind (the last list past the end); nothing for no lists.
  void SetUpgradePrices(const std::string& commaSeparatedLists);
  // Model step of a level: levels 0 and 1 show models 0 and 1, later ones one step per
  // `modelNeededUpgradeAmount` levels, never past the last model.
  int ModelIndex(int level) const;
};

}  // namespace hc
