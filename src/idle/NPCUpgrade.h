#pragma once
// One upgrade sold at a stand of the base: an army upgrade ("upgrade0_level" ... "upgrade5_level"),
// the same stored level the main menu's upgrade row raises, so a purchase in either place shows
// in the other. The level is read from the store whenever it is asked for.

#include <string>
#include <vector>

namespace hc {

class Preferences;
class RemoteSettings;

struct NPCUpgrade {
  int upgradeId = 0;
  std::string upgradeString = "upgrade0_level";
  int maxUpgrade = 10;
  std::string priceRemoteName;
  std::string defaultPrices = "100*200";
  std::string description;
  std::string prices;
  int fixedIncreasePerUpgrade = 50;
  std::string eventName;

  // Prices from remote settings (or the defaults); fire rate and damage are uncapped with
  // "idle_upgrades_infinite".
  void SetUpgradeOnStart(const RemoteSettings& remote);
  int GetUpgradeLevel(const Preferences& prefs) const;
  bool IsMaxLevel(const Preferences& prefs) const { return GetUpgradeLevel(prefs) >= maxUpgrade; }
  // Price of the current level: the list's entry, then the last plus the increase per level.
  int GetUpgradePrice(const Preferences& prefs) const;
  int PriceAt(int level) const;
  // Level + 1, stored.
  int Upgrade(Preferences& prefs) const;
};

// A stand's data: its building and the one or two upgrades it sells.
struct NPCUpgradeData {
  std::string name;
  std::string title;  // the panel's heading
  int bindedBuildingType = 0;
  std::vector<NPCUpgrade> npcUpgrades;
  int panelId = 0;
};

}  // namespace hc
