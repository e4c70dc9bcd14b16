/*
 * Checks the shop from the stored item states up to its screen: weapons, looks, aircraft, the
 * random unlock, the free money and the way in and out. A state is stored as a word under a key
 * such as "WeaponItem_2", and a change has to agree between that word, the tile's itemStatus and
 * the selected id. Tests that need a certain stock write it to the preferences before Start. After
 * that they tap named buttons, and use RunSeconds or AnswerAd to get past whatever waits for time
 * or an advertisement.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/GameManager.h"
#include "platform/Random.h"
#include "platform/ui/UIText.h"
#include "shop/ShopFixture.h"

namespace hc::test {
namespace {

// Matched by index with the names in the first test, so the two orders must stay the same.
constexpr ItemStatus kAll[] = {ItemStatus::Locked, ItemStatus::Unlocked, ItemStatus::Obtained, ItemStatus::Selected};

TEST(ShopStates, EveryStateIsStoredByItsNameAndReadBack) {
  const char* names[] = {"Locked", "Unlocked", "Obtained", "Selected"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(ShopController::StatusName(kAll[i]), names[i]);
    ItemStatus back = ItemStatus::Locked;
    ASSERT_TRUE(ShopController::ParseStatus(names[i], back));
    EXPECT_EQ(back, kAll[i]);
  }
  ItemStatus s = ItemStatus::Obtained;
  // Names have to match exactly: another case, a number or a trailing blank is refused, not
  // corrected.
  for (const char* bad : {"", "selected", "3", "Owned", "Selected "})
    EXPECT_FALSE(ShopController::ParseStatus(bad, s)) << bad;

  // Through the store and the shop: what the shop writes is the name, and it reads it back.
  ShopSession session;
  session.Start(3);
  session.Tap("ShopButton");
  session.shop().ChangeSelectedWeapon(2);
  EXPECT_EQ(session.Stored("WeaponItem_2"), "Selected");
  // Choosing weapon 2 also takes weapon 0 back to Obtained, so one weapon stays selected.
  EXPECT_EQ(session.Stored("WeaponItem_0"), "Obtained");
  EXPECT_EQ(session.Stored("SelectedWeaponItem"), "(none)") << "an int key, not a text";
  EXPECT_EQ(session.engine.prefs().GetInt("SelectedWeaponItem", -1), 2);
  EXPECT_EQ(ShopController::WeaponStatus(2), ItemStatus::Selected);
  EXPECT_EQ(session.shop().weaponItems[2]->itemStatus, ItemStatus::Selected);
  EXPECT_EQ(session.shop().weaponItems[0]->itemStatus, ItemStatus::Obtained);
}

TEST(ShopStates, UnreadableStoredStatesAreMendedAndTheRestKept) {
  ShopSession s;
  Preferences& p = s.engine.prefs();
  GameManager::WriteFirstRunPreferences(p);    // what a device holds after its first run
  p.SetString("WeaponItem_1", "Bought");       // names no state: the starting weapon stays owned
  p.SetString("WeaponItem_7", "Unlocked");     // readable: kept
  p.SetString("WeaponItem_9", "Sélected");     // names no state: locked
  p.SetString("WeaponItem_20", "Selected");    // a weapon the game does not have
  p.SetString("CharacterItem_3", "Obtained");  // readable: kept
  p.SetString("CharacterItem_4", "???");       // not bought yet
  // The capture starts before Load, so that messages written while the stored states are mended
  // are caught.
  LogCapture log;
  s.Load(3);
  s.engine.Step(1 / 60.f);
  s.engine.Step(1 / 60.f);
  EXPECT_EQ(s.Stored("WeaponItem_0"), "Selected");
  EXPECT_EQ(s.Stored("WeaponItem_1"), "Obtained");
  EXPECT_EQ(s.Stored("WeaponItem_7"), "Unlocked");
  EXPECT_EQ(s.Stored("WeaponItem_9"), "Locked");
  // There is no weapon behind number 20, so its entry is removed instead of being mended to
  // Locked.
  EXPECT_EQ(s.Stored("WeaponItem_20"), "(none)");
  EXPECT_EQ(s.Stored("CharacterItem_3"), "Obtained");
  // An unreadable look falls back to Unlocked, still to be won, whereas an unreadable weapon such
  // as number 9 falls back to Locked.
  EXPECT_EQ(s.Stored("CharacterItem_4"), "Unlocked");
  EXPECT_TRUE(log.Contains("\"WeaponItem_1\" holds \"Bought\""));
  EXPECT_TRUE(log.Contains("\"WeaponItem_20\" is for a weapon the game does not have"));
  EXPECT_TRUE(log.Contains("\"CharacterItem_4\" holds \"???\""));
  EXPECT_EQ(s.shop().weaponItems[7]->itemStatus, ItemStatus::Unlocked);
}

TEST(ShopStates, NoneOrTwoSelectedAreMendedToExactlyOne) {
  ShopSession s;
  Preferences& p = s.engine.prefs();
  s.Load(3);
  // Loading and the first frame are over before the states are spoiled, so the direct call to
  // RepairStoredStates is what has to mend them.
  s.engine.Step(1 / 60.f);
  p.SetString("WeaponItem_0", "Obtained");  // none selected
  p.SetString("CharacterItem_0", "Selected");
  p.SetString("CharacterItem_2", "Selected");  // two selected
  LogCapture log;
  ShopController::RepairStoredStates();
  int weapons = 0, looks = 0;
  for (int n = 0; n < ShopController::kWeaponCount; ++n)
    weapons += s.Stored("WeaponItem_" + std::to_string(n)) == "Selected";
  for (int n = 0; n < ShopController::kCharacterCount; ++n)
    looks += s.Stored("CharacterItem_" + std::to_string(n)) == "Selected";
  EXPECT_EQ(weapons, 1);
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(s.Stored("WeaponItem_0"), "Selected") << "the first owned weapon";
  // Looks 0 and 2 both claimed to be selected. The later one gives way but stays owned.
  EXPECT_EQ(s.Stored("CharacterItem_2"), "Obtained");
  EXPECT_TRUE(log.Contains("second selected look"));
}

TEST(ShopPrice, TheRandomUnlockCostsTheBasePlusAStepPerFurtherOwnedLook) {
  struct Case {
    const char* text;
    int owned;
    int price;
  };
  // The price is base + step * (owned - 1): "500*750" with three owned gives 500 + 2 * 750 = 2000.
  // Blanks and a third part are ignored. Text without a step falls back to 300, while "abc" counts
  // as a base of 0, so two owned looks cost 0 + 100.
  for (const Case c : {Case{"500*750", 1, 500}, Case{"500*750", 3, 2000}, Case{" 500 * 250 *9", 2, 750},
                       Case{"500", 1, 300}, Case{"", 2, 300}, Case{"abc*100", 2, 100}}) {
    LogCapture log;
    EXPECT_EQ(ShopController::UnlockPrice(c.text, c.owned), c.price) << c.text;
    // In this table 300 occurs only as the fallback, so the price also tells whether the key must
    // have been logged.
    EXPECT_EQ(log.Contains("Random_Unlock_Cost_v2"), c.price == 300) << c.text;
  }
}

// Looks 0 and 2 owned, 4 locked (never a candidate), 1, 3 and 5 still to be won.
void OwnSomeLooks(ShopSession& s) {
  Preferences& p = s.engine.prefs();
  // The money is carried across the first-run write, so a test may set GoldCounter before calling
  // this.
  const int money = p.GetInt("GoldCounter", 0);
  GameManager::WriteFirstRunPreferences(p);
  p.SetInt("GoldCounter", money);
  p.SetString("CharacterItem_2", "Obtained");
  p.SetString("CharacterItem_4", "Locked");
}

TEST(ShopRandomUnlock, TheHighlightJumpsOverLooksNotOwnedAndChargesThePriceWhenItStops) {
  // Several seeds are tried because a single sequence could miss a wrong pick by luck.
  for (uint64_t seed : {1u, 7u, 99u}) {
    ShopSession s(R"({"Random_Unlock_Cost_v2": "100*50"})");
    s.engine.prefs().SetInt("GoldCounter", 150);
    OwnSomeLooks(s);
    s.Start(3);
    s.Tap("ShopButton");
    s.Tap("ShopTab1");
    ShopController& shop = s.shop();
    EXPECT_EQ(shop.unlockPrice, 150) << "two owned: 100 + 50";
    EXPECT_EQ(shop.unlockRandomCostText->text, "150");
    // Seeded right before the tap that starts the draw, so random numbers used while loading
    // cannot shift the sequence.
    Random::Seed(seed);
    s.Tap("ShopRandomUnlock");
    EXPECT_TRUE(shop.isRandomSystemActive);
    EXPECT_FALSE(s.OnScreen("ShopRandomUnlock"));
    EXPECT_FALSE(s.OnScreen("ShopFreeMoney"));
    s.Tap("ShopBack");
    s.Tap("ShopTab0");
    EXPECT_EQ(s.shop().ShownScreen(), "shop") << "the shop stays while the highlight runs";
    EXPECT_EQ(shop.selectedTopPanel, 1);
    // The highlight stops between 3.6 and 3.9 s after the tap. Looking at the money on both sides
    // shows that the charge falls at the stop and not at the start.
    s.engine.RunSeconds(3.6);
    EXPECT_EQ(s.Money(), 150) << "paid only when the highlight stops";
    s.engine.RunSeconds(0.3);
    EXPECT_FALSE(shop.isRandomSystemActive);
    EXPECT_EQ(s.Money(), 0);
    const std::vector<int>& picks = shop.randomPicks();
    ASSERT_EQ(picks.size(), 10u);
    for (size_t k = 0; k < picks.size(); ++k) {
      EXPECT_TRUE(picks[k] == 1 || picks[k] == 3 || picks[k] == 5) << "seed " << seed << " pick " << picks[k];
      if (k > 0) {
        EXPECT_NE(picks[k], picks[k - 1]) << "never the same tile twice in a row";
      }
    }
    // The last tile lit is the prize, so the expected look is taken from the picks and does not
    // depend on the seed.
    const int won = picks.back();
    EXPECT_EQ(s.Stored("CharacterItem_" + std::to_string(won)), "Selected");
    EXPECT_EQ(s.Stored("CharacterItem_0"), "Obtained");
    EXPECT_EQ(s.engine.prefs().GetInt("SelectedCharacterItem", -1), won);
    EXPECT_EQ(shop.unlockPrice, 200) << "three owned now";
    EXPECT_TRUE(s.OnScreen("ShopRandomUnlock"));
    EXPECT_TRUE((s.sink->Count("unlock_skin_tapped") > 0));
  }
}

TEST(ShopRandomUnlock, TooLittleMoneyStartsNothingAndTheLastLookIsWonAtOnce) {
  ShopSession s(R"({"Random_Unlock_Cost_v2": "100*50"})");
  s.engine.prefs().SetInt("GoldCounter", 149);
  OwnSomeLooks(s);
  // Looks 0 to 3 are now owned, which makes the price 100 + 3 * 50 = 250. Look 4 is locked and no
  // candidate, so look 5 is the last one to win.
  for (int n : {1, 3}) s.engine.prefs().SetString("CharacterItem_" + std::to_string(n), "Obtained");
  s.Start(3);
  s.Tap("ShopButton");
  s.Tap("ShopTab1");
  EXPECT_EQ(s.shop().unlockPrice, 250);
  s.Tap("ShopRandomUnlock");
  EXPECT_FALSE(s.shop().isRandomSystemActive);
  EXPECT_EQ(s.Money(), 149);
  s.engine.prefs().SetInt("GoldCounter", 250);  // money equal to the price is enough
  s.Tap("ShopRandomUnlock");
  EXPECT_FALSE(s.shop().isRandomSystemActive) << "one look left: no highlight";
  EXPECT_EQ(s.Money(), 0);
  EXPECT_EQ(s.Stored("CharacterItem_5"), "Selected");
  EXPECT_FALSE(s.OnScreen("ShopRandomUnlock")) << "every look that can be won is owned";
  EXPECT_FALSE(s.OnScreen("ShopFreeMoney"));
}

TEST(ShopLooks, OwnedLooksSwitchFreelyAndTheSelectedOneIgnoresItsTap) {
  ShopSession s;
  OwnSomeLooks(s);
  s.engine.prefs().SetInt("GoldCounter", 10);
  s.Start(3);
  s.Tap("ShopButton");
  s.Tap("ShopTab1");
  s.Tap("CharacterTile2");
  EXPECT_EQ(s.Stored("CharacterItem_2"), "Selected");
  EXPECT_EQ(s.Stored("CharacterItem_0"), "Obtained");
  // Tapping the look in use must neither drop the selection nor hand it to another look.
  s.Tap("CharacterTile2");
  s.Tap("CharacterTile1");  // not owned: a tap does nothing
  s.Tap("CharacterTile4");
  EXPECT_EQ(s.Stored("CharacterItem_2"), "Selected");
  // Look 1 had no stored entry, and a tap on a look that is not owned does not create one.
  EXPECT_EQ(s.Stored("CharacterItem_1"), "(none)");
  EXPECT_EQ(s.Money(), 10);
}

// Wins the level and waits for the claim, closing the weapon pop-up on the way.
void WinAndClaim(ShopSession& s) {
  // The taps follow the order of the panels after a win: weapon pop-up, special offer, then the
  // level's earnings. Each wait gives the next button time to appear; a tap made too early would
  // not reach it.
  s.Tap("TouchPanel");
  s.engine.RunSeconds(0.5);
  s.level().LevelSuccess();
  s.engine.RunSeconds(UIManager::kLevelEndWait + 1.0);
  s.Tap("buttonCloseGunUpgrade");
  s.engine.RunSeconds(5.0);
  s.Tap("buttonSpecialNoThanks");  // the earned weapon is left to claim in the shop
  s.engine.RunSeconds(1.0);
  s.Tap("buttonLevelEarnGet");
  s.FinishReload();
}

TEST(ShopWeapons, AWeaponEarnedByProgressIsClaimedForAnAdvertisementThenSwitchedFreely) {
  // The order's first entry, 4, gives weapon 4 + 3 = 7. By the same sum the others give 9 and 11,
  // so weapon 8 is not among them and serves as the locked tile below.
  ShopSession s(R"({"Progression_Rate": 5, "Progression_Weapon_Order2": "4*6*8"})");
  s.StartWithCrowd(4);
  WinAndClaim(s);  // level 5 completes the first progress bar: weapon 4 + 3
  ASSERT_EQ(s.Stored("WeaponItem_7"), "Unlocked");
  s.engine.Step(1 / 60.f);
  s.Tap("ShopButton");
  ShopController& shop = s.shop();
  EXPECT_EQ(shop.weaponItems[7]->itemStatus, ItemStatus::Unlocked);
  EXPECT_EQ(shop.weaponItems[7]->statusText->text, "FREE");
  EXPECT_EQ(shop.weaponItems[8]->itemStatus, ItemStatus::Locked);
  s.Tap("WeaponTile8");  // locked: nothing
  EXPECT_FALSE(s.AdShowing());

  s.Tap("WeaponTile7");
  s.AnswerAd(0);  // skipped: still to claim, the event still sent
  EXPECT_EQ(s.Stored("WeaponItem_7"), "Unlocked");
  EXPECT_EQ(s.sink->Count("RW_Shop_success"), 1);
  s.Tap("WeaponTile7");
  s.AnswerAd(1);
  EXPECT_EQ(s.Stored("WeaponItem_7"), "Selected");
  EXPECT_EQ(s.Stored("WeaponItem_0"), "Obtained");
  EXPECT_EQ(s.sink->Count("RW_Shop_success"), 2);
  EXPECT_EQ(s.engine.prefs().GetInt("SelectedWeaponItem", -1), 7);

  s.Tap("WeaponTile1");  // owned: switched at once, no advertisement
  EXPECT_FALSE(s.AdShowing());
  EXPECT_EQ(s.Stored("WeaponItem_1"), "Selected");
  // Weapon 7 was paid for with an advertisement and stays owned after the switch, so going back to
  // it needs no second one.
  EXPECT_EQ(s.Stored("WeaponItem_7"), "Obtained");
}

TEST(ShopMoney, TheFreeMoneyAdvertisementPaysTheFixedRewardOnlyWhenWatched) {
  ShopSession s(R"({"Shop_Reward_Money": 250})");
  s.Start(3);
  s.Tap("ShopButton");
  s.Tap("ShopTab1");
  EXPECT_EQ(s.shop().addMoneyText->text, "+ 250");
  s.Tap("ShopFreeMoney");
  s.AnswerAd(0);
  EXPECT_EQ(s.Money(), 0);
  s.Tap("ShopFreeMoney");
  s.AnswerAd(1);
  EXPECT_EQ(s.Money(), 250);
  // The skipped and the watched advertisement both count, so this event does not tell how often
  // the money was paid.
  EXPECT_EQ(s.sink->Count("shop_free_money_RW"), 2);
}

TEST(ShopAirSupport, TilesShowTheLevelTheyNeedUntilTheAirSupportLevelReachesIt) {
  {
    ShopSession s(R"({"airsupport_active": true})");
    // Level 8 reaches the 5 of the second tile but not the 9 of the third, so both kinds of tile
    // show in one session.
    s.engine.prefs().SetInt("upgrade5_level", 8);
    s.Start(3);
    s.Tap("ShopButton");
    s.Tap("ShopTab2");
    ShopController& shop = s.shop();
    EXPECT_EQ(shop.airSupportItems[0]->statusText->text, "Owned");
    EXPECT_EQ(shop.airSupportItems[1]->statusText->text, "Owned") << "level 5 reached";
    EXPECT_EQ(shop.airSupportItems[2]->statusText->text, "Level 9\nAir Support\nNeeded");
    EXPECT_TRUE(Shown(shop.airSupportItems[2]->lockedBG));
    EXPECT_TRUE((s.sink->Count("shop_tab_type") > 0));
  }
  // This session has no remote text for air support, which shows that it is off by default.
  ShopSession off;
  off.Start(3);
  off.Tap("ShopButton");
  EXPECT_FALSE(off.OnScreen("ShopTab2")) << "air support switched off: no aircraft tab";
}

TEST(ShopScreen, TheShopOpensFromTheStartScreenAndGivesItBack) {
  ShopSession s;
  s.Start(3);
  EXPECT_TRUE(s.OnScreen("ShopButton"));
  s.Tap("ShopButton");
  EXPECT_EQ(s.ui().CurrentScreen(), "shop");
  EXPECT_EQ(s.shop().selectedTopPanel, 0);
  s.Tap("TouchPanel");  // the run does not start from under the shop
  EXPECT_FALSE(s.game().isPlaying);
  s.Tap("ShopBack");
  EXPECT_EQ(s.ui().CurrentScreen(), "main");
  s.Tap("TouchPanel");
  EXPECT_TRUE(s.game().isPlaying);
  // Called directly, not through the button, to check that the method itself refuses to open
  // during a run.
  s.shop().PanelShopOpen(false);  // not during a run
  EXPECT_EQ(s.ui().CurrentScreen(), "game");
}

}  // namespace
}  // namespace hc::test
