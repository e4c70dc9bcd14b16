/*
 * Checks the upgrade stand's rules on a bare panel and preferences, with no scene. A stand's rows
 * are opened on the panel, each row's face follows from the stored level, the money and the reward
 * mark, and a purchase writes back to the same preferences. The events and the advertisement test
 * flag are static, so the tests put them back before they end.
 */
#include <gtest/gtest.h>

#include "idle/IdleUpgradePanel.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "services/ControllerAds.h"

namespace hc::test {
namespace {

using Face = NPCRowState::Face;

NPCUpgradeData AssemblyStand() {
  NPCUpgradeData d;
  d.name = "AssemblyAreaNPC";
  NPCUpgrade men;
  men.upgradeString = "upgrade0_level";
  men.prices = "100*200";
  men.fixedIncreasePerUpgrade = 50;
  men.maxUpgrade = 5;
  // The second row copies the first one's prices and limit and differs only in its level key.
  NPCUpgrade boss = men;
  boss.upgradeString = "upgrade2_level";
  d.npcUpgrades = {men, boss};
  return d;
}

TEST(NPCUpgrade, PricesAndTheInfiniteFireRate) {
  NPCUpgrade u;
  u.prices = "100*200";
  // Past the list, each level adds the increase to the last listed price: level 3 costs 200 + 50
  // and level 4 costs 200 + 2 * 50.
  u.fixedIncreasePerUpgrade = 50;
  EXPECT_EQ(u.PriceAt(1), 100);
  EXPECT_EQ(u.PriceAt(2), 200);
  EXPECT_EQ(u.PriceAt(3), 250);
  EXPECT_EQ(u.PriceAt(4), 300);
  u.prices = "";
  EXPECT_EQ(u.PriceAt(1), 0);

  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadText(R"({"idle_upgrades_infinite": true, "npc_fire": "7*8"})", "t"));
  u.upgradeString = "upgrade3_level";
  u.priceRemoteName = "npc_fire";
  u.SetUpgradeOnStart(remote);
  EXPECT_EQ(u.maxUpgrade, 9999);
  EXPECT_EQ(u.prices, "7*8");
}

TEST(IdleUpgradePanel, AMoneyPurchaseIsChargedOnceAndRaisesTheSharedLevel) {
  Preferences prefs;
  prefs.SetInt("GoldCounter", 300);
  const NPCUpgradeData stand = AssemblyStand();
  IdleUpgradePanel panel;
  ASSERT_TRUE(panel.OpenPanel(stand));
  std::vector<int> spent;
  std::vector<bool> assembly;
  // The handlers write into local vectors, so both must be unsubscribed before the test returns.
  auto t1 = IdleUpgradePanel::OnTagSpent.Subscribe([&](int n) { spent.push_back(n); });
  auto t2 = IdleUpgradePanel::OnAssemblyUpgrade.Subscribe([&](bool b) { assembly.push_back(b); });

  EXPECT_EQ(panel.RowState(0, prefs).face, Face::Money);
  EXPECT_EQ(panel.RowState(0, prefs).levelText, "Level 1");
  ASSERT_TRUE(panel.BuyWithMoney(0, prefs));
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 200);
  EXPECT_EQ(prefs.GetInt("upgrade0_level"), 2);
  // The event carries the change in money, so a price of 100 arrives as -100.
  EXPECT_EQ(spent, std::vector<int>{-100});
  EXPECT_EQ(assembly, std::vector<bool>{false});

  // Money exactly the price: still the money button.
  ASSERT_EQ(panel.RowState(0, prefs).price, 200);
  ASSERT_TRUE(panel.BuyWithMoney(0, prefs));
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 0);
  // At level 3 the price is 250 and the money is gone, so a refusal must leave money and level
  // alone.
  EXPECT_FALSE(panel.BuyWithMoney(0, prefs)) << "too little money: nothing is taken";
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 0);
  EXPECT_EQ(prefs.GetInt("upgrade0_level"), 3);

  // The main menu raised the same key: the stand shows it.
  prefs.SetInt("upgrade0_level", 5);
  // Level 5 equals the row's maxUpgrade, which takes precedence over the empty purse.
  EXPECT_EQ(panel.RowState(0, prefs).face, Face::Max);
  EXPECT_FALSE(panel.BuyWithMoney(0, prefs));
  IdleUpgradePanel::OnTagSpent.Unsubscribe(t1);
  IdleUpgradePanel::OnAssemblyUpgrade.Unsubscribe(t2);
}

TEST(IdleUpgradePanel, TheRewardedUpgradeIsGrantedOncePerLevelEnd) {
  Preferences prefs;
  prefs.SetInt("GoldCounter", 10);
  const NPCUpgradeData stand = AssemblyStand();
  IdleUpgradePanel panel;
  panel.OpenPanel(stand);
  // 10 does not cover the first price of 100, so the row offers the advertisement.
  EXPECT_EQ(panel.RowState(1, prefs).face, Face::Rewarded);
  EXPECT_FALSE(panel.BuyWithMoney(1, prefs));

  ControllerAds::testMode = true;  // every request is watched at once
  EXPECT_TRUE(panel.BuyWithAd(1, prefs));
  EXPECT_EQ(prefs.GetInt("upgrade2_level"), 2);
  // The mark's key is a fixed prefix plus the row's own level key, so one row's reward does not
  // use up another's.
  EXPECT_EQ(prefs.GetInt("Free_Upgrade_wReward" + std::string("upgrade2_level")), 1);
  EXPECT_EQ(panel.RowState(1, prefs).face, Face::RewardedUsed);
  EXPECT_FALSE(panel.BuyWithAd(1, prefs)) << "used: the button cannot be pressed";
  ControllerAds::testMode = false;

  // A late second result for the same request grants nothing more.
  panel.RewardedResult(1, prefs);
  EXPECT_EQ(prefs.GetInt("upgrade2_level"), 2);
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 10) << "no money is taken for an advertisement";

  const NPCUpgradeData empty;
  EXPECT_FALSE(panel.OpenPanel(empty)) << "a stand without upgrades opens nothing";
}

}  // namespace
}  // namespace hc::test
