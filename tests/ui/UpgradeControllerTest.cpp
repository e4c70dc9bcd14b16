/*
 * Plays the upgrade panel through a running game scene and checks its prices, button faces,
 * purchases and their effects. A test first stores money and levels in the preferences, then
 * starts or loads the scene, presses buttons by name through the fixture, and reads the result
 * back from the preferences, the panel's state, the log or the analytics sink. The indexes used
 * throughout are 0 manpower, 1 income, 2 boss, 3 fire rate, 4 damage and 5 air support. Where a
 * button is off screen, the controller is called directly, so that its own refusal is tested too.
 */
#include <gtest/gtest.h>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "army/CrowdRules.h"
#include "combat/WeaponFormulas.h"
#include "core/RemoteConfigManager.h"
#include "level/PathFollower.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "ui/UIFixture.h"

namespace hc::test {
namespace {

// Gives strings and ints alike as text, so -50 compares equal to "-50" whichever way the event
// holds it. A missing name, or a value of another type, gives "?", which fails the comparison
// visibly.
std::string Param(const AnalyticsEvent& e, const std::string& name) {
  for (const auto& [k, v] : e.params)
    if (k == name) {
      if (auto* s = std::get_if<std::string>(&v)) return *s;
      if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    }
  return "?";
}

// The army tables take the list of twenty and the gun tables the list of ten. Their first prices,
// 10 and 5, differ from the default 50 and 250, so the price at level 1 tells which table is in
// use.
const std::string kTwenty = "10*20*30*40*50*60*70*80*90*100*110*120*130*140*150*160*170*180*190*200";
const std::string kTen = "5*6*7*8*9*10*11*12*13*14";

struct PriceCase {
  const char* what;
  std::string manpower, earn, boss, fire, damage;
  int manpower1, earn1, boss1, fire1, damage1;  // the first price of each table
  const char* logged;                           // a key the log names, or ""
};

TEST(UpgradeController, PriceTablesFromRemoteListsFallBackPerListWhenUnusable) {
  const PriceCase cases[] = {
      {"all usable", kTwenty, kTwenty, kTwenty, kTen, kTen, 10, 10, 10, 5, 5, ""},
      {"no * in the manpower list: every table keeps its defaults", "100", kTwenty, kTwenty, kTen, kTen, 50, 50, 50,
       250, 250, ""},
      {"empty manpower list", "", kTwenty, kTwenty, kTen, kTen, 50, 50, 50, 250, 250, ""},
      {"a short income list keeps only its own defaults", kTwenty, "1*2*3", kTwenty, kTen, kTen, 10, 50, 10, 5, 5,
       "Earn_Upgrade_Prices"},
      {"a word among the boss prices", kTwenty, kTwenty, "10*20*x*40*50*60*70*80*90*100*1*2*3*4*5*6*7*8*9*10", kTen,
       kTen, 10, 10, 50, 5, 5, "Boss_Upgrade_Prices"},
      {"a negative fire-rate price", kTwenty, kTwenty, kTwenty, "5*-6*7*8*9*10*11*12*13*14", kTen, 10, 10, 10, 250, 5,
       "Gun_FireRate_Prices"},
      {"a short manpower list", "1*2*3", kTwenty, kTwenty, kTen, kTen, 50, 10, 10, 5, 5, "Manpower_Upgrade_Prices"},
  };
  // The manpower list decides for the others: without a * in it ("100" or empty) no table is
  // replaced. "1*2*3" does have one, so only manpower falls back to 50 while income and boss still
  // become 10.
  for (const PriceCase& c : cases) {
    UISession s;
    s.Start(3);
    RemoteConfigManager remote;
    remote.manPowerCostArray = c.manpower;
    remote.earnCostArray = c.earn;
    remote.bossCostArray = c.boss;
    remote.gunFireRatePrices = c.fire;
    remote.gunDamagePrices = c.damage;
    UpgradeController& up = s.upgrades();
    // Puts the defaults back after the scene's start, so that a table LoadPrices leaves alone is
    // sure to show 50 or 250.
    up.manpowerUpgradeCosts = up.earnUpgradeCosts = up.bossUpgradeCosts = UpgradeController::kDefaultArmyCosts;
    up._fireRateUpgradeCosts = up._damageUpgradeCosts = UpgradeController::kDefaultGunCosts;
    // Drops what the start logged; the checks below must see only the lines written by LoadPrices.
    s.log.lines.clear();
    up.LoadPrices(remote);
    EXPECT_EQ(up.CostAt(0, 1), c.manpower1) << c.what;
    EXPECT_EQ(up.CostAt(1, 1), c.earn1) << c.what;
    EXPECT_EQ(up.CostAt(2, 1), c.boss1) << c.what;
    EXPECT_EQ(up.CostAt(3, 1), c.fire1) << c.what;
    EXPECT_EQ(up.CostAt(4, 1), c.damage1) << c.what;
    if (*c.logged) {
      EXPECT_TRUE(s.log.Contains(c.logged)) << c.what;
    } else {
      // The two texts cover all five price keys, army and gun. Falling back as a whole, for want
      // of a * in the manpower list, is expected to be silent too.
      EXPECT_EQ(s.log.Count("Upgrade_Prices") + s.log.Count("Gun_"), 0) << c.what;
    }
  }
}

TEST(UpgradeController, AFreshInstallShowsLevelOneAndTheDefaultPrices) {
  UISession s;
  s.Start(1);
  UpgradeController& up = s.upgrades();
  for (int i = 0; i < 5; ++i) {
    const UpgradeState st = up.StateOf(i);
    EXPECT_EQ(st.level, 1) << i;
    EXPECT_EQ(st.cost, i < 3 ? 50 : 250) << i;
    EXPECT_EQ(st.face, UpgradeState::Face::OfferAdvertisement) << "no money yet: a free step is offered";
  }
  EXPECT_EQ(up.slots[0].lvlText->text, "LV 1");
  EXPECT_EQ(up.slots[0].moneyText->text, "50");
}

TEST(UpgradeController, ExactMoneyBuysTheStepAndLeavesNothing) {
  UISession s;
  // Exactly the default price at level 1, so this checks the edge where money equals cost.
  s.engine.prefs().SetInt("GoldCounter", 50);
  s.Start(1);
  std::vector<std::string> raised;
  auto token = UpgradeController::OnUpgrade.Subscribe([&](const std::string& key) { raised.push_back(key); });
  ASSERT_TRUE(s.OnScreen("UpgradeButton0"));
  s.Tap("UpgradeButton0");
  // The event is static while the handler writes to a local vector, so it must be removed before
  // the vector goes away.
  UpgradeController::OnUpgrade.Unsubscribe(token);
  EXPECT_EQ(s.Money(), 0);
  EXPECT_EQ(s.engine.prefs().GetInt("upgrade0_level"), 2);
  EXPECT_EQ(raised, std::vector<std::string>{"upgrade0_level"});
  EXPECT_FALSE(s.engine.prefs().HasUnsavedChanges()) << "a paid step is saved at once";
  const auto tx = s.sink->Named("currency_transaction");
  // An ASSERT, because the lines below read tx[0].
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(Param(tx[0], "amount"), "-50");
  EXPECT_EQ(Param(tx[0], "balance"), "0");
  EXPECT_EQ(Param(tx[0], "source"), "upgrade0_price");
  EXPECT_EQ(s.sink->Count("Manpower_Upgrade"), 1);
  EXPECT_EQ(s.upgrades().slots[0].lvlText->text, "LV 2");
  EXPECT_EQ(s.upgrades().slots[0].moneyText->text, "150");
}

TEST(UpgradeController, MaxLevelsShowMaxAndCannotBeBought) {
  struct Case {
    int index, level;
  };
  // Levels end at 10 for the gun upgrades and at 20 for the army ones. The stored 25 lies past the
  // end: it must show as MAX as well, and stay 25 rather than be cut back.
  for (const Case c : {Case{3, 10}, Case{4, 10}, Case{0, 20}, Case{2, 25}}) {
    UISession s;
    s.engine.prefs().SetInt("GoldCounter", 1000000);
    s.engine.prefs().SetInt(UpgradeController::LevelKey(c.index), c.level);
    s.Start(1);
    UpgradeController& up = s.upgrades();
    const UpgradeState st = up.StateOf(c.index);
    EXPECT_EQ(st.face, UpgradeState::Face::Max) << c.index;
    EXPECT_EQ(st.priceLabel, "MAX");
    EXPECT_FALSE(st.usable);
    EXPECT_FALSE(s.OnScreen("UpgradeButton" + std::to_string(c.index))) << "a greyed button takes no press";
    up.UpgradeButton(c.index);  // a stale press
    EXPECT_EQ(s.Money(), 1000000);
    EXPECT_EQ(s.engine.prefs().GetInt(UpgradeController::LevelKey(c.index)), c.level);
  }
  // Fire rate stops at 10 although its table has twenty entries; manpower goes on.
  UISession s;
  s.engine.prefs().SetInt("GoldCounter", 1000000);
  s.engine.prefs().SetInt("upgrade3_level", 9);
  s.engine.prefs().SetInt("upgrade0_level", 10);
  s.Start(1);
  // One step takes fire rate from 9 to its last level, 10. Manpower at the same level still has a
  // price.
  s.Tap("UpgradeButton3");
  EXPECT_EQ(s.upgrades().StateOf(3).priceLabel, "MAX");
  EXPECT_EQ(s.upgrades().StateOf(0).priceLabel, "2400");
}

TEST(UpgradeController, TheRewardedGrantIsUsedOncePerPeriod) {
  UISession s;
  // Less than the first price of 50, so the button offers an advertisement instead of a sale.
  s.engine.prefs().SetInt("GoldCounter", 20);
  s.Start(2);
  ASSERT_EQ(s.upgrades().StateOf(0).face, UpgradeState::Face::OfferAdvertisement);
  EXPECT_TRUE(Shown(s.upgrades().slots[0].videoFace));

  s.Tap("UpgradeButton0");
  s.AnswerAd(0);  // skipped: nothing changes
  // The defaults 1 and 0 stand for keys that may not have been written yet.
  EXPECT_EQ(s.engine.prefs().GetInt("upgrade0_level", 1), 1);
  EXPECT_EQ(s.engine.prefs().GetInt("Free_Upgrade_wReward0", 0), 0);

  s.Tap("UpgradeButton0");
  s.AnswerAd(1);
  EXPECT_EQ(s.engine.prefs().GetInt("upgrade0_level"), 2);
  EXPECT_EQ(s.engine.prefs().GetInt("Free_Upgrade_wReward0"), 1);
  EXPECT_EQ(s.Money(), 20) << "no money changes hands";
  EXPECT_EQ(s.sink->Count("currency_transaction"), 0);
  EXPECT_EQ(s.sink->Count("RW_Manpower_Upgrade"), 1);

  const UpgradeState st = s.upgrades().StateOf(0);
  EXPECT_EQ(st.face, UpgradeState::Face::AdvertisementUsed);
  EXPECT_FALSE(s.OnScreen("UpgradeButton0"));
  s.upgrades().UpgradeButton(0);  // pressed anyway: no second advertisement
  EXPECT_FALSE(s.AdShowing());
  EXPECT_EQ(s.engine.prefs().GetInt("upgrade0_level"), 2);

  // Money enough for the next step makes the button usable again, with its price.
  s.ui().UpdateGoldText(false, 200, false, "", 0);
  // The step from level 2 costs 150, more than the 20 held until now. Once money covers it, the
  // price takes precedence over the used advertisement.
  EXPECT_EQ(s.upgrades().StateOf(0).face, UpgradeState::Face::Affordable);
  EXPECT_TRUE(Shown(s.upgrades().slots[0].priceFace));
  EXPECT_FALSE(Shown(s.upgrades().slots[0].videoFace));
}

TEST(UpgradeController, EachUpgradeTakesEffectWhereItIsRead) {
  // The links are static, so they are reset at both ends of the test to keep them from passing
  // between tests.
  ArmyLinks::Reset();
  UISession s;
  RegisterArmyTemplates();
  Preferences& prefs = s.engine.prefs();
  prefs.SetInt("GoldCounter", 100000);
  prefs.SetInt("upgrade0_level", 3);
  // With manpower at 3 and one boss for level 2, charList is expected to hold 3 + 1 = 4: bosses
  // count there as well as in bossCharList.
  prefs.SetInt("upgrade2_level", 2);
  s.Load(4);
  // Needs the loaded scene, since PathFollower::instance is dereferenced here.
  BuildCrowd(s.engine.scene(), PathFollower::instance->transform());
  s.engine.Run(3);
  CharacterParent* crowd = CharacterParent::instance.Get();
  ASSERT_TRUE(crowd);
  // Manpower: the crowd starts with the stored level, and a step bought now joins at once.
  EXPECT_EQ(static_cast<int>(crowd->charList.size()), 3 + CrowdRules::BossStartCount(2));
  const int before = crowd->characterCount;
  s.Tap("UpgradeButton0");
  s.engine.Run(2);
  EXPECT_EQ(crowd->characterCount, before + 1);
  // Boss: level 2 -> one boss; a step to 3 changes the newest boss's armour, at 5 a second one joins.
  EXPECT_EQ(CrowdRules::BossStartCount(2), 1);
  EXPECT_EQ(static_cast<int>(crowd->bossCharList.size()), 1);
  // Three steps, from 2 through 3 and 4 to 5, the level at which a second boss is due.
  s.Tap("UpgradeButton2");
  s.Tap("UpgradeButton2");
  s.Tap("UpgradeButton2");
  s.engine.Run(2);
  EXPECT_EQ(prefs.GetInt("upgrade2_level"), 5);
  EXPECT_EQ(static_cast<int>(crowd->bossCharList.size()), CrowdRules::BossStartCount(5));
  // Fire rate and damage: the step counters the guns and bullets read.
  s.Tap("UpgradeButton3");
  s.Tap("UpgradeButton4");
  s.Tap("UpgradeButton4");
  EXPECT_EQ(prefs.GetInt("FireRateLevel"), 1);
  // The counters start at 0 and the stored levels at 1, so two damage steps give 2 here and 3 in
  // upgrade4_level.
  EXPECT_EQ(WeaponFormulas::DamagePowerLevel(), 2);
  EXPECT_EQ(prefs.GetInt("upgrade4_level"), 3) << "one above the steps bought";
  // Income: added to the level-end reward.
  EXPECT_EQ(UIManager::LevelReward(true, 4), 0 + 100 * 5);
  s.Tap("UpgradeButton1");
  // Income adds nothing at level 1 and 2 at level 2. The rest is 100 or 30, by the first argument,
  // times 4 + 1, which makes 502 here and 152 below.
  EXPECT_EQ(UIManager::LevelReward(true, 4), 2 + 100 * 5);
  EXPECT_EQ(UIManager::LevelReward(false, 4), 2 + 30 * 5);
  // Air support: no air support in the game, so its button stays away and nothing is bought.
  EXPECT_FALSE(s.OnScreen("UpgradeButton5"));
  s.upgrades().UpgradeButton(5);
  // The key must not exist at all; a refused press may not even write a starting level.
  EXPECT_FALSE(prefs.HasKey("upgrade5_level"));
  ArmyLinks::Reset();
}

// Air support's side, as the air support controller will offer it.
class FakeAirSupport : public Component, public IAirSupportUpgrades {
 public:
  // Handed out by reference, so the list has to live in the component.
  const std::vector<int>& AirSupportUpgradePrices() const override { return prices; }
  bool AirSupportOffered() const override { return true; }
  // Keeps the arguments of each call, so the test can check both how often and with what the
  // controller reported a step.
  void AirSupportUpgraded(int level, bool rewarded) override { calls.emplace_back(level, rewarded); }
  std::vector<int> prices{100, 200, 300, 400, 500, 600, 700, 800};
  std::vector<std::pair<int, bool>> calls;
};

TEST(UpgradeController, AirSupportTakesTheIncomePlaceAndStopsAtItsPriceList) {
  UISession s;
  s.engine.prefs().SetInt("GoldCounter", 10000);
  s.engine.prefs().SetInt("upgrade5_level", 7);
  s.Load(3);
  auto* air = s.Add<FakeAirSupport>("AirSupport");
  s.engine.Step(1 / 60.f);
  EXPECT_TRUE(s.OnScreen("UpgradeButton5"));
  EXPECT_FALSE(s.OnScreen("UpgradeButton1"));
  s.Tap("UpgradeButton5");
  // Level 7 pays the seventh entry of the list, 700.
  EXPECT_EQ(s.Money(), 10000 - 700);
  ASSERT_EQ(air->calls.size(), 1u);
  // The reported level is the one reached, 8 and not 7, and false marks a step paid with money.
  EXPECT_EQ(air->calls[0], std::make_pair(8, false));
  EXPECT_EQ(s.upgrades().StateOf(5).level, 8);
  EXPECT_EQ(s.upgrades().StateOf(5).priceLabel, "MAX") << "a list of eight prices ends at level 8";
}

}  // namespace
}  // namespace hc::test
