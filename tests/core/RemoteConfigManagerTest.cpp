/*
 * Checks how remote settings text becomes the typed fields of a RemoteConfigManager. A test loads
 * JSON into a store, may preset fields to stand for values set in the scene, then reads the store
 * into the config and compares the fields and the captured log lines. Presets must come before the
 * read, since the cases turn on which fields an absent or mistyped key overwrites and which it
 * leaves alone. The last test runs the same read on the settings file in the data folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/RemoteConfigManager.h"
#include "core/SessionTestSupport.h"
#include "core/TextParse.h"
#include "core/WeaponLooks.h"

namespace hc {
namespace {

// The JSON is loaded on construction, but config stays untouched until Read(), which leaves room
// to preset scene values. log is declared first, so it is already capturing when the store is
// loaded.
struct Remote {
  explicit Remote(const std::string& json) { store.LoadText(json, "test settings"); }
  RemoteConfigManager& Read() {
    config.GetDataFrom(store);
    return config;
  }
  test::LogCapture log;
  RemoteSettings store;
  RemoteConfigManager config;
};

// Twenty values from 50 down to 12, two apart; both generation lists fall back to it when their
// keys are absent.
const std::vector<int> kTwenty{50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26, 24, 22, 20, 18, 16, 14, 12};

// The presets differ from the fallbacks of the fields that are read always, so the result shows
// which rule a field follows: shopType goes from 3 to 0 although its key is absent, while
// mergeGateThreshold stays 9.
TEST(RemoteConfigManager, AnEmptyStoreKeepsSceneValuesAndGivesTheBuiltInFallbacks) {
  Remote r("{}");
  r.config.mergeGateThreshold = 9;
  r.config.upgradeAvailable = false;
  r.config.shopType = 3;
  r.config.rigidbodyOptimizationActive = true;
  r.config.idleResetMedalActive = true;
  r.config.manPowerCostArray = "1*2";
  RemoteConfigManager& c = r.Read();
  EXPECT_EQ(c.levelIndexes, RemoteConfigManager::DefaultLevelFunnel());
  EXPECT_EQ(c.levelIndexes.substr(0, 9), "1,2,3,4,5");
  // 49 commas separate 50 level numbers.
  EXPECT_EQ(std::count(c.levelIndexes.begin(), c.levelIndexes.end(), ','), 49);
  EXPECT_EQ(c.loopStartIndex, 25);
  EXPECT_EQ(c.stickmanGenerationTimes, kTwenty);
  EXPECT_EQ(c.bossGenerationTimes, kTwenty);
  EXPECT_FALSE(c.rigidbodyOptimizationActive) << "read always";
  EXPECT_FALSE(c.idleResetMedalActive) << "read always";
  EXPECT_EQ(c.shopType, 0) << "read always";
  EXPECT_EQ(c.mergeGateThreshold, 9) << "only if present";
  EXPECT_FALSE(c.upgradeAvailable) << "only if present";
  EXPECT_EQ(c.manPowerCostArray, "1*2");
  EXPECT_TRUE(r.log.lines.empty());
}

TEST(RemoteConfigManager, PresentValuesReplaceTheSceneValues) {
  Remote r(R"({"boss_gate_conversion_rate": 12, "Upgrade_Button_State": false, "Get_button_delay": 1.5,
              "Manpower_Upgrade_Prices": "5*10*15", "level_funnel_v1": "3,1,2", "level_funnel_loop_start_pivot": 1,
              "idle_tag_random_level": "1-5*5-10", "idle_medal_conversion_rate": 0.5, "idle_is_active": true})");
  RemoteConfigManager& c = r.Read();
  EXPECT_EQ(c.mergeGateThreshold, 12);
  EXPECT_FALSE(c.upgradeAvailable);
  EXPECT_FLOAT_EQ(c.getButtonDelay, 1.5f);
  EXPECT_EQ(c.manPowerCostArray, "5*10*15");
  EXPECT_EQ(c.levelIndexes, "3,1,2");
  EXPECT_EQ(c.loopStartIndex, 1);
  // The '*' separates entries, while the '-' stays inside each one.
  EXPECT_EQ(c.idleTagRandomLevel, (std::vector<std::string>{"1-5", "5-10"}));
  EXPECT_FLOAT_EQ(c.idleMedalConversionRate, 0.5f);
  EXPECT_TRUE(c.isIdleLevelEndActive);
}

// A dropped entry leaves no gap: in 30*x*10 the 10 moves up to index 1.
TEST(RemoteConfigManager, GenerationListsDropEntriesThatAreNotIntegers) {
  Remote r(R"({"idle_man_generation_time": "30*x*10", "idle_boss_generation_time": "7"})");
  RemoteConfigManager& c = r.Read();
  EXPECT_EQ(c.stickmanGenerationTimes, (std::vector<int>{30, 10}));
  EXPECT_EQ(c.bossGenerationTimes, (std::vector<int>{7}));
}

// The first entry is the activation level, and 8 is used when it is not an integer. The reminders
// are the integers of the whole list, the first included: 5*12*20 activates at 5 and reminds at 5,
// 12 and 20, while a*12*20 gives 8 with reminders 12 and 20.
TEST(RemoteConfigManager, ColourWheelActivationLevelAndReminders) {
  struct Case {
    const char* text;
    int activation;
    std::vector<int> reminders;
  };
  for (const Case& c : {Case{"a*12*20", 8, {12, 20}}, Case{"5*12*20", 5, {5, 12, 20}}, Case{"9", 9, {9}}}) {
    Remote r(std::string(R"({"stickman_coloring_activation_lvl_V2": ")") + c.text + "\"}");
    RemoteConfigManager& cfg = r.Read();
    EXPECT_EQ(cfg.colorActivationlevel, c.activation) << c.text;
    EXPECT_EQ(cfg.colorWheelReminderLevels, c.reminders) << c.text;
  }
}

// The offer flag is settled before the level is looked at, and its value after that decides,
// whether it came from the store or from the scene.
TEST(RemoteConfigManager, TheRateUsLevelIsReadOnlyWhileTheOfferIsOn) {
  {
    Remote r("{}");
    r.config.rateUsOfferActive = false;
    r.config.rateUsLevel = 11;
    EXPECT_EQ(r.Read().rateUsLevel, 11);
  }
  {
    Remote r(R"({"rate_us_offer_active": true})");
    r.config.rateUsLevel = 11;
    // With the offer on and no level key, the built-in 7 replaces the scene's 11.
    EXPECT_EQ(r.Read().rateUsLevel, 7);
  }
  {
    Remote r(R"({"rate_us_offer_level": 4})");
    r.config.rateUsOfferActive = true;  // switched on in the scene
    EXPECT_EQ(r.Read().rateUsLevel, 4);
  }
  {
    // The store turns the offer off first, so its level 4 is ignored and the scene's 11 stays.
    Remote r(R"({"rate_us_offer_active": false, "rate_us_offer_level": 4})");
    r.config.rateUsOfferActive = true;
    r.config.rateUsLevel = 11;
    EXPECT_EQ(r.Read().rateUsLevel, 11);
  }
}

TEST(RemoteConfigManager, AWrongTypeIsNamedAndKeepsTheSceneValue) {
  Remote r(R"({"boss_gate_conversion_rate": "lots", "Upgrade_Button_State": "maybe", "shop_type": [1]})");
  r.config.mergeGateThreshold = 6;
  r.config.upgradeAvailable = true;
  RemoteConfigManager& c = r.Read();
  EXPECT_EQ(c.mergeGateThreshold, 6);
  EXPECT_TRUE(c.upgradeAvailable);
  // This field is read always, so a mistyped value ends at 0 just as an absent key does; the other
  // two keep what was preset.
  EXPECT_EQ(c.shopType, 0);
  EXPECT_TRUE(r.log.Contains("boss_gate_conversion_rate"));
  EXPECT_TRUE(r.log.Contains("Upgrade_Button_State"));
  EXPECT_TRUE(r.log.Contains("shop_type"));
}

TEST(RemoteConfigManager, TheShippedSettingsFileGivesEveryDependentValue) {
  RemoteSettings store;
  test::LogCapture log;
  const char* source = std::getenv("HC_SOURCE_DIR");
  ASSERT_TRUE(store.LoadFile(std::string(source ? source : ".") + "/data/remote_settings.json"));
  RemoteConfigManager c;
  // Blanked so that the checks on these fields cannot pass on values held before the read.
  c.manPowerCostArray = c.bossCostArray = c.earnCostArray = "";
  c.mergeGateThreshold = 0;
  c.gameDifficultyArrayV3 = "";
  c.idleTagRandomLevel.clear();
  c.idleTagRandomVariable.clear();
  c.GetDataFrom(store);
  // The streamed text is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  for (const std::string* list : {&c.manPowerCostArray, &c.bossCostArray, &c.earnCostArray, &c.gunFireRatePrices,
                                  &c.gunDamagePrices, &c.randomUnlockCostV2, &c.colorPrices, &c.gameDifficultyArrayV3})
    EXPECT_FALSE(list->empty());
  EXPECT_GT(c.mergeGateThreshold, 0);
  EXPECT_GT(c.fireRateIncreaseAmount, 0);
  EXPECT_GT(c.damagePowerIncreaseAmount, 0);
  ASSERT_FALSE(c.idleTagRandomLevel.empty());
  EXPECT_GE(c.idleTagRandomVariable.size(), c.idleTagRandomLevel.size());
  for (const auto& e : c.idleTagRandomLevel) EXPECT_NE(e.find('-'), std::string::npos) << e;
  EXPECT_EQ(c.stickmanGenerationTimes.size(), 20u);
  // Each step of the weapon progress earns a weapon the game has (index n is weapon n + 3, the first
  // three being had from the start), each a different one.
  std::set<int> earned;
  for (const std::string& piece : TextParse::Split(c.progressionWeaponOrder, '*')) {
    const auto index = TextParse::Int(TextParse::Trim(piece));
    ASSERT_TRUE(index.has_value()) << piece;
    EXPECT_TRUE(WeaponLooks::IsWeapon(*index + 3)) << piece;
    // An index of -1 would map to weapon 2, one of the three had from the start, so the weapon
    // check alone is not enough.
    EXPECT_GE(*index, 0) << piece;
    earned.insert(*index);
  }
  // The set keeps a repeated index once, so a repeat in place of another weapon leaves the count
  // short.
  EXPECT_EQ(earned.size(), static_cast<size_t>(WeaponLooks::kWeaponCount - 3));
}

}  // namespace
}  // namespace hc
