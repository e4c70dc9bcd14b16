#pragma once
// The idle base's tuning, read once from remote settings when the record is created. A key that is
// missing keeps its default; a list entry that is not a whole number is logged and skipped.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Notification.h"

namespace hc {

class RemoteSettings;

namespace IdleRemoteKeys {
inline constexpr const char* kUpgradePerPhase = "idle_building_level_for_phases";
inline constexpr const char* kLevelPerPhase = "idle_level_progress_for_phases";
inline constexpr const char* kUpgradePrices = "idle_building_upgrade_price";
inline constexpr const char* kStackLimit = "idle_stickman_coin_stack_limit";
inline constexpr const char* kPlayerSpeed = "idle_stickman_pace";
inline constexpr const char* kDropSpeed = "idle_building_upgrade_zone_pace";
inline constexpr const char* kCollectPace = "idle_currency_collect_pace";
inline constexpr const char* kGenerateSpeed = "idle_monument_currency_generation";
inline constexpr const char* kConversionRatio = "idle_bank_conversion_ratio";
inline constexpr const char* kZoom = "idle_zoom_in_ratio";
inline constexpr const char* kInfiniteUpgrades = "idle_upgrades_infinite";
}  // namespace IdleRemoteKeys

class IdleRemotes : public Component {
 public:
  static inline Notification<const IdleRemotes&> OnIdleRemotesInitilized;

  std::vector<int> neededUpgradePerPhase{3, 6, 9, 12};
  std::vector<int> neededLevelPerPhase{5, 10, 15, 20};
  std::vector<std::string> buildingUpgradePrices;  // one "p1*p2*..." text per building kind
  int stackLimit = 30;
  float playerSpeed = 35.f;
  float currencyDropSpeed = 0.15f;
  float currencyCollectPace = 0.2f;
  float currencyGenerateSpeed = 3.f;
  float currencyConversionRatio = 1.f;
  float cameraOrthoSize = 60.f;
  bool isInfiniteUpgradeActive = false;
  // Which of the two phase lists the remote store itself set (the phase files' own values stand
  // otherwise).
  bool upgradePerPhaseFromRemote = false, levelPerPhaseFromRemote = false;

  static const char* DefaultPrices();
  // Reads every key from `settings` and raises OnIdleRemotesInitilized.
  void Read(const RemoteSettings& settings);
  // Price `level` (0: the first) of building kind `type`; the last price of the list past its end.
  int Price(int type, int level) const;

 protected:
  void Awake() override;
};

}  // namespace hc
