// Air support's level-derived strike, its tuning's bad values, the cool-down across scene changes
// and program restarts, and the strike's aircraft.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "airsupport/AirSupportAnimationController.h"
#include "airsupport/AirSupportButtonController.h"
#include "airsupport/AirSupportController.h"
#include "airsupport/AirSupportItem.h"
#include "airsupport/AirSupportTemplates.h"
#include "airsupport/Missile.h"
#include "core/ManagerLocator.h"
#include "platform/RemoteSettings.h"
#include "platform/ui/UIText.h"
#include "ui/UIFixture.h"

namespace hc::test {
namespace {

// The smallest settings that turn the feature on; what is not named here keeps its default.
constexpr const char* kOn = R"({"airsupport_active": true})";

// A UI session whose game scene also holds air support. The part is registered once the base is
// built and before a test calls StartWithCrowd, which leaves room to set preferences in between.
// The destructor takes the registration back so that it does not outlast the session.
struct AirSession : UISession {
  explicit AirSession(const std::string& remote = kOn, EngineOptions options = {})
      : UISession(remote, std::move(options)) {
    RegisterAirSupport();
  }
  ~AirSession() { RemoveGameScenePart("AirSupport"); }
  // Valid only once a scene with the controller is running, so call it after StartWithCrowd.
  AirSupportController& air() { return *AirSupportController::Instance.Get(); }
  AirSupportButtonController& button() { return *air().airSupportButtonController.Get(); }
  void Seconds(float s) {
    // Whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6
    // steps even if the product lands just below 6.
    for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) engine.Step(1 / 60.f);
  }
};

// Reads settings without an engine or a scene, which is enough for the tests of level-derived
// values.
AirSupportRemotes Remotes(const std::string& json) {
  RemoteSettings r;
  r.LoadText(json, "test settings");
  AirSupportRemotes a;
  a.Read(r);
  return a;
}

// ---- Level-derived values ------------------------------------------------------------------------

TEST(AirSupportLevels, DefaultsGiveTheFourLevelCycleWithinEachModel) {
  const AirSupportRemotes r = Remotes(kOn);
  struct Case {
    int level;
    float active, coolDown;
    int model;
    float radius;
    bool upgraded, twin;
  };
  // Times and looks repeat every four levels while the model moves on by one. Level 12 is (12 - 1)
  // / 4 = 2 with remainder 3: the third model at its fourth step, so 11 s of strike and 120 s of
  // waiting. Level 17 gives 4 with remainder 0 and is back at 5 s and 240 s. The radius does not
  // repeat; it grows along its own list.
  const Case cases[] = {
      {1, 5.f, 240.f, 0, 0.5f, false, false},
      {2, 8.f, 180.f, 0, 0.6f, true, false},
      {3, 8.f, 150.f, 0, 0.8f, true, true},
      {4, 11.f, 120.f, 0, 0.9f, true, true},
      {5, 5.f, 240.f, 1, 1.0f, false, false},
      {12, 11.f, 120.f, 2, 2.0f, true, true},
      {17, 5.f, 240.f, 4, 2.7f, false, false},
      {20, 11.f, 120.f, 4, 3.0f, true, true},
      // Past the list and below it: the cap, and level 1.
      {21, 11.f, 120.f, 4, 3.0f, true, true},
      {500, 11.f, 120.f, 4, 3.0f, true, true},
      {0, 5.f, 240.f, 0, 0.5f, false, false},
      {-3, 5.f, 240.f, 0, 0.5f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const AirSupportLevelValues v = AirSupportController::ValuesFor(c.level, r);
    EXPECT_FLOAT_EQ(v.activeTime, c.active);
    EXPECT_FLOAT_EQ(v.coolDownTime, c.coolDown);
    EXPECT_EQ(v.modelIndex, c.model);
    EXPECT_FLOAT_EQ(v.missileRadius, c.radius);
    // Within a cycle the upgraded look begins at the second step and the second aircraft at the
    // third.
    EXPECT_EQ(v.isUpgradedModel, c.upgraded);
    EXPECT_EQ(v.isDoubleSupport, c.twin);
  }
}

// Broken tuning falls back to sound values with a line naming the key; nothing can give a strike
// that never ends, a missile that cannot hit, or no cool-down at all.
TEST(AirSupportLevels, BadTuningFallsBackWithALogLine) {
  struct Case {
    const char* json;
    const char* key;
  };
  // Each row spoils one setting in one way: text among numbers, a negative, a zero, or a time far
  // too long.
  const Case cases[] = {
      {R"({"airsupport_active": true, "airsupport_upgrade_prices": "500*abc*1000"})", "airsupport_upgrade_prices"},
      {R"({"airsupport_active": true, "airsupport_upgrade_prices": "500*-20"})", "airsupport_upgrade_prices"},
      {R"({"airsupport_active": true, "airsupport_filling_time": 0})", "airsupport_filling_time"},
      {R"({"airsupport_active": true, "airsupport_filling_time": -5})", "airsupport_filling_time"},
      {R"({"airsupport_active": true, "airsupport_usage_time": 0})", "airsupport_usage_time"},
      {R"({"airsupport_active": true, "airsupport_usage_time": 1e9})", "airsupport_usage_time"},
      {R"({"airsupport_active": true, "airsupport_shooting_frequency": 0})", "airsupport_shooting_frequency"},
      {R"({"airsupport_active": true, "airsupport_impact_area": "0*0*0"})", "airsupport_impact_area"},
      {R"({"airsupport_active": true, "airsupport_filling_time_pace_perupgrade": "0*1"})",
       "airsupport_filling_time_pace_perupgrade"},
      {R"({"airsupport_active": true, "airsupport_usage_time_perupgrade": "x*3*3*6"})",
       "airsupport_usage_time_perupgrade"},
  };
  // The expected values come from the defaults themselves, so this test need not change when a
  // default is retuned.
  const AirSupportRemotes good = Remotes(kOn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Made anew for each row and before the settings are read, so a line logged for an earlier row
    // cannot satisfy this one.
    LogCapture log;
    const AirSupportRemotes r = Remotes(c.json);
    EXPECT_TRUE(log.Contains(c.key)) << "the line names the key";
    EXPECT_EQ(r.airSupportUpgradePrices, good.airSupportUpgradePrices);
    // Goes through all twenty levels because a broken per-upgrade list could show at only some
    // steps of the cycle.
    for (int level = 1; level <= 20; ++level) {
      const AirSupportLevelValues v = AirSupportController::ValuesFor(level, r);
      const AirSupportLevelValues d = AirSupportController::ValuesFor(level, good);
      EXPECT_FLOAT_EQ(v.activeTime, d.activeTime);
      EXPECT_FLOAT_EQ(v.coolDownTime, d.coolDownTime);
      EXPECT_FLOAT_EQ(v.missileRadius, d.missileRadius);
    }
    EXPECT_FLOAT_EQ(r.airSupportShootingFrequency, 1.f);
  }
  // A cool-down the per-level reduction would take below zero still leaves a wait.
  const AirSupportRemotes tiny = Remotes(R"({"airsupport_active": true, "airsupport_filling_time": 0.5})");
  // By default level 4 waits 120 s less than level 1, so a base of 0.5 s would end far below zero
  // without the minimum.
  EXPECT_FLOAT_EQ(AirSupportController::ValuesFor(4, tiny).coolDownTime, AirSupportController::kMinCoolDown);
  // A shorter list of impact areas uses its last entry beyond its end.
  const AirSupportRemotes shortList = Remotes(R"({"airsupport_active": true, "airsupport_impact_area": "1*2"})");
  // Level 9 lies well past the two entries, so the second one, 2, applies.
  EXPECT_FLOAT_EQ(AirSupportController::ValuesFor(9, shortList).missileRadius, 2.f);
}

TEST(AirSupportLevels, TheFeatureOffReadsOnlyThePrices) {
  const AirSupportRemotes r = Remotes(R"({"airsupport_upgrade_prices": "10*20*30", "airsupport_usage_time": 50})");
  EXPECT_FALSE(r.isAirSupportActive);
  EXPECT_EQ(r.airSupportUpgradePrices, (std::vector<int>{10, 20, 30}));
  // The 50 in the settings must be ignored; 5 is the default.
  EXPECT_FLOAT_EQ(r.airSupportActiveTime, 5.f);
}

// The format depends on the size: minutes and seconds below an hour, hours in front from there on,
// and days with hours beyond a day.
TEST(AirSupportButton, TimeTexts) {
  EXPECT_EQ(AirSupportButtonController::FormatTime(240.0), "04:00");
  // Fractions are cut off, not rounded: 59.9 s must not read as a full minute.
  EXPECT_EQ(AirSupportButtonController::FormatTime(59.9), "00:59");
  EXPECT_EQ(AirSupportButtonController::FormatTime(3 * 3600 + 5 * 60), "03:05:00");
  // 26 hours are one day and two hours; minutes are no longer shown.
  EXPECT_EQ(AirSupportButtonController::FormatTime(26 * 3600), "1d 2h");
  EXPECT_EQ(AirSupportButtonController::FormatTime(-4.0), "00:00");
  // Not-a-number needs its own row, because a check such as "less than zero" is false for it.
  EXPECT_EQ(AirSupportButtonController::FormatTime(std::numeric_limits<double>::quiet_NaN()), "00:00");
}

// ---- The cool-down -------------------------------------------------------------------------------

TEST(AirSupportCoolDown, SurvivesSceneChangesAndProgramRestartsAndIgnoresTheClock) {
  std::string pattern = (std::filesystem::temp_directory_path() / "hc-air-XXXXXX").string();
  // mkdtemp replaces the X letters in the buffer it is given, so it needs the string's own
  // writable data. The folder has to be new, or a timer stored by an earlier run would spoil the
  // "ready" check.
  const std::string dir = mkdtemp(pattern.data());
  EngineOptions options;
  options.dataDir = dir;
  {
    // The inner block stands for one run of the program: its session is destroyed at the closing
    // brace, before the next one opens the same folder.
    AirSession s(kOn, options);
    // Any level but the first will do here; with 0 air support is not offered.
    s.StartWithCrowd(3);
    ASSERT_TRUE(AirSupportController::Instance);
    EXPECT_FALSE(s.air().isTimerRunning);
    EXPECT_TRUE(s.button().isLive) << "no stored timer: ready";
    EXPECT_TRUE(s.OnScreen("AirSupportButton"));
    s.air().StartAirSupport();
    EXPECT_TRUE(s.air().isTimerRunning);
    EXPECT_DOUBLE_EQ(s.air().timeRemaining, 240.0);
    s.Seconds(10.f);
    EXPECT_NEAR(s.air().timeRemaining, 230.0, 0.1);
    // The next scene (a reload) picks it up where it was.
    ASSERT_TRUE(s.engine.scene().LoadSceneNow(kGameSceneName));
    s.engine.Step(1 / 60.f);
    EXPECT_TRUE(s.air().isTimerRunning);
    EXPECT_NEAR(s.air().timeRemaining, 230.0, 0.1);
    EXPECT_FALSE(s.button().isLive);
    // Five more seconds after the reload bring the timer from 230 to about 225, which the second
    // program has to find.
    s.Seconds(5.f);
  }
  // A new program on the same data folder, however long after: the time closed does not count,
  // and no clock is read, so a clock set forward or back changes nothing.
  {
    AirSession s(kOn, options);
    s.StartWithCrowd(3);
    EXPECT_TRUE(s.air().isTimerRunning);
    EXPECT_NEAR(s.air().timeRemaining, 225.0, 0.2);
    // 225 s reads 03:45, and a few frames less read 03:44. Comparing only the start "03:4" accepts
    // both.
    EXPECT_EQ(s.button().timerText->text.rfind("03:4", 0), 0u) << s.button().timerText->text;
    // Upgrading to a level with a shorter cool-down takes the difference off; a longer one does not
    // add to it.
    s.air().AirSupportUpgraded(2, false);
    // Level 2 waits 180 s in place of 240, so 60 s come off: 225 becomes 165.
    EXPECT_NEAR(s.air().timeRemaining, 165.0, 0.2);
    s.air().AirSupportUpgraded(5, false);
    // Level 5 waits 240 s again, yet the 165 s left must not grow by the difference.
    EXPECT_NEAR(s.air().timeRemaining, 165.0, 0.2);
    // One second more than what is left, so that the timer surely runs out.
    s.Seconds(166.f);
    EXPECT_FALSE(s.air().isTimerRunning);
    EXPECT_DOUBLE_EQ(s.air().timeRemaining, 0.0);
    EXPECT_TRUE(s.button().isLive);
  }
  std::error_code ec;
  // With an error code the removal does not throw, so a leftover file cannot fail the test.
  std::filesystem::remove_all(dir, ec);
}

TEST(AirSupportCoolDown, StoredValuesThatCannotBeRightAreBroughtIntoRange) {
  struct Case {
    float stored;
    bool running;
    double left;
  };
  // The upper limit is one full cool-down of the current level, 240 s at level 1. An infinite
  // value has to end there too, since counting down would never bring it to zero.
  const Case cases[] = {
      {3.15e8f, true, 240.0},  // "years in the future": no longer than one cool-down
      {-50.f, false, 0.0},     // no negative wait
      {std::numeric_limits<float>::infinity(), true, 240.0},
      {120.f, true, 120.0},
      {0.f, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    AirSession s;
    // Set before the start, because the controller takes the stored time over when its scene
    // begins.
    s.engine.prefs().SetFloat("AirSupportTimeLeft", c.stored);
    s.StartWithCrowd(3);
    EXPECT_EQ(s.air().isTimerRunning, c.running);
    // The margin of 0.05 s is three frames at 60 per second.
    EXPECT_NEAR(s.air().timeRemaining, c.left, 0.05);
    EXPECT_EQ(s.button().isLive, !c.running);
  }
}

TEST(AirSupportCoolDown, TheFirstLevelNeitherOffersNorStores) {
  AirSession s;
  s.engine.prefs().SetFloat("AirSupportTimeLeft", 100.f);
  s.StartWithCrowd(0);
  EXPECT_FALSE(s.button().gameObject().activeSelf()) << "no air support in the first level";
  EXPECT_FALSE(s.air().isTimerRunning);
  // The call itself must be refused, not only the button hidden.
  s.air().StartAirSupport();
  EXPECT_TRUE(s.air().Aircraft().empty());
  // Leaving the scene is the moment when a timer could be written back. The stored 100 s must come
  // through unchanged for the later levels.
  ASSERT_TRUE(s.engine.scene().LoadSceneNow(kGameSceneName));
  // The fallback of -1 tells a deleted key from one that was kept.
  EXPECT_FLOAT_EQ(s.engine.prefs().GetFloat("AirSupportTimeLeft", -1.f), 100.f);
}

TEST(AirSupportCoolDown, TheFeatureOffHidesTheButton) {
  AirSession s("{}");
  s.StartWithCrowd(5);
  EXPECT_FALSE(s.button().gameObject().activeSelf());
  EXPECT_FALSE(s.OnScreen("AirSupportButton"));
  // Income and air support share one place in the row, so income must stay visible when air
  // support does not take over.
  EXPECT_TRUE(s.OnScreen("UpgradeButton1")) << "the income upgrade keeps its place";
}

// ---- The strike ----------------------------------------------------------------------------------

TEST(AirSupportStrike, OneOrTwoAircraftFlyInHoldAndLeave) {
  struct Case {
    int level;
    size_t aircraft;
    bool upgraded;
  };
  // One row for each step that changes the number or look of the aircraft, plus level 12 to show
  // that a later model behaves the same.
  for (const Case c : {Case{1, 1, false}, Case{2, 1, true}, Case{3, 2, true}, Case{12, 2, true}}) {
    SCOPED_TRACE("air support level " + std::to_string(c.level));
    AirSession s;
    // The level has to be stored before the scene starts, because the strike's values are derived
    // from it.
    s.engine.prefs().SetInt("upgrade5_level", c.level);
    s.StartWithCrowd(3);
    int started = 0;
    float startedWith = 0.f;
    // The callback refers to locals of this pass, so it is unsubscribed before they go out of
    // scope.
    auto token = AirSupportController::AirSupportStarted().Subscribe([&](float t) {
      ++started;
      startedWith = t;
    });
    s.air().StartAirSupport();
    s.air().StartAirSupport();  // a second press in the same run does nothing
    AirSupportController::AirSupportStarted().Unsubscribe(token);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(startedWith, s.air().currentActiveTime);
    std::vector<AirSupportItem*> planes = s.air().Aircraft();
    // An ASSERT, because planes[0] and planes[1] are read below and would be out of range with
    // fewer aircraft.
    ASSERT_EQ(planes.size(), c.aircraft);
    for (AirSupportItem* p : planes) {
      EXPECT_EQ(p->upgradedModel->activeSelf(), c.upgraded);
      EXPECT_EQ(p->defaultModel->activeSelf(), !c.upgraded);
      EXPECT_EQ(p->_fireParticles.size(), 2u);
      EXPECT_EQ(p->_airSupport.isDoubleSupport, c.aircraft == 2);
    }
    if (c.aircraft == 2) {
      const float x0 = planes[0]->airSupportAnimationController->_startPos.x;
      const float x1 = planes[1]->airSupportAnimationController->_startPos.x;
      EXPECT_FLOAT_EQ(x0, -x1) << "the second flies mirrored";
    }
    EXPECT_FALSE(s.button().gameObject().activeSelf()) << "hidden for the rest of the run";
    AirSupportAnimationController& anim = *planes[0]->airSupportAnimationController.Get();
    // The extra 0.1 s carries the aircraft past its arrival, so the check does not fall on the
    // frame where the phase changes.
    s.Seconds(anim.arriveAnimDuration + 0.1f);
    EXPECT_EQ(anim.phase(), AirSupportAnimationController::Phase::Holding);
    // The hold lasts the level's active time. The 0.1 s already spent holding puts this point just
    // after its end.
    s.Seconds(s.air().currentActiveTime);
    EXPECT_EQ(anim.phase(), AirSupportAnimationController::Phase::Returning);
    // The duration is read before the frames run. Afterwards the aircraft is gone, so `anim` must
    // not be used again.
    s.Seconds(anim.returnAnimDuration + 0.2f);
    EXPECT_TRUE(s.air().Aircraft().empty()) << "the aircraft are gone after the return";
  }
}

TEST(AirSupportButton, InGameFacesAndTaps) {
  // Ready: the in-game tap fires.
  {
    // Every block opens its own session, since a run allows one strike and a used one would affect
    // the next case.
    AirSession s;
    s.StartWithCrowd(3);
    s.ui().LevelStart();
    EXPECT_TRUE(s.button().isInGame);
    EXPECT_TRUE(s.Tap("AirSupportButton"));
    EXPECT_TRUE(s.air().strikeFlown());
    EXPECT_EQ(s.sink->Count("airsupport_in_level_used"), 1);
    EXPECT_FALSE(s.OnScreen("AirSupportButton"));
  }
  // Cooling without the rewarded option: shown, unusable.
  {
    AirSession s;
    s.engine.prefs().SetFloat("AirSupportTimeLeft", 60.f);
    s.StartWithCrowd(3);
    s.ui().LevelStart();
    EXPECT_FALSE(s.button().usable());
    // Calls the handler directly, past the disabled button, to show that the handler refuses by
    // itself.
    s.button().OnClickButton();
    EXPECT_FALSE(s.air().strikeFlown());
  }
  // Cooling with the rewarded option: a watched advertisement fires, a skipped one changes nothing.
  {
    AirSession s(R"({"airsupport_active": true, "airsupport_rw_option_active": true})");
    s.engine.prefs().SetFloat("AirSupportTimeLeft", 60.f);
    s.StartWithCrowd(3);
    s.ui().LevelStart();
    EXPECT_TRUE(s.button().isRwOpen);
    EXPECT_TRUE(s.button().usable());
    EXPECT_TRUE(s.Tap("AirSupportButton"));
    // 0 is a skipped advertisement and 1 a watched one. After the skip the offer must still be
    // open, which the second tap relies on.
    s.AnswerAd(0);
    EXPECT_FALSE(s.air().strikeFlown());
    EXPECT_TRUE(s.button().isRwOpen);
    EXPECT_TRUE(s.Tap("AirSupportButton"));
    s.AnswerAd(1);
    s.engine.Step(1 / 60.f);
    EXPECT_TRUE(s.air().strikeFlown());
    EXPECT_EQ(s.sink->Count("airsupport_in_level_rw_used"), 1);
    // The new timer has already lost a few frames, so it is rounded before the comparison.
    EXPECT_DOUBLE_EQ(std::round(s.air().timeRemaining), 240.0) << "the cool-down starts over";
  }
}

TEST(AirSupportButton, StartScreenOpensTheUpgradeOrTheReset) {
  // Only the start screen's rewarded option is on here; the in-game one has a setting of its own.
  AirSession s(R"({"airsupport_active": true, "airsupport_rw_option_mainmenu_active": true})");
  s.engine.prefs().SetFloat("AirSupportTimeLeft", 60.f);
  s.StartWithCrowd(3);
  EXPECT_TRUE(s.Tap("AirSupportButton"));
  EXPECT_TRUE(Shown(s.button().popUpResetTimePanel)) << "cooling: the reset offer";
  // Accepting the offer opens an advertisement, and only a watched one clears the timer.
  EXPECT_TRUE(s.Tap("buttonAirSupportResetTime"));
  s.AnswerAd(1);
  s.engine.Step(1 / 60.f);
  s.engine.Step(1 / 60.f);
  EXPECT_FALSE(s.air().isTimerRunning);
  EXPECT_TRUE(s.button().isLive);
  EXPECT_FALSE(Shown(s.button().popUpResetTimePanel));
  // The same button as before, but with no wait left it now leads to the upgrade and not to the
  // reset.
  EXPECT_TRUE(s.Tap("AirSupportButton"));
  EXPECT_TRUE(Shown(s.button().popUpUpgradePanel)) << "live: always the upgrade pop-up";
  EXPECT_TRUE(s.Tap("buttonAirSupportUpgradeClose"));
  EXPECT_FALSE(Shown(s.button().popUpUpgradePanel));
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Every air support element pressed in any order, on the start screen and in the run, with
// advertisements watched or skipped: never more than one strike, never a negative wait, and the
// manager directory always leads to the controller.
TEST(AirSupportButton, AnyOrderOfTapsIsSafe) {
  const char* names[] = {"AirSupportButton", "buttonAirSupportUpgrade", "buttonAirSupportUpgradeClose",
                         "buttonAirSupportResetTime", "buttonAirSupportResetClose"};
  // The seed fixes the whole sequence, so a failure repeats exactly, and the trace names the seed
  // to run again.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    AirSession s(R"({"airsupport_active": true, "airsupport_rw_option_active": true,
                     "airsupport_rw_option_mainmenu_active": true})");
    // Enough money for repeated purchases, so the upgrade button can really raise the level during
    // the run.
    s.engine.prefs().SetInt("GoldCounter", 100000);
    // Odd seeds begin while cooling and even ones ready, so both starting states are covered.
    if (seed % 2) s.engine.prefs().SetFloat("AirSupportTimeLeft", 30.f);
    s.StartWithCrowd(4);
    ASSERT_TRUE(ManagerLocator::Instance);
    EXPECT_EQ(ManagerLocator::Instance->airSupportController.Get(), AirSupportController::Instance.Get());
    uint32_t r = seed * 2654435761u;
    int strikes = 0;
    auto token = AirSupportController::AirSupportStarted().Subscribe([&](float) { ++strikes; });
    for (int i = 0; i < 60; ++i) {
      r = r * 1664525u + 1013904223u;
      // The first thirty turns happen on the start screen, the rest in the run.
      if (i == 30) s.ui().LevelStart();
      // While an advertisement is up, answering it is the only action. The top bit of the random
      // number picks skipped or watched.
      if (s.AdShowing()) {
        s.AnswerAd(static_cast<int>(r >> 31));
      } else {
        // Shifting by 8 drops the lowest bits, which repeat quickly in a generator of this kind
        // and would make the choice of element regular.
        const char* name = names[(r >> 8) % std::size(names)];
        // Elements not on screen are passed over, as a player could not press them; such a turn
        // only lets a frame go by.
        if (s.OnScreen(name)) TapElement(s.router, s.engine.scene(), name);
      }
      s.engine.Step(1 / 60.f);
      EXPECT_GE(s.air().timeRemaining, 0.0);
      // Checked after every frame, since a wrong value might last for only one. The small margin
      // allows for rounding.
      EXPECT_LE(s.air().timeRemaining, s.air().currentCoolDownTime + 1e-3);
    }
    AirSupportController::AirSupportStarted().Unsubscribe(token);
    // The level is started once per session, so a second strike would mean that the limit of one
    // per run had failed.
    EXPECT_LE(strikes, 1);
    EXPECT_LE(s.engine.prefs().GetInt("upgrade5_level", 1), 20);
  }
}

}  // namespace
}  // namespace hc::test
