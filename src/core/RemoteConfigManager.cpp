/*
 * Copies tuning values from the remote settings store into the manager's public fields. Awake
 * registers the manager as Instance and then starts the read, in which a small reader class
 * settles, key by key, whether the field's current value or a fixed fallback stands in for a
 * missing one. Some lists are split into vectors here, while others stay as raw text. Other code
 * can reach the values through Current, with or without a manager in the scene.
 */
#include "core/RemoteConfigManager.h"

#include "core/TextParse.h"
#include "platform/Engine.h"
#include "platform/RemoteSettings.h"

namespace hc {
namespace {

// The store logs a present value of the wrong type (once, naming the key) and returns the fallback,
// which here is the field's current value.
class Reader {
 public:
  // Keeps a reference, so the store must outlive the reader; GetDataFrom makes one as a local for
  // a single pass.
  explicit Reader(const RemoteSettings& store) : store_(store) {}

  // Only if present.
  void Text(const char* key, std::string& field) {
    if (store_.Has(key)) field = store_.Get(key, field);
  }
  void Int(const char* key, int& field) {
    if (store_.Has(key)) field = store_.GetInt(key, field);
  }
  void Float(const char* key, float& field) {
    if (store_.Has(key)) field = store_.GetFloat(key, field);
  }
  void Bool(const char* key, bool& field) {
    if (store_.Has(key)) field = store_.GetBool(key, field);
  }
  // Always: a missing or malformed value gives the fallback.
  void AlwaysInt(const char* key, int& field, int fallback) { field = store_.GetInt(key, fallback); }
  // The field's current value plays no part here, so one set by the scene or an earlier read does
  // not survive a missing key.
  void AlwaysBool(const char* key, bool& field, bool fallback) { field = store_.GetBool(key, fallback); }
  void AlwaysText(const char* key, std::string& field, const std::string& fallback) {
    field = store_.Get(key, fallback);
  }

 private:
  const RemoteSettings& store_;
};

// "*" list of integers; entries that are not integers are dropped.
std::vector<int> IntList(const std::string& text) {
  // A dropped entry leaves no hole: "50*x*46" gives {50, 46}, so 46 moves from index 2 to index 1.
  std::vector<int> out;
  for (const std::string& e : TextParse::Split(text, '*'))
    if (auto v = TextParse::Int(e)) out.push_back(*v);
  return out;
}

}  // namespace

std::string RemoteConfigManager::DefaultLevelFunnel() {
  std::string s;
  // The comma goes before each id except the first, so the list has no empty entry at either end.
  for (int i = 1; i <= 50; ++i) s += (i > 1 ? "," : "") + std::to_string(i);
  return s;
}

void RemoteConfigManager::Awake() {
  Instance = this;
  GetDataFromTessar();
}

void RemoteConfigManager::GetDataFromTessar() {
  // Without an engine there is no store to ask, and the fields keep their values.
  if (Engine::Exists()) GetDataFrom(Engine::Get().remoteSettings());
}

void RemoteConfigManager::GetDataFrom(const RemoteSettings& store) {
  Reader r(store);
  r.Text("Manpower_Upgrade_Prices", manPowerCostArray);
  r.Text("Boss_Upgrade_Prices", bossCostArray);
  r.Text("Earn_Upgrade_Prices", earnCostArray);
  r.Text("Gun_FireRate_Prices", gunFireRatePrices);
  r.Text("Gun_Damage_Prices", gunDamagePrices);
  r.Bool("Upgrade_Button_State", upgradeAvailable);
  r.Int("FireRate_Upgrade_Percent", fireRateIncreaseAmount);
  r.Int("DamagePower_Upgrade_Percent", damagePowerIncreaseAmount);
  r.Int("Success_Earning_Value", successEarnValue);
  r.Int("Fail_Earning_Value", failEarnValue);
  r.Int("Progression_Rate", progressionRate);
  r.Text("Progression_Weapon_Order2", progressionWeaponOrder);
  r.Float("Get_button_delay", getButtonDelay);
  r.Bool("Automatic_Shop_Open", automaticShopOpen);
  r.Bool("Gun_Upgrade_Status", gunUpgradeStatus);
  r.Int("Interstitial_start_level", interstitialStartLevel);
  // The rate-us level is read only while the offer is on (from the store or the scene).
  r.Bool("rate_us_offer_active", rateUsOfferActive);
  // Needs the switch read just above. With the offer on, a missing level becomes 7 even if the
  // scene set another.
  if (rateUsOfferActive) r.AlwaysInt("rate_us_offer_level", rateUsLevel, 7);
  r.Int("idle_enemy_killed_UI_max", killedEnemyMaxCount);
  r.Int("Shop_Reward_Money", shopRewardMoney);
  r.Text("Random_Unlock_Cost_v2", randomUnlockCostV2);
  r.AlwaysInt("shop_type", shopType, 0);
  r.Bool("stickman_coloring_active", isColorWheelActive);
  r.Text("stickman_coloring_prices", colorPrices);
  r.Int("stickman_coloring_rw", rwCountForColorWheel);
  if (store.Has("stickman_coloring_activation_lvl_V2")) {
    const auto entries = TextParse::Split(store.Get("stickman_coloring_activation_lvl_V2", ""), '*');
    // The first entry is the activation level and also the first reminder level: "8*12*20" gives 8
    // and {8, 12, 20}. If the first is not an integer, as in "x*12*20", the level falls back to 8
    // and the reminders are {12, 20}.
    if (!entries.empty()) {
      colorActivationlevel = TextParse::Int(entries.front()).value_or(8);
      colorWheelReminderLevels.clear();
      for (const std::string& e : entries)
        if (auto v = TextParse::Int(e)) colorWheelReminderLevels.push_back(*v);
    }
  }
  r.Text("Game_Difficulty_Array_v3", gameDifficultyArrayV3);
  r.AlwaysText("level_funnel_v1", levelIndexes, DefaultLevelFunnel());
  r.AlwaysInt("level_funnel_loop_start_pivot", loopStartIndex, kDefaultLoopStartIndex);
  r.Bool("Vertical_Movement", verticalMovement);
  r.Bool("Characters_Scaling_System", isScalingSystem);
  r.Bool("boss_gate_active", isMergeGateActive);
  r.Int("boss_gate_type", mergeGateType);
  r.Int("boss_gate_conversion_rate", mergeGateThreshold);
  r.Bool("optimized_stickman_active", optimizedStickmanActive);
  r.Bool("bullet_optimization_on", spriteBulletsOpen);
  r.AlwaysBool("rigidbody_optimization_active", rigidbodyOptimizationActive, false);
  r.Bool("Truck_Enemy_NavMesh_Radius_On", truckEnemyNavMeshRadiusOn);
  r.Bool("idle_is_active", isIdleLevelEndActive);
  r.Int("idle_max_stickman_transition", idleMaxTransitionCount);
  if (store.Has("idle_tag_random_level"))
    idleTagRandomLevel = TextParse::Split(store.Get("idle_tag_random_level", ""), '*');
  if (store.Has("idle_tag_random_variable"))
    idleTagRandomVariable = TextParse::Split(store.Get("idle_tag_random_variable", ""), '*');
  r.Float("idle_medal_conversion_rate", idleMedalConversionRate);
  r.AlwaysBool("idle_level_medal_reset", idleResetMedalActive, false);
  // One buffer serves both lists, so each text must be parsed before the next read overwrites it.
  std::string times;
  r.AlwaysText("idle_man_generation_time", times, kDefaultGenerationTimes);
  stickmanGenerationTimes = IntList(times);
  r.AlwaysText("idle_boss_generation_time", times, kDefaultGenerationTimes);
  bossGenerationTimes = IntList(times);
  // The key is itself a field, and a blank one skips the lookup.
  if (!debugConsoleKey.empty()) r.Bool(debugConsoleKey.c_str(), isDebugConsoleActive);
}

// Instance is checked on every call, so a caller given the fallback early gets the scene's manager
// once it has woken. The fallback is built on first use and shared.
const RemoteConfigManager& RemoteConfigManager::Current() {
  static const RemoteConfigManager fallback;
  const RemoteConfigManager* r = Instance.Get();
  return r ? *r : fallback;
}

}  // namespace hc
