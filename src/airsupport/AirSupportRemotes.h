#pragma once
// Air support's tuning, read from the remote settings when the controller is created:
//
//   "airsupport_active"                        bool   false   the whole feature is on
//   "airsupport_upgrade_prices"                "*" ints       price of the step from level n to n + 1
//   "airsupport_rw_option_active"              bool   false   in a run, a cooling button offers a strike
//                                                             for a rewarded advertisement
//   "airsupport_filling_time"                  4      minutes of cool-down at the base
//   "airsupport_usage_time"                    5      seconds the aircraft hold over the crowd
//   "airsupport_shooting_frequency"            1      seconds of one missile's flight
//   "airsupport_filling_time_pace_perupgrade"  "0*1*1.5*2"  minutes off the cool-down, by (level - 1) mod 4
//   "airsupport_usage_time_perupgrade"         "0*3*3*6"    seconds added to the holding time, same index
//   "airsupport_impact_area"                   "0.5*...*3.0" missile hit radius, by level - 1
//   "airsupport_rw_option_mainmenu_active"     bool   false   a cooling start-screen button offers the reset
//   "airsupport_levelend_active"               bool   false   the aircraft stay behind at the finish
//   "airsupport_shootingdistance_z"            12     how far ahead of the crowd the missiles land
//
// The price list is read even with the feature off (the upgrade row needs it). A list with a piece
// that is not a usable number, a per-upgrade list shorter than four, or a value out of range is
// logged once, naming the key, and the built-in default takes its place.

#include <string>
#include <vector>

namespace hc {

class RemoteSettings;

struct AirSupportKeys {
  static constexpr const char* kActive = "airsupport_active";
  static constexpr const char* kUpgradePrices = "airsupport_upgrade_prices";
  static constexpr const char* kRwOptionActive = "airsupport_rw_option_active";
  static constexpr const char* kCooldown = "airsupport_filling_time";
  static constexpr const char* kActiveTime = "airsupport_usage_time";
  static constexpr const char* kShootingFrequency = "airsupport_shooting_frequency";
  static constexpr const char* kCooldownReduce = "airsupport_filling_time_pace_perupgrade";
  static constexpr const char* kActiveTimeIncrease = "airsupport_usage_time_perupgrade";
  static constexpr const char* kImpactAreas = "airsupport_impact_area";
  static constexpr const char* kRwMainMenuActive = "airsupport_rw_option_mainmenu_active";
  static constexpr const char* kLevelEndActive = "airsupport_levelend_active";
  static constexpr const char* kShootingDistance = "airsupport_shootingdistance_z";
};

struct AirSupportRemotes {
  // The built-in lists.
  static inline const std::string defaultUpgradePrices =
      "500*750*1000*1250*1500*1750*2000*2250*2500*2750*3000*3250*3500*3750*4000*4250*4500*4750*5000*5250";
  static inline const std::string airSupportCooldownReducePerUpgrade = "0*1*1.5*2";
  static inline const std::string airSupportActiveTimeIncreasePerUpgrade = "0*3*3*6";
  static inline const std::string defaultImpactAreas =
      "0.5*0.6*0.8*0.9*1.0*1.2*1.3*1.5*1.7*1.8*1.9*2.0*2.1*2.2*2.3*2.5*2.7*2.8*2.9*3.0";

  bool isAirSupportActive = false;
  std::vector<int> airSupportUpgradePrices;
  bool isRwAirSupportActive = false;
  float airSupportCooldown = 4.f;           // minutes
  float airSupportActiveTime = 5.f;         // seconds
  float airSupportShootingFrequency = 1.f;  // seconds
  std::vector<float> cooldownReducePerUpgrade;
  std::vector<float> activeTimeIncreasePerUpgrade;
  std::vector<float> airSupportImpactAreas;
  bool isRwMainMenuActive = false;
  bool isAirSupportLevelEndActive = false;
  float airSupportShootingDistance = 12.f;

  // Reads every value from `remote` (the engine's remote settings in the game).
  void Read(const RemoteSettings& remote);

  // The lists' readers, also used by the tests: the parsed list, or the default's when `text` has
  // a piece that is not a number above zero (with zero allowed when `allowZero`), or fewer than
  // `minCount` pieces. `problem` is set to what was wrong.
  static std::vector<int> ParsePrices(const std::string& text, std::string* problem = nullptr);
  static std::vector<float> ParseFloats(const std::string& text, const std::string& fallback, size_t minCount,
                                        bool allowZero, std::string* problem = nullptr);
};

}  // namespace hc
