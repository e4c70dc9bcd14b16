#pragma once
// Tuning values that can change without a new build. Read once, when the game scene is created,
// from the remote settings store; every reader sees the same values for the rest of the scene.
// Keys read "only if present" keep the scene value below when the store has none; keys read
// "always" take the built-in fallback when the store has none. A present value of the wrong type
// is logged once (naming the key) and treated like a missing one.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class RemoteSettings;

class RemoteConfigManager : public Component {
 public:
  static inline Ref<RemoteConfigManager> Instance;
  // The scene's manager, or one holding the built-in defaults where no scene has one (screens
  // built on their own).
  static const RemoteConfigManager& Current();

  // Upgrades (prices are "*" lists of integers).
  std::string manPowerCostArray =
      "50*150*350*500*700*1000*1350*1700*2000*2400*2800*3250*3750*4500*5000*6000*7500*10000*12000*13000";
  std::string bossCostArray =
      "50*150*350*500*700*1000*1350*1700*2000*2400*2800*3250*3750*4500*5000*6000*7500*10000*12000*13000";
  std::string earnCostArray =
      "50*150*350*500*700*1000*1350*1700*2000*2400*2800*3250*3750*4500*5000*6000*7500*10000*12000*13000";
  std::string gunFireRatePrices = "250*500*950*1350*1800*2200*2700*3000*5000*8000";
  std::string gunDamagePrices = "250*500*950*1350*1800*2200*2700*3000*5000*8000";
  bool upgradeAvailable = true;
  int fireRateIncreaseAmount = 10;
  int damagePowerIncreaseAmount = 10;
  // Level end.
  int successEarnValue = 100;
  int failEarnValue = 30;
  int progressionRate = 20;
  std::string progressionWeaponOrder = "3*4*5*6*7*8*9*10*11*12";
  float getButtonDelay = 2.f;
  bool automaticShopOpen = false;
  bool gunUpgradeStatus = true;
  int interstitialStartLevel = 3;
  bool rateUsOfferActive = false;
  int rateUsLevel = 7;
  int killedEnemyMaxCount = 50;
  // Shop and colours.
  int shopRewardMoney = 300;
  std::string randomUnlockCostV2 = "500*750*1000*1500*2000*3000";
  int shopType = 0;
  bool isColorWheelActive = true;
  std::string colorPrices = "500*750*1000*1500*2000";
  int rwCountForColorWheel = 2;
  int colorActivationlevel = 8;
  std::vector<int> colorWheelReminderLevels{8, 12, 20};
  // Difficulty and the level running order.
  std::string gameDifficultyArrayV3 = "1*1.1*1.2*1.3*1.4*1.5";
  std::string levelIndexes;  // "," list of level ids
  int loopStartIndex = 25;
  // Army, gates, pools, enemies.
  bool verticalMovement = false;
  bool isScalingSystem = true;
  bool isMergeGateActive = true;
  int mergeGateType = 0;
  int mergeGateThreshold = 5;
  bool optimizedStickmanActive = true;
  bool spriteBulletsOpen = false;
  bool rigidbodyOptimizationActive = false;
  bool truckEnemyNavMeshRadiusOn = true;
  // Idle base.
  bool isIdleLevelEndActive = false;
  int idleMaxTransitionCount = 15;
  std::vector<std::string> idleTagRandomLevel{"1-5", "5-10", "10-20", "20-40", "40-100000"};
  std::vector<std::string> idleTagRandomVariable{"10-20", "20-35", "30-50", "45-70", "60-100"};
  float idleMedalConversionRate = 1.f;
  bool idleResetMedalActive = false;
  std::vector<int> stickmanGenerationTimes;
  std::vector<int> bossGenerationTimes;
  // The on-device developer console; its key is configuration.
  std::string debugConsoleKey = "debug_console_active";
  bool isDebugConsoleActive = false;

  // The ids 1 to 50 joined by ",".
  static std::string DefaultLevelFunnel();
  static constexpr int kDefaultLoopStartIndex = 25;
  static constexpr const char* kDefaultGenerationTimes = "50*48*46*44*42*40*38*36*34*32*30*28*26*24*22*20*18*16*14*12";

  // Reads every key once (called at creation).
  void GetDataFromTessar();
  void GetDataFrom(const RemoteSettings& store);

 protected:
  void Awake() override;
};

}  // namespace hc
