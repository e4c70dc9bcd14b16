/*
 * Drives the main interface by pressing named buttons and stepping the engine, then compares
 * screens, texts, stored preferences and analytics events. Most level tests follow one path: start
 * the run, end the level, wait for the weapon pop-up, close it, claim, and let the scene reload.
 * The stored level counter starts at zero while the texts start at one, so counter 4 reads as
 * level 5. Tests about saving open the preference file a second time to see what has really been
 * written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "core/LaunchOptions.h"
#include "level/PathFollower.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "services/RateUs.h"
#include "ui/DynamicBarNeedle.h"
#include "ui/UIFixture.h"

namespace hc::test {
namespace {

const Vec2 kCentre = kScreen * 0.5f;

// Wins (or loses) the level and waits until the claim buttons can be pressed, closing the weapon
// pop-up on the way.
void ReachClaim(UISession& s, bool win) {
  // The level has to be running before it can be won or lost, so the run is started first.
  s.Tap("TouchPanel");
  s.engine.RunSeconds(0.5);
  if (win)
    s.level().LevelSuccess();
  else
    s.level().LevelFail();
  // The extra second lets the pop-up finish opening; its close button is pressed next.
  s.engine.RunSeconds(UIManager::kLevelEndWait + 1.0);
  EXPECT_EQ(s.ui().CurrentScreen(), "gunUpgrade");
  s.Tap("buttonCloseGunUpgrade");
  // Five seconds cover the panel's own sequence after the pop-up closes; the multiplier bar is
  // running and the claim buttons take presses by then.
  s.engine.RunSeconds(5.0);
}

TEST(MainInterface, TheStartScreenTapStartsTheRunOnceAndTheBannerGoes) {
  UISession s;
  // Load leaves the first frame to the test, which gives time to add the army and to press too
  // early. The Step below is what builds the level.
  s.Load(2);
  auto* army = s.Add<FakeArmy>("Army");
  s.router.PointerDown(kCentre);  // before the session's first frame the level is not built yet
  s.router.PointerUp(kCentre);
  EXPECT_FALSE(s.game().isPlaying);
  s.engine.Step(1 / 60.f);

  UIManager& ui = s.ui();
  EXPECT_EQ(ui.CurrentScreen(), "main");
  EXPECT_EQ(ui.levelText->text, "LEVEL 3");
  EXPECT_TRUE(Shown(ui.tapHint));
  EXPECT_TRUE(Shown(ui.upgradeContainer));
  // The hit test at the centre must return the touch panel itself, since any other element there
  // would swallow the starting tap.
  EXPECT_EQ(s.router.HitTest(kCentre), ui.touchPanel.Get()) << "the whole screen takes the tap";

  s.Tap("TouchPanel");
  EXPECT_TRUE(s.game().isPlaying);
  EXPECT_EQ(army->starts, 1);
  EXPECT_EQ(ui.CurrentScreen(), "game");
  EXPECT_FALSE(Shown(ui.upgradeContainer));
  s.Tap("TouchPanel");  // later touches steer; they never start the run again
  EXPECT_EQ(army->starts, 1);
  s.engine.RunSeconds(2.1);
  EXPECT_FALSE(Shown(ui.levelBanner)) << "the session hides the banner two seconds in";
}

TEST(MainInterface, TheFirstLevelHidesTheUpgradeRow) {
  UISession s;
  s.Start(0);
  EXPECT_FALSE(Shown(s.ui().upgradeContainer));
  EXPECT_FALSE(s.OnScreen("UpgradeButton0"));
  EXPECT_FALSE(s.OnScreen("ShopButton")) << "no shop in the game yet: no dead button";
  EXPECT_TRUE(s.OnScreen("SettingsButton"));
}

TEST(MainInterface, AWonLevelPaysTheRewardThroughTheGetButtonAndPlaysTheNextLevel) {
  UISession s;
  s.StartWithCrowd(4);
  s.Tap("TouchPanel");
  s.engine.RunSeconds(1.0);
  s.level().LevelSuccess();
  UIManager& ui = s.ui();
  // Stops 0.1 s short of the wait, and the next run goes 0.6 s past it, so the two checks bracket
  // the moment the panels open.
  s.engine.RunSeconds(UIManager::kLevelEndWait - 0.1);
  EXPECT_EQ(ui.CurrentScreen(), "game") << "two seconds before the panels";
  s.engine.RunSeconds(0.7);
  EXPECT_EQ(ui.CurrentScreen(), "gunUpgrade") << "the weapon pop-up opens over the success panel";
  EXPECT_TRUE(Shown(ui.panelSuccess));
  EXPECT_EQ(ui.successTitle->text, "LEVEL 5 COMPLETE") << "the level just won, not the next one";
  EXPECT_EQ(ui.successDetail->text, "7 soldiers made it");
  // A point near the corner, away from the buttons, shows that the panels cover the whole road and
  // not just their own middle.
  EXPECT_NE(s.router.HitTest(Vec2(40.f, 40.f)), ui.touchPanel.Get()) << "the panels keep touches off the road";
  EXPECT_TRUE(s.OnScreen("GunUpgradeButton3"));
  s.Tap("buttonCloseGunUpgrade");
  s.engine.RunSeconds(1.0);
  EXPECT_EQ(ui.CurrentScreen(), "success");
  s.engine.RunSeconds(4.0);
  ASSERT_TRUE(ui.isMultiplierBarRunning());
  EXPECT_EQ(ui.levelEarnButtonText->text, "500") << "income 0 + 100 x level 5";

  const uint32_t loads = s.engine.scene().sceneLoadCount();
  // The press and the direct call both come before the reload. A claim that was not guarded would
  // pay 1000 and record two transactions instead of 500 and one.
  s.Tap("buttonLevelEarnGet");
  ui.GetLevelEndEarn();  // a second press before the reload changes nothing
  EXPECT_EQ(s.Money(), 500);
  // The claim must have saved the preferences already, because nothing guarantees that the reload
  // is reached.
  EXPECT_FALSE(s.engine.prefs().HasUnsavedChanges());
  const auto tx = s.sink->Named("currency_transaction");
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0].level, 5);
  // The counter went from 4 to 5, so the new scene shows level 6 and the money read back from the
  // preferences.
  s.FinishReload();
  EXPECT_EQ(s.engine.scene().sceneLoadCount(), loads + 1);
  EXPECT_EQ(s.game().activeLevel, 5);
  EXPECT_EQ(s.ui().levelText->text, "LEVEL 6");
  EXPECT_EQ(s.ui().CurrentScreen(), "main");
  EXPECT_EQ(s.ui().gameScoreText->text, "500");
}

TEST(MainInterface, ALostLevelPaysTheFailRewardAndPlaysTheSameLevelAgain) {
  UISession s;
  s.StartWithCrowd(4);
  s.Tap("TouchPanel");
  s.level().LevelFail();
  // The first result of a level is final: the later success must open no success panel and pay no
  // success reward.
  s.level().LevelSuccess();  // the last enemy falling in the same frame changes nothing
  s.engine.RunSeconds(UIManager::kLevelEndWait + 0.7);
  UIManager& ui = s.ui();
  EXPECT_TRUE(Shown(ui.panelFail));
  EXPECT_FALSE(Shown(ui.panelSuccess));
  EXPECT_EQ(ui.failTitle->text, "LEVEL 5 FAILED");
  EXPECT_FALSE(ui.isMultiplierBarRunning()) << "the multiplier waits for the pop-up to close";
  s.Tap("buttonCloseGunUpgrade");
  s.engine.RunSeconds(3.0);
  EXPECT_EQ(ui.CurrentScreen(), "fail");
  EXPECT_TRUE(ui.isMultiplierBarRunning());
  s.Tap("buttonLevelEarnGet");
  EXPECT_EQ(s.Money(), 150) << "30 x level 5";
  s.FinishReload();
  // A loss leaves the counter at 4, so the same level 5 is built again.
  EXPECT_EQ(s.game().activeLevel, 4);
  EXPECT_EQ(s.ui().levelText->text, "LEVEL 5");
}

TEST(MainInterface, TheNeedlePicksTheMultiplier) {
  // Angles are in degrees and wrap, so -10 equals 350. The bands are not mirror images: 19.5 gives
  // 2.5 while 340.5, just as far on the other side, gives 2, and 32 gives 2 while 328 gives 1.5.
  // Keep the pairs near the edges when changing the bands.
  const std::pair<float, float> cases[] = {{10.f, 2.5f}, {350.f, 2.5f}, {5.f, 3.f},    {356.f, 3.f}, {30.f, 2.f},
                                           {330.f, 2.f}, {90.f, 1.5f},  {0.f, 3.f},    {7.f, 3.f},   {19.5f, 2.5f},
                                           {32.f, 2.f},  {328.f, 1.5f}, {340.5f, 2.f}, {-10.f, 2.5f}};
  for (auto [angle, multiplier] : cases) EXPECT_EQ(UIManager::MultiplierForAngle(angle), multiplier) << angle;
  EXPECT_EQ(UIManager::MultipliedReward(2.5f, 125), 312) << "312.5 goes to the even neighbour";
  // 187.5 also goes to its even neighbour, which here lies above. Together with the case before,
  // this tells rounding to even from always rounding down or up.
  EXPECT_EQ(UIManager::MultipliedReward(1.5f, 125), 188);
  EXPECT_EQ(UIManager::MultipliedReward(3.f, 100), 300);
  EXPECT_EQ(UIManager::MultiplierLabel(2.5f), "x2.5");
  EXPECT_EQ(UIManager::MultiplierLabel(3.f), "x3");
}

TEST(MainInterface, TheMultipliedClaimPaysOnlyForAWatchedAdvertisement) {
  UISession s;
  s.StartWithCrowd(1);
  ReachClaim(s, true);
  UIManager& ui = s.ui();
  ASSERT_TRUE(ui.isMultiplierBarRunning());
  auto* needle = ui.dynamicBarIndicators->GetComponent<DynamicBarNeedle>();
  // The needle must stand still, or the next frame would move it off the angle set here. The step
  // after that refreshes the label and the amount from the new angle.
  needle->Stop();
  needle->SetAngle(-25.f);  // right of upright: x2
  s.engine.Step(1 / 60.f);
  EXPECT_EQ(ui.claimButtonFlagText->text, "x2");
  // Counter 1 is level 2, so the plain reward is 200 and the claim 400.
  EXPECT_EQ(ui.claimButtonText->text, "400") << "2 x 100 x level 2";

  s.Tap("buttonDynamicClaim");
  // A skipped advertisement must leave the claim open, otherwise the player could take neither
  // reward. The event for asking is still counted, and the completed one is checked only after the
  // second try.
  s.AnswerAd(0);  // skipped: both buttons come back, nothing paid
  s.engine.RunSeconds(1.0);
  EXPECT_EQ(s.Money(), 0);
  EXPECT_TRUE(s.OnScreen("buttonDynamicClaim"));
  EXPECT_TRUE(s.OnScreen("buttonLevelEarnGet"));
  EXPECT_EQ(s.sink->Count("RW_ClaimX2"), 1);

  s.Tap("buttonDynamicClaim");
  s.AnswerAd(1);
  // The plain button has to go as soon as the reward is granted; pressing it during the count-up
  // would claim the level twice.
  EXPECT_FALSE(s.OnScreen("buttonLevelEarnGet")) << "no second claim";
  s.engine.RunSeconds(1.0);
  EXPECT_GT(ui.shownMoney(), 0);
  EXPECT_LT(ui.shownMoney(), 400) << "the counter counts up";
  s.engine.RunSeconds(1.2);
  EXPECT_EQ(s.Money(), 400);
  EXPECT_EQ(s.sink->Count("RW_ClaimX2_completed"), 1);
  // The skipped try must have left no transaction behind, so the whole test records just one.
  EXPECT_EQ(s.sink->Named("currency_transaction").size(), 1u);
  s.FinishReload();
  EXPECT_EQ(s.game().activeLevel, 2);
}

TEST(MainInterface, TheWeaponProgressFillsByLevelAndUnlocksTheWeapon) {
  struct Case {
    int counter;
    const char* endText;
    bool unlocked;
    bool idle;  // the idle base's level end: its own panel carries the bar
  };
  // With a rate of 5, counter 4 is the fifth level won and fills the bar, 5 / 5 = 100%, while
  // counter 2 is the third and gives 3 / 5 = 60%. The full case runs twice because the idle level
  // end uses another panel.
  for (const Case c : {Case{4, "%100", true, false}, Case{2, "%60", false, false}, Case{4, "%100", true, true}}) {
    UISession s(std::string(R"({"Progression_Rate": 5, "Progression_Weapon_Order2": "4*6*8", "idle_is_active": )") +
                (c.idle ? "true}" : "false}"));
    s.Load(c.counter);
    s.Add<FakeArmy>("Army");
    s.engine.Step(1 / 60.f);
    ReachClaim(s, true);
    // Stops the test before the first item is read from an empty list.
    ASSERT_FALSE(s.ui().progressionItems.empty()) << (c.idle ? "idle" : "plain") << " level end";
    const ProgressionItem& item = s.ui().progressionItems[0];
    EXPECT_TRUE(Shown(item.root)) << c.counter;
    EXPECT_EQ(item.percentText->text, c.endText) << c.counter;
    // An empty default stands for a weapon that has not been unlocked, so the 60% case also proves
    // that nothing was stored early.
    EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_7", ""), c.unlocked ? "Unlocked" : "") << c.counter;
    EXPECT_EQ(Shown(s.ui().panelSpecialOffer), c.unlocked);
    // The step shows the weapon it earns (progress index 4: weapon 7), and so does the offer.
    EXPECT_EQ(item.picture->icon, "Weapon7") << c.counter;
    EXPECT_EQ(item.descText->text, "NEW LASER") << c.counter;
    if (c.unlocked) {
      EXPECT_EQ(s.ui().specialOfferImage->icon, "Weapon7");
    }
  }
  // An order naming a weapon the game does not have earns nothing and stores nothing.
  {
    // The order holds progress indexes, and the stored key is three higher: 4 gives weapon 7, so
    // 10 would give 13. The bar fills as in the first case, which makes the bad entry the one
    // reason for the missing reward.
    UISession s(R"({"Progression_Rate": 5, "Progression_Weapon_Order2": "10*6*8"})");
    LogCapture log;
    s.Load(4);
    s.Add<FakeArmy>("Army");
    s.engine.Step(1 / 60.f);
    ReachClaim(s, true);
    // The default text differs from an empty string, so a key stored with an empty value would
    // fail here too.
    EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_13", "(none)"), "(none)");
    EXPECT_FALSE(Shown(s.ui().panelSpecialOffer));
    // The log line must name the setting, so that whoever wrote the order can find the mistake.
    EXPECT_TRUE(log.Contains("Progression_Weapon_Order2"));
  }
  // A weapon already owned stays owned.
  UISession s(R"({"Progression_Rate": 5, "Progression_Weapon_Order2": "4*6*8"})");
  // Stored before the level starts and then taken through a full bar. Writing "Unlocked" over
  // "Obtained" would take an owned weapon away from the player.
  s.engine.prefs().SetString("WeaponItem_7", "Obtained");
  s.StartWithCrowd(4);
  ReachClaim(s, true);
  EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_7", ""), "Obtained");
}

TEST(MainInterface, SettingsAreStoredAndShownAfterARestart) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder. Clearing it first removes what an aborted run with the same id may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("hc_settings_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  EngineOptions options;
  options.dataDir = dir.string();
  {
    UISession s("{}", options);
    s.Start(2);
    s.Tap("SettingsButton");
    s.engine.RunSeconds(0.5);
    EXPECT_EQ(s.ui().CurrentScreen(), "settings");
    EXPECT_FALSE(s.OnScreen("TouchPanel")) << "covered by the panel";
    s.Tap("buttonSoundOn");
    s.Tap("buttonVibrationOn");
    EXPECT_TRUE(s.OnScreen("buttonSoundOff"));
    std::vector<VibrateTypes> pulses;
    // The subscriber writes to a local vector by reference, so it is unsubscribed before that
    // vector goes out of scope.
    auto t = SessionSignals::OnVibrate.Subscribe([&](VibrateTypes v) { pulses.push_back(v); });
    s.ui().GetLevelEndEarn();  // vibration off: no haptic pulse from the interface
    SessionSignals::OnVibrate.Unsubscribe(t);
    EXPECT_TRUE(pulses.empty());
    s.Tap("buttonSettingsClose");
    EXPECT_FALSE(s.game().isPlaying);
    EXPECT_EQ(s.ui().CurrentScreen(), "main");
  }
  {
    Preferences onDisk;  // what a killed game would find
    ASSERT_TRUE(onDisk.Open((dir / "prefs.sqlite").string()));
    // The default of -1 separates a key that was never written from a stored 0, which means off.
    EXPECT_EQ(onDisk.GetInt("Sound", -1), 0);
    EXPECT_EQ(onDisk.GetInt("Vibration", -1), 0);
  }
  {
    // A new session on the same folder has to show the stored state in its buttons, not just keep
    // it in the file.
    UISession s("{}", options);
    s.Start();
    EXPECT_TRUE(s.ui().buttonSoundOff->activeSelf());
    EXPECT_FALSE(s.ui().buttonSoundOn->activeSelf());
  }
  std::filesystem::remove_all(dir);
}

TEST(MainInterface, MoneyAndUpgradesSurviveAKillAtAnyMoment) {
  const auto dir = std::filesystem::temp_directory_path() / ("hc_money_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  EngineOptions options;
  options.dataDir = dir.string();
  // Opens the file anew on each call while the session is still running, so it sees only what has
  // been saved and not values held in the session's memory.
  auto onDisk = [&](const std::string& key) {
    Preferences p;
    EXPECT_TRUE(p.Open((dir / "prefs.sqlite").string()));
    return p.GetInt(key, -1);
  };
  {
    UISession s("{}", options);
    s.StartWithCrowd(1);
    ReachClaim(s, true);
    s.Tap("buttonLevelEarnGet");
    // Level 2 pays 2 x 100 = 200. Each upgrade below costs 50, leaving 150 and then 100, and the
    // price and the new level must both be on disk right after the press.
    EXPECT_EQ(onDisk("GoldCounter"), 200) << "claimed money is on disk before the reload";
    s.FinishReload();
    s.Tap("UpgradeButton0");
    EXPECT_EQ(onDisk("GoldCounter"), 150);
    EXPECT_EQ(onDisk("upgrade0_level"), 2);
    s.Tap("UpgradeButton1");
    EXPECT_EQ(onDisk("GoldCounter"), 100);
    EXPECT_EQ(onDisk("upgrade1_level"), 2);
  }
  std::filesystem::remove_all(dir);
}

TEST(MainInterface, StaysAwayWhileTheIdleBaseIsOpen) {
  UISession s;
  s.Start(3);
  GameObject* idle = s.engine.scene().CreateObject("IdleArea");
  // A bare active object is enough to stand for the open base, since the interface reacts to
  // whether it is active. The step lets the interface notice the change.
  s.game().idleAreaPrefab = idle;
  s.engine.Step(1 / 60.f);
  // No hit at all, rather than a hit on some other element, means touches pass through to the
  // base.
  EXPECT_EQ(s.router.HitTest(kCentre), nullptr);
  EXPECT_EQ(s.ui().CurrentScreen(), "idle");
  s.router.PointerDown(kCentre);
  s.router.PointerUp(kCentre);
  EXPECT_FALSE(s.game().isPlaying);
  idle->SetActive(false);  // back from the base
  s.engine.Step(1 / 60.f);
  EXPECT_EQ(s.router.HitTest(kCentre), s.ui().touchPanel.Get());
}

TEST(MainInterface, TheRatingPromptWaitsForItsLevel) {
  struct Case {
    int counter;  // levels won
    int asked;    // --level, 0 for none
    bool opens;
  };
  // The gate is level 7 and two numbers must reach it: the level earned by winning, counter + 1,
  // and the level on screen. Counter 6 alone passes as 7 and counter 5 fails as 6; counter 3 with
  // level 20 fails on the first number, counter 30 with level 3 on the second.
  const Case cases[] = {
      {5, 0, false},  {6, 0, true},  {0, 51, false},  // a fresh install opened at level 51 has played nothing yet
      {3, 20, false}, {6, 51, true},                  // reached level 7 by winning, then jumped ahead
      {30, 3, false},                                 // replaying an early level: the level on screen is below the gate
  };
  for (const auto& [counter, asked, opens] : cases) {
    SCOPED_TRACE("counter " + std::to_string(counter) + " level " + std::to_string(asked));
    // The launch options are shared by the whole process, so they are set before the session is
    // built and put back to 0 after the loop.
    LaunchOptions::Get().level = asked;
    UISession s(R"({"rate_us_offer_active": true, "rate_us_offer_level": 7})");
    s.Load(counter);
    auto* rate = s.Add<RateUs>("RateUs");
    // The prompt and its hidden panel are added before the first step, because the decision to
    // open is made during that frame.
    rate->panel = s.engine.scene().CreateObject("RatePanel", &rate->transform());
    rate->panel->SetActive(false);
    s.engine.Step(1 / 60.f);
    EXPECT_EQ(rate->isOpen(), opens);
    if (opens) {
      EXPECT_EQ(s.ui().CurrentScreen(), "rateUs");
    }
  }
  LaunchOptions::Get().level = 0;
}

TEST(MainInterface, TheMoneyCounterCountsUpToTheBalance) {
  UISession s;
  s.Start(2);
  // The balance and the number shown are separate: the first jumps to 300, the second climbs
  // towards it. Reading the shown number as the balance would give too little during the climb.
  s.ui().UpdateGoldText(true, 300, false, "", 0);
  EXPECT_EQ(s.Money(), 300) << "the balance changes at once";
  s.engine.RunSeconds(0.2);
  EXPECT_GT(s.ui().shownMoney(), 0);
  EXPECT_LT(s.ui().shownMoney(), 300);
  // With the 0.2 s already run this goes past the end of the count, where the text must be exactly
  // 300 and not a rounded step before it.
  s.engine.RunSeconds(UIManager::kCountUpSeconds);
  EXPECT_EQ(s.ui().gameScoreText->text, "300");
}

}  // namespace
}  // namespace hc::test
