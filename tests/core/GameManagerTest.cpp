/*
 * Drives the game manager through whole sessions: difficulty and idle rewards from remote
 * settings, the defaults of a first start, and what starting, winning or losing does to saved
 * progress, UI and analytics. Tests that need fakes or scene objects call Load, add them and only
 * then take the first Step, because the manager looks for them as it starts; the others call
 * Start. The saved LevelCounter counts from zero, so a counter of 4 is shown and reported as level
 * 5.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "core/LaunchOptions.h"
#include "core/ManagerLocator.h"
#include "core/RemoteConfigManager.h"
#include "core/SessionTestSupport.h"
#include "core/StatsManager.h"
#include "core/UIEventSystem.h"
#include "level/placeholders/PlaceholderSpawner.h"
#include "platform/Preferences.h"

namespace hc {
namespace {

using test::FakeArmy;
using test::FakeUI;
using test::Session;

// Five counters share one list entry. Counter 5 still gives the first entry, 6 moves to 1.2 and 11
// to 1.5; 100 runs far past the three entries and stays on the last.
TEST(GameManagerDifficulty, StepsOfFiveLevelsWalkTheRemoteList) {
  struct Case {
    int counter;
    float difficulty;
  };
  const Case cases[] = {{0, 1.f}, {5, 1.f}, {6, 1.2f}, {10, 1.2f}, {11, 1.5f}, {100, 1.5f}};
  Session s(R"({"Game_Difficulty_Array_v3": "1*1.2*1.5"})");
  s.Start();
  for (const Case& c : cases) {
    // The counter is changed under a running session, so the call has to read the preference each
    // time and not a value kept from the start.
    s.engine.prefs().SetInt("LevelCounter", c.counter);
    EXPECT_FLOAT_EQ(s.game().SetGameDifficultyFromRemote(), c.difficulty) << "counter " << c.counter;
    EXPECT_FLOAT_EQ(s.game().currentDifficulty, c.difficulty);
  }
  // This index is not limited by the list: counter 16 gives 3, though the list above ends at index
  // 2. The limit has to be applied where the list is read.
  EXPECT_EQ(GameManager::CalculateCurrentDifficulty(0, 5), 0);
  EXPECT_EQ(GameManager::CalculateCurrentDifficulty(15, 5), 2);
  EXPECT_EQ(GameManager::CalculateCurrentDifficulty(16, 5), 3);
}

// Soldiers and enemies share this difficulty; at 0 every soldier fired every frame.
TEST(GameManagerDifficulty, AnEntryThatIsNotAPositiveNumberGivesOneAndSaysWhich) {
  struct Case {
    const char* entry;
    const char* said;
  };
  // NaN compares false with everything, so a plain "not above 0" check written as x <= 0 would let
  // it through. The empty entry makes the list "1**1.5", where the gap must still count as an
  // entry, or counter 7 would pick 1.5.
  for (const Case& c :
       {Case{"hard", "\"hard\" is not a number"}, Case{"0", "\"0\" is not above 0"},
        Case{"-2", "\"-2\" is not above 0"}, Case{"nan", "\"nan\" is not"}, Case{"", "\"\" is not a number"}}) {
    SCOPED_TRACE(c.entry);
    // The entry under test is the second of three. Counter 7 selects it and counter 12 selects the
    // 1.5 behind it, which shows that one bad entry does not spoil its neighbours.
    Session s(std::string(R"({"Game_Difficulty_Array_v3": "1*)") + c.entry + R"(*1.5"})");
    s.Start(7);
    EXPECT_FLOAT_EQ(s.game().SetGameDifficultyFromRemote(), 1.f);
    EXPECT_TRUE(s.log.Contains(c.said));
    s.engine.prefs().SetInt("LevelCounter", 12);
    EXPECT_FLOAT_EQ(s.game().SetGameDifficultyFromRemote(), 1.5f);
  }
}

// Level ranges and amount ranges are paired by position. Level 5 stands at the end of the first
// range and the start of the second and draws 30 to 40; level 12 lies outside both and gets the
// last amounts.
TEST(GameManagerIdleRewards, TagRangesChooseTheFirstMatchingLevelRangeOrTheLast) {
  Session s(R"({"idle_tag_random_level": "1-5*5-10", "idle_tag_random_variable": "10-20*30-40"})");
  s.Start();
  struct Case {
    int level, min, max;
  };
  for (const Case& c : {Case{5, 30, 40}, Case{12, 30, 40}, Case{1, 10, 20}, Case{9, 30, 40}}) {
    std::set<int> seen;
    // Each amount range holds 11 values. With even draws, the chance that 200 of them miss a given
    // end is about 5 in a billion, so the check on both ends below is not flaky in practice.
    for (int i = 0; i < 200; ++i) {
      const int amount = s.game().GetTagCurrency(c.level);
      ASSERT_GE(amount, c.min) << "level " << c.level;
      ASSERT_LE(amount, c.max) << "level " << c.level;
      seen.insert(amount);
    }
    EXPECT_TRUE(seen.count(c.min) && seen.count(c.max)) << "both ends are drawn for level " << c.level;
  }
  // Four cases of 200 draws, with one event for each draw.
  ASSERT_EQ(s.sink->Count("idle_earned_tag"), 800);
  const auto events = s.sink->Named("idle_earned_tag");
  EXPECT_EQ(events.back().params.at(0).first, "earned_tag");
}

TEST(GameManagerIdleRewards, MalformedRangesGiveNoRewardInsteadOfGarbage) {
  {  // one engine at a time: each session ends before the next begins
    Session s(R"({"idle_tag_random_level": "1-5*oops", "idle_tag_random_variable": "10-20"})");
    s.Start();
    const int amount = s.game().GetTagCurrency(7);  // no range matched: the last amount range
    EXPECT_GE(amount, 10);
    EXPECT_LE(amount, 20);
    EXPECT_TRUE(s.log.Contains("\"oops\" is not a range"));
  }
  // Here the level range matches but its amount range cannot be read, so nothing is paid and no
  // event is sent. An unreadable level range, as above, still falls back to the last amounts.
  Session t(R"({"idle_tag_random_level": "1-5", "idle_tag_random_variable": "twenty"})");
  t.Start();
  EXPECT_EQ(t.game().GetTagCurrency(2), 0);
  EXPECT_TRUE(t.log.Contains("\"twenty\" is not a range min-max"));
  EXPECT_EQ(t.sink->Count("idle_earned_tag"), 0);
}

// Settings at the ends of the int range once overflowed before the reward was drawn.
TEST(GameManagerIdleRewards, ExtremeSettingsAreRangeCheckedBeforeArithmetic) {
  {
    // 2147483647 is the largest 32-bit int, so adding one to it for an inclusive draw would
    // overflow. The bounds are therefore checked before anything is computed from them.
    Session s(R"({"idle_tag_random_level": "1-5", "idle_tag_random_variable": "2147483000-2147483647"})");
    s.Start();
    EXPECT_EQ(s.game().GetTagCurrency(2), 0);
    EXPECT_TRUE(s.log.Contains("within 0-1000000000; no tag reward"));
  }
  {
    // The dash is both the sign and the separator here: the text stands for -20 to -10.
    Session s(R"({"idle_tag_random_level": "1-5", "idle_tag_random_variable": "-20--10"})");
    s.Start();
    EXPECT_EQ(s.game().GetTagCurrency(2), 0) << "a reward never takes money away";
  }
  struct Case {
    const char* rate;
    int expected;
  };
  // With seven heads, 1e9 gives 7e9, too large for an int, and 3e38 gives 2.1e39, too large even
  // for a float; both must be capped before the conversion to int. A negative rate pays as a rate
  // of 1 would, but 0 is a valid setting and pays nothing.
  for (const Case& c :
       {Case{"1e9", GameManager::kMaxReward}, Case{"3e38", GameManager::kMaxReward}, Case{"-2", 7}, Case{"0", 0}}) {
    SCOPED_TRACE(c.rate);
    Session s(std::string(R"({"idle_medal_conversion_rate": )") + c.rate + "}");
    s.Load();
    s.Add<FakeArmy>("Army")->count = 7;
    s.engine.Step(1 / 60.f);
    EXPECT_EQ(s.game().GetMedalCurrency(1), c.expected);
    const auto events = s.sink->Named("idle_earned_medal");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(std::get<int>(events.back().params.at(0).second), c.expected);
  }
}

TEST(GameManagerIdleRewards, MedalsAreTheHeadCountTimesTheRateRoundedUp) {
  Session s(R"({"idle_medal_conversion_rate": 0.5})");
  s.Load();
  s.Add<FakeArmy>("Army")->count = 7;
  s.engine.Step(1 / 60.f);
  // 7 times 0.5 is 3.5, rounded up to 4.
  EXPECT_EQ(s.game().GetMedalCurrency(3), 4);
  ASSERT_EQ(s.sink->Count("idle_earned_medal"), 1);
  EXPECT_EQ(std::get<int>(s.sink->Named("idle_earned_medal")[0].params[0].second), 4);
}

TEST(GameManagerStart, FreshInstallWritesDefaultsHidesUpgradesAndPlaysTheFirstLevel) {
  Session s;
  s.Load();
  auto* ui = s.Add<FakeUI>("UI");
  GameObject* upgrades = s.engine.scene().CreateObject("Upgrades");
  GameObject* shop = s.engine.scene().CreateObject("Shop");
  GameObject* ads = s.engine.scene().CreateObject("Ads");
  GameObject* banner = s.engine.scene().CreateObject("Banner");
  GameManager& gm = *GameManager::Instance.Get();
  // The references are set before the first Step, since that is when the manager decides which of
  // these objects to hide.
  gm.upgradeContainer = upgrades;
  gm.buttonShop = shop;
  gm.buttonAds = ads;
  gm.levelTextParent = banner;
  s.engine.Step(1 / 60.f);

  Preferences& p = s.engine.prefs();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(p.GetInt("LevelCounter", -1), 0);
  EXPECT_EQ(p.GetInt("GoldCounter", -1), 0);
  EXPECT_EQ(p.GetInt("Sound", -1), 1);
  EXPECT_EQ(p.GetInt("Vibration", -1), 1);
  EXPECT_EQ(p.GetString("WeaponItem_0"), "Selected");
  EXPECT_EQ(p.GetString("WeaponItem_1"), "Obtained");
  EXPECT_EQ(p.GetString("WeaponItem_2"), "Obtained");
  EXPECT_EQ(p.GetString("CharacterItem_0"), "Selected");
  EXPECT_FALSE(p.HasKey("ManpowerLevel")) << "upgrade levels are left to their readers";
  EXPECT_EQ(p.GetInt("Free_Upgrade_wReward3", -1), 0);
  EXPECT_FALSE(upgrades->activeSelf());
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_FALSE(ads->activeSelf());
  EXPECT_EQ(gm.AppClosedLocation, AppClosedLocation::tap_to_start);
  // The whole list is compared, so an extra call or a changed order fails as well.
  EXPECT_EQ(ui->calls, (std::vector<std::string>{"UpdateGoldText", "OpenRateUs"}));
  EXPECT_EQ(s.engine.time().targetFrameRate, 60);
  EXPECT_NE(s.engine.scene().FindObjectOfType<UIEventSystem>(), nullptr);
  EXPECT_EQ(s.engine.scene().FindObjectOfType<UIEventSystem>()->pixelDragThreshold, 10);

  gm.StartGame();
  EXPECT_EQ(gm.textLevelCounter, "Level 1");
  EXPECT_TRUE(banner->activeSelf());
  // Just past the two seconds; a run of exactly two could end a frame too early through rounding.
  s.engine.RunSeconds(2.1);
  EXPECT_FALSE(banner->activeSelf()) << "the banner hides two seconds into the run";
}

TEST(GameManagerStart, UpgradesShowFromTheSecondLevelUnlessSwitchedOff) {
  for (bool available : {true, false}) {
    // Both passes use the same counter, so only the remote switch can make the difference. Leaving
    // the setting out means the upgrades are shown.
    Session s(available ? "{}" : R"({"Upgrade_Button_State": false})");
    s.Load(4);
    GameObject* upgrades = s.engine.scene().CreateObject("Upgrades");
    GameManager::Instance->upgradeContainer = upgrades;
    s.engine.Step(1 / 60.f);
    EXPECT_EQ(upgrades->activeSelf(), available);
    EXPECT_EQ(s.game().activeLevel, 4);
  }
}

TEST(GameManagerStart, AFreshDataFolderGetsTheDefaultsOnceAndASecondStartKeepsProgress) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("hc_first_run_" + std::to_string(::getpid()));
  // A folder left by an aborted run would make the first session look like a second start.
  std::filesystem::remove_all(dir);
  EngineOptions options;
  // The data folder is all that the two sessions share; the preferences have to travel through it.
  options.dataDir = dir.string();
  {
    Session s("{}", options);
    s.Start();
    EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter", -1), 0);
    s.engine.prefs().SetInt("GoldCounter", 450);
    s.engine.prefs().SetString("WeaponItem_1", "Selected");
    s.game().FinishGame();  // level 1 won
  }
  {
    // The first session ended with its block, so its engine is gone before this one opens the same
    // folder.
    Session s("{}", options);
    s.Start();
    // The win moved the counter from 0 to 1. Had the defaults run again, counter and gold would be
    // back at 0 and WeaponItem_1 at "Obtained".
    EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter", -1), 1);
    EXPECT_EQ(s.engine.prefs().GetInt("GoldCounter", -1), 450) << "first-run defaults must not run again";
    EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_1"), "Selected");
    EXPECT_EQ(s.game().activeLevel, 1);
  }
  std::filesystem::remove_all(dir);
}

TEST(GameManagerStart, AStoredCounterOutOfRangeIsClampedWithALogLine) {
  constexpr int kMax = 1000000;  // GameManager::kMaxLevelCounter
  struct Case {
    int stored;
    int activeLevel;
    const char* line;  // nullptr: no complaint
  };
  // Out-of-range values are pulled to the nearer end, 0 or 1000000. The cap itself is still valid
  // and must not be logged, while one above it is. Without the cap, the largest int would overflow
  // when one is added for the level text.
  const Case cases[] = {
      {-3, 0, "LevelCounter -3 is below 0"},
      {std::numeric_limits<int>::min(), 0, "is below 0"},
      {std::numeric_limits<int>::max(), kMax, "LevelCounter 2147483647 is above 1000000"},
      {kMax + 1, kMax, "is above"},
      {kMax, kMax, nullptr},
      {41, 41, nullptr},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(-1);
    // Written only after the first start, so that the first-run defaults cannot replace it. The
    // scene is then loaded again and a new manager reads the value during the Step, which is why
    // game() is called after that.
    s.engine.prefs().SetInt("LevelCounter", c.stored);
    s.engine.scene().LoadSceneNow(kGameSceneName);
    s.engine.Step(1 / 60.f);
    GameManager& gm = s.game();
    EXPECT_EQ(gm.activeLevel, c.activeLevel) << c.stored;
    if (c.line) {
      EXPECT_TRUE(s.log.Contains(c.line)) << c.stored;
    } else {
      EXPECT_FALSE(s.log.Contains("LevelCounter")) << c.stored;
    }
    // The level shown stays positive, and a win moves the counter on by one.
    gm.StartGame();
    EXPECT_EQ(gm.textLevelCounter, "Level " + std::to_string(c.activeLevel + 1));
    gm.FinishGame();
    // At the cap a win stores 1000001, which a later start clamps to 1000000 again, as in the
    // fourth case.
    EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), c.activeLevel + 1) << c.stored;
  }
}

TEST(GameManagerRun, StartDrivesTheCrowdAndTheActiveSpawnerOnce) {
  Session s;
  s.Load(2);
  auto* army = s.Add<FakeArmy>("Army");
  auto* ui = s.Add<FakeUI>("UI");
  std::vector<std::pair<EventTypes, int>> states;
  std::vector<VibrateTypes> pulses;
  // The handlers refer to local vectors while the signals are static, so both must be unsubscribed
  // before this function ends.
  auto t1 = SessionSignals::OnGameStateEvent.Subscribe([&](EventTypes e, int l) { states.emplace_back(e, l); });
  auto t2 = SessionSignals::OnVibrate.Subscribe([&](VibrateTypes v) { pulses.push_back(v); });
  s.engine.Step(1 / 60.f);
  GameManager& gm = s.game();
  gm.StartGame();
  gm.StartGame();  // a second tap changes nothing
  EXPECT_TRUE(gm.isPlaying);
  EXPECT_EQ(gm.AppClosedLocation, AppClosedLocation::in_game);
  EXPECT_EQ(gm.PreviousLocation, AppClosedLocation::tap_to_start);
  EXPECT_EQ(army->starts, 1);
  ASSERT_EQ(states.size(), 1u);
  // The signal carries the level as shown: counter 2 is level 3.
  EXPECT_EQ(states[0], std::make_pair(EventTypes::Start, 3));
  EXPECT_EQ(pulses, std::vector<VibrateTypes>{VibrateTypes::Rigid});
  EXPECT_EQ(ui->calls.back(), "LevelStart");
  // An empty list becomes a null pointer, which dynamic_cast passes on as null. The ASSERT then
  // reports it instead of the test crashing on index 0.
  auto* spawner = dynamic_cast<PlaceholderSpawner*>(
      s.level().enemySpawners.empty() ? nullptr : s.level().enemySpawners[0]->GetComponent<PlaceholderSpawner>());
  ASSERT_NE(spawner, nullptr) << "the shipped level 3 has spawners";
  EXPECT_TRUE(spawner->isSpawning);
  SessionSignals::OnGameStateEvent.Unsubscribe(t1);
  SessionSignals::OnVibrate.Unsubscribe(t2);
}

TEST(GameManagerRun, MilestonesOfAttributionAndAnalytics) {
  struct Case {
    int counter;
    bool attribution;
    std::string levelEvent;
  };
  // The two kinds of milestone count differently. Attribution goes by the raw counter, so 10 and
  // 50 send a token; the Level_ events go by the level shown, so 49 sends Level_50 and 50 sends
  // none.
  const Case cases[] = {{10, true, ""}, {24, false, ""},         {29, false, "Level_30"},  {4, false, "Level_5"},
                        {50, true, ""}, {49, false, "Level_50"}, {99, false, "Level_100"}, {9, false, "Level_10"}};
  for (const Case& c : cases) {
    Session s;
    s.Start(c.counter);
    // Replaced after the start and before StartGame, which is the call that sends the token.
    s.game().attributionTokens = {{10, "ab12cd"}, {20, "ef34gh"}, {30, "ij56kl"}, {40, "mn78op"}, {50, "qr90st"}};
    std::vector<std::string> tokens;
    auto t = SessionSignals::OnAttributionEvent.Subscribe([&](const std::string& tok) { tokens.push_back(tok); });
    s.game().StartGame();
    SessionSignals::OnAttributionEvent.Unsubscribe(t);
    EXPECT_EQ(tokens.size(), c.attribution ? 1u : 0u) << "counter " << c.counter;
    if (c.attribution) {
      EXPECT_EQ(tokens[0], s.game().attributionTokens[c.counter]);
    }
    int levelEvents = 0;
    // Looking with rfind from position 0 matches the prefix only, so events with other names are
    // passed over.
    for (const auto& e : s.sink->events())
      if (e.name.rfind("Level_", 0) == 0) {
        ++levelEvents;
        EXPECT_EQ(e.name, c.levelEvent);
        EXPECT_EQ(e.level, c.counter + 1);
        ASSERT_EQ(e.params.size(), 1u);
        EXPECT_EQ(e.params[0].first, "Count");
        EXPECT_EQ(std::get<int>(e.params[0].second), 1);
      }
    EXPECT_EQ(levelEvents, c.levelEvent.empty() ? 0 : 1) << "counter " << c.counter;
  }
}

TEST(GameManagerRun, AttributionTokensComeFromTheServiceConfiguration) {
  const auto path = std::filesystem::temp_directory_path() / ("hc_service_" + std::to_string(::getpid()) + ".json");
  {
    // The inner block closes the stream, so the text is on disk before it is loaded.
    std::ofstream out(path);
    // Only the first entry is usable. The others have an eight-character token where the accepted
    // one has six, a key that is not a number, and a value that is not a string; each is dropped
    // with its own log line and the rest is kept.
    out << R"({"attributionTokens": {"10": "ab12cd", "20": "TOOLONG1", "x": "ab12cd", "30": 5}})";
  }
  test::LogCapture log;
  const auto tokens = LoadAttributionTokens(path.string());
  EXPECT_EQ(tokens, (std::map<int, std::string>{{10, "ab12cd"}}));
  EXPECT_EQ(log.Count("left out"), 3);
  // A missing file is no error for the caller: it gets an empty map.
  EXPECT_TRUE(LoadAttributionTokens("/nonexistent/service_config.json").empty());
  std::filesystem::remove(path);
}

TEST(GameManagerRun, WinningMovesTheCounterButNotTheActiveLevel) {
  // The range 5-5 leaves one possible amount, which makes the random tag reward exactly 5. No
  // medal rate is given, and three heads then earn three medals.
  Session s(R"({"idle_is_active": true, "idle_tag_random_level": "1-100", "idle_tag_random_variable": "5-5"})");
  s.Load(9);
  auto* ui = s.Add<FakeUI>("UI");
  s.Add<FakeArmy>("Army")->count = 3;
  s.engine.Step(1 / 60.f);
  // Set to 1 by hand, so that the zeros at the end prove the win cleared them; the two keys have
  // different forms and both must be covered.
  s.engine.prefs().SetInt("Free_Upgrade_wReward1", 1);
  s.engine.prefs().SetInt("Free_Upgrade_wRewardupgrade4_level", 1);
  s.game().StartGame();
  s.game().FinishGame();
  EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), 10);
  EXPECT_EQ(s.game().activeLevel, 9);
  // The UI still saw counter 9 at the level's end, so it is called before the saved counter moves
  // to 10. Swapping the two would show it the next level.
  EXPECT_EQ(ui->counterAtLevelEnd, 9);
  EXPECT_FALSE(s.game().isPlaying);
  EXPECT_EQ(s.game().AppClosedLocation, AppClosedLocation::level_complete);
  EXPECT_EQ(s.game().PreviousLocation, AppClosedLocation::in_game);
  EXPECT_EQ(s.game().earnedTag, 5);
  EXPECT_EQ(s.game().earnedMedal, 3);
  EXPECT_EQ(s.engine.prefs().GetInt("Free_Upgrade_wReward1", -1), 0);
  EXPECT_EQ(s.engine.prefs().GetInt("Free_Upgrade_wRewardupgrade4_level", -1), 0);
}

// Level 4 reached, level 1 replayed (--level 1) and won: the saved counter stays at 4.
TEST(GameManagerRun, WinningAReplayedLevelNeverMovesProgressBack) {
  Session s;
  s.Load(4);
  // The option counts levels from 1, so 1 becomes activeLevel 0. It is read during the first Step
  // and put back right after, because the options are shared by all tests in the process.
  LaunchOptions::Get().level = 1;
  s.Add<FakeUI>("UI");
  s.engine.Step(1 / 60.f);
  LaunchOptions::Get().level = 0;
  EXPECT_EQ(s.game().activeLevel, 0);
  s.game().StartGame();
  s.game().FinishGame();
  // Going by the active level alone, this win would have stored 1.
  EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), 4);
}

TEST(GameManagerRun, WinningAnEditorPlayTestLeavesProgressAlone) {
  Session s;
  s.Load(4);
  // Level 200 lies far beyond the saved counter, so the rule that progress never moves back would
  // not stop this win from being stored; only the try-out flag does.
  LaunchOptions::Get().level = 200;
  LaunchOptions::Get().tryOut = true;
  s.Add<FakeUI>("UI");
  s.engine.Step(1 / 60.f);
  s.game().StartGame();
  s.game().FinishGame();
  LaunchOptions::Get().level = 0;
  LaunchOptions::Get().tryOut = false;
  EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), 4);
}

TEST(GameManagerRun, LosingKeepsTheCounterAndReportsTheFrameRate) {
  Session s;
  s.Load(4);
  auto* ui = s.Add<FakeUI>("UI");
  s.engine.Step(1 / 60.f);
  s.game().StartGame();
  // A static count that other tests also raise, so only the difference is checked. A loss counts
  // as a finished level here too.
  const int finishedBefore = StatsManager::levelCompleted;
  s.engine.RunSeconds(2.5);  // two measuring windows close
  s.game().GameOver();
  EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), 4);
  EXPECT_EQ(s.game().AppClosedLocation, AppClosedLocation::level_failed);
  EXPECT_EQ(ui->calls.back(), "LevelFail");
  EXPECT_EQ(StatsManager::levelCompleted, finishedBefore + 1);
  ASSERT_EQ(s.sink->Count("level_average_fps"), 1);
  EXPECT_NEAR(std::get<float>(s.sink->Named("level_average_fps")[0].params[0].second), 60.f, 1.f);
  EXPECT_EQ(s.sink->Named("level_average_fps")[0].level, 5);
}

TEST(GameManagerRun, WithoutTheLocatorTheFrameRateIsSkipped) {
  Session s;
  s.Start(1);
  // Removed after the session has started, so GameOver has to notice the absence at the moment it
  // reports. Neither the event nor the finished count may follow.
  s.engine.scene().DestroyImmediate(&ManagerLocator::Instance->gameObject());
  const int finishedBefore = StatsManager::levelCompleted;
  s.engine.RunSeconds(1.5);
  s.game().GameOver();
  EXPECT_EQ(s.sink->Count("level_average_fps"), 0);
  EXPECT_EQ(StatsManager::levelCompleted, finishedBefore);
}

TEST(GameManagerRun, TheIdleBaseReopensWhereThePlayerLeftIt) {
  // Hands out a base that is switched off, so a base found active later must have been opened by
  // the manager.
  class FakeIdle : public Component, public IIdleAreaController {
   public:
    GameObject* CreateIdleArea() override {
      GameObject* base = gameObject().scene().CreateObject("IdleBase");
      base->SetActive(false);
      return base;
    }
  };
  struct Case {
    int pass, entered;
    bool open;
    int passAfter;
  };
  // The base opens only if the player had entered it and no pass is pending. A pending pass of 1
  // keeps it closed for this start and is used up: the flag reads 0 afterwards.
  for (const Case& c : {Case{0, 1, true, 0}, Case{1, 1, false, 0}, Case{0, 0, false, 0}}) {
    Session s(R"({"idle_is_active": true})");
    // Stored before the scene is loaded, as the manager acts on both keys when it starts.
    s.engine.prefs().SetInt("PassIdleArea", c.pass);
    s.engine.prefs().SetInt("EnteredIdleArea", c.entered);
    s.Load(3);
    auto* ui = s.Add<FakeUI>("UI");
    s.Add<FakeIdle>("Idle");
    s.engine.Step(1 / 60.f);
    ASSERT_TRUE(s.game().idleAreaPrefab);
    EXPECT_EQ(s.game().idleAreaPrefab->activeSelf(), c.open);
    EXPECT_EQ(s.engine.prefs().GetInt("PassIdleArea", -1), c.passAfter);
    EXPECT_EQ(std::count(ui->calls.begin(), ui->calls.end(), "SetUICanvas(false)"), c.open ? 1 : 0);
  }
}

TEST(GameManagerRun, LoadSceneReloadsTheGameSceneWhateverTheIndex) {
  Session s;
  s.Start(2);
  // A Ref turns false once its object is destroyed, which lets the last check ask about the old
  // manager without touching freed memory.
  Ref<GameManager> first = GameManager::Instance;
  const uint32_t loads = s.engine.scene().sceneLoadCount();
  // Index 7 is ignored. The test takes a Step before it looks for the reload.
  first->LoadScene(7);
  s.engine.Step(1 / 60.f);
  EXPECT_EQ(s.engine.scene().sceneLoadCount(), loads + 1);
  EXPECT_EQ(s.engine.scene().activeSceneName(), kGameSceneName);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_FALSE(first) << "the old session is gone";
}

TEST(GameManagerRun, LocationsAndTheRatingFlag) {
  Session s;
  s.Start();
  GameManager& gm = s.game();
  // Each change keeps the location it replaces as the previous one, which the call below brings
  // back.
  gm.SetAppClosedLocation(AppClosedLocation::in_game);
  EXPECT_EQ(gm.PreviousLocation, AppClosedLocation::tap_to_start);
  gm.SetPreviousAppClosedLocation();
  EXPECT_EQ(gm.AppClosedLocation, AppClosedLocation::tap_to_start);
  gm.RateThisApp();
  // The second call shows that this is a flag and not a count: it stays 1.
  gm.RateThisApp();
  EXPECT_EQ(s.engine.prefs().GetInt("isRateShow"), 1);
}

}  // namespace
}  // namespace hc
