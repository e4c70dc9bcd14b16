#pragma once
// The start screen's army upgrades: six stored levels the player buys one step at a time with
// money, or, when the money is short, is granted once for watching a rewarded advertisement.
//
//   index  upgrade      level key         table                 max  read by
//   0      manpower     "upgrade0_level"  manpowerUpgradeCosts  20   the crowd's starting head-count
//   1      income       "upgrade1_level"  earnUpgradeCosts      20   the level-end reward (UIManager)
//   2      boss         "upgrade2_level"  bossUpgradeCosts      20   the crowd's boss soldiers
//   3      fire rate    "upgrade3_level"  _fireRateUpgradeCosts 10   guns ("FireRateLevel" = steps bought)
//   4      damage       "upgrade4_level"  _damageUpgradeCosts   10   bullets ("DamagePowerLevel")
//   5      air support  "upgrade5_level"  airSupportCosts       20, never past the price list
//
// A level key never written reads as level 1. The free grant of index i is used once per period
// ("Free_Upgrade_wReward<i>" = 1): indices 0-2 get it back when a level is won, 3-5 when the game
// scene starts (the session flow resets the keys).
//
// Every button face that shows an index is an UpgradeSlot; the start screen's row has one slot per
// index and the weapon pop-up at the level end two more (fire rate and damage). All slots are
// refreshed after every change of the money balance and after every upgrade.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "airsupport/IAirSupportUpgrades.h"
#include "core/PrefConstants.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class RemoteConfigManager;
class UIButton;
class UIImage;
class UIText;

// What one button shows for its index.
struct UpgradeState {
  enum class Face { Affordable, OfferAdvertisement, AdvertisementUsed, Max };
  int level = 1;  // clamped to the maximum (and to the air support price list)
  int cost = 0;
  Face face = Face::Affordable;
  bool usable = true;
  std::string priceLabel;  // the cost or "MAX"
  // The advertisement face's word: "FREE", or "NO AD" while no advertisement can be shown.
  std::string videoLabel = "FREE";
};

struct UpgradeSlot {
  int index = 0;
  Ref<UIButton> button;
  Ref<UIText> moneyText;  // price or "MAX"
  Ref<UIText> lvlText;    // "LV 3"
  Ref<GameObject> priceFace, videoFace, maxFace;
  Ref<UIText> videoText;  // "FREE" or "NO AD"
  Ref<GameObject> grayFilter;
  Ref<UIImage> background;  // takes the grey look at the maximum
  Color normalColor = Colors::kWhite;
};

class UpgradeController : public Component {
 public:
  static inline Ref<UpgradeController> Instance;
  // Raised after every upgrade with the upgraded index's level key (for example "upgrade2_level").
  static inline Notification<const std::string&> OnUpgrade;

  static constexpr int kUpgradeCount = 6;
  static constexpr int kGunMaxLevel = 10;
  static const std::array<int, 20> kDefaultArmyCosts;  // manpower, income and boss
  static const std::array<int, 20> kDefaultGunCosts;   // fire rate and damage (ten, twice)
  static const Color kGrayColor;

  // ---- Authored.
  std::vector<UpgradeSlot> slots;
  Ref<GameObject> incomeButton, airSupportButton;  // share one place in the row
  int maxUpgradeLevel = 20;
  std::array<int, 20> manpowerUpgradeCosts = kDefaultArmyCosts;
  std::array<int, 20> earnUpgradeCosts = kDefaultArmyCosts;
  std::array<int, 20> bossUpgradeCosts = kDefaultArmyCosts;
  std::array<int, 20> _fireRateUpgradeCosts = kDefaultGunCosts;
  std::array<int, 20> _damageUpgradeCosts = kDefaultGunCosts;
  std::vector<int> airSupportCosts = std::vector<int>(20, 0);
  int _lastSelectedUpgrade = 3;

  static std::string LevelKey(int index) { return PrefConstants::UpgradeLevel(index); }
  static std::string FreeGrantKey(int index) { return PrefConstants::FreeUpgradeReward(index); }

  // Reads the five remote price lists into the tables. The lists are used only when the manpower
  // list holds a "*"; a list with fewer pieces than its table uses (20, or 10 for fire rate and
  // damage) or with a piece that is not a positive whole number keeps that table's defaults, with
  // one log line naming the key.
  void LoadPrices(const RemoteConfigManager& remote);
  // The price of the next step of an index at a level (0 outside 0-5).
  int CostAt(int index, int level) const;
  // What button `index` shows for the stored levels, money and free grants.
  UpgradeState StateOf(int index) const;
  // The level an index stops at (20; 10 for fire rate and damage; the air support list's length).
  int MaxLevelOf(int index) const;

  // The buttons' action: one step for money, or the rewarded grant when the money is short.
  void UpgradeButton(int upgradeIndex);
  // The rewarded advertisement's answer for `_lastSelectedUpgrade` (1 = watched to the end).
  void UpgradeRewardedCallBack(int val);
  // Refreshes every slot; with `isAnim` the slots of `upgradeIndex` play the press animation.
  void SetActiveUpgrades(int upgradeIndex, bool isAnim);
  // Air support is active: its button takes the income button's place.
  void SetAirSupportActiveUI(IAirSupportUpgrades& airSupport);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplyStep(int index, int newLevel, bool rewarded);
  IAirSupportUpgrades* airSupport_ = nullptr;
  bool started_ = false;
};

}  // namespace hc
