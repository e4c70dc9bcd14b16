#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "core/PrefConstants.h"
#include "platform/Preferences.h"

namespace hc::app {
namespace {

namespace fs = std::filesystem;

// The loop a player lives in, in one process: win level 1, claim the reward, buy a soldier on the
// start screen, play level 2.
const char* const kWinAndClaim = R"(# win level 1 and take the plain reward
{"at": 0.5, "tap": "TouchPanel"}
{"at": 1, "tap": "buttonCloseGunUpgrade", "wait": 120}
{"at": 1, "tap": "buttonLevelEarnGet", "wait": 10}
)";
const char* const kBuyAndPlay = R"({"at": 1, "tap": "UpgradeButton0", "wait": 5}
{"at": 1, "tap": "TouchPanel", "wait": 5}
)";

struct PlayThrough : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hc_playthrough_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The shipped remote settings with `changes` on top.
  std::string Remote(const nlohmann::json& changes) const {
    std::ifstream shipped(fs::path(std::getenv("HC_SOURCE_DIR")) / "data" / "remote_settings.json");
    nlohmann::json remote = nlohmann::json::parse(shipped);
    remote.update(changes);
    const fs::path file = dir / "remote.json";
    std::ofstream(file) << remote.dump();
    return file.string();
  }
  nlohmann::json Play(const std::string& script, std::string* error = nullptr, const std::string& remote = "") {
    const fs::path file = dir / "script.jsonl";
    std::ofstream(file) << script;
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.script = file.string();
    o.dataDir = (dir / "data").string();
    o.remoteSettings = remote;
    return RunHeadless(o, error);
  }
  fs::path dir;
};

// Without the idle base: the claim reloads straight into the next level.
TEST_F(PlayThrough, WinClaimBuyAManAndStartTheNextLevelWithHim) {
  std::string error;
  const std::string noBase = Remote({{"idle_is_active", false}});
  const nlohmann::json claimed = Play(kWinAndClaim, &error, noBase);
  ASSERT_FALSE(claimed.is_null()) << error;
  EXPECT_EQ(claimed["level"], 2) << "the claim reloaded the scene for the next level";
  EXPECT_EQ(claimed["screen"], "main");
  EXPECT_EQ(claimed["money"], 100) << "the level 1 reward: income 0 + 100 x 1";

  fs::remove_all(dir / "data");
  const nlohmann::json s = Play(std::string(kWinAndClaim) + kBuyAndPlay, &error, noBase);
  ASSERT_FALSE(s.is_null()) << error;
  EXPECT_EQ(s["money"], 100 - 50) << "the first manpower step costs 50";
  EXPECT_EQ(s["upgrades"], nlohmann::json::array({2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["screen"], "game");
  EXPECT_EQ(s["playing"], true);
  EXPECT_EQ(s["headCount"], 2) << "level 2 starts with two soldiers";
}

// With the idle base (as shipped): a player whose barrack and boss generator stand wins level 1,
// the survivors cross into the base and become medals, the base raises stickmen and bosses while
// the player looks on, and play starts level 2 with them on top of the bought soldiers.
TEST_F(PlayThrough, WinCrossIntoTheBaseRaiseTheArmyAndStartTheNextLevelWithIt) {
  {
    Preferences prefs;
    fs::create_directories(dir / "data");
    ASSERT_TRUE(prefs.Open((dir / "data" / "prefs.sqlite").string()));
    prefs.SetInt(PrefConstants::IdleBuildingLevel(0), 2);  // the barrack
    prefs.SetInt(PrefConstants::IdleBuildingLevel(5), 1);  // the boss generator
    prefs.SetString(PrefConstants::CleanedBushes, "0,5");
    prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
    prefs.SetInt(PrefConstants::UpgradeLevel(0), 6);  // six bought soldiers: five places to fill
    prefs.SetInt(PrefConstants::UpgradeLevel(2), 5);  // two bosses bought: two boss places
    prefs.Save();
  }
  // Breeding every 2 s (stickmen) and 3 s (bosses), so the base fills within the 20 s or so the
  // script stays (the win takes some 37 s, the crossing 3.5 s; the info panel waits for it).
  const std::string remote =
      Remote({{"idle_is_active", true}, {"idle_man_generation_time", "2*2*2"}, {"idle_boss_generation_time", "3*3*3"}});
  const std::string script = std::string(kWinAndClaim) + R"({"at": 1, "tap": "IdleInfoGotIt", "wait": 60}
{"at": 62, "tap": "IdlePlayButton", "wait": 10}
{"at": 1, "tap": "TouchPanel", "wait": 10}
)";
  std::string error;
  const nlohmann::json s = Play(script, &error, remote);
  ASSERT_FALSE(s.is_null()) << error;
  const nlohmann::json& idle = s["idle"];
  const nlohmann::json& crossing = idle["crossing"];
  ASSERT_TRUE(crossing.is_object()) << "the won run led into the base: " << idle.dump();
  const int survivors = crossing["survivors"].get<int>();
  EXPECT_GT(survivors, 0);
  EXPECT_EQ(crossing["entries"], 1);
  EXPECT_EQ(crossing["crossed"], std::min(survivors, 15)) << "at most idle_max_stickman_transition cross";
  EXPECT_EQ(crossing["burst"], crossing["crossed"]) << "every one turned into medals at the trigger";
  EXPECT_EQ(crossing["medals"], survivors) << "a conversion rate of 1: a medal a survivor";
  EXPECT_EQ(crossing["medalsLanded"], crossing["medals"]);
  EXPECT_EQ(idle["currency"]["medalsOnPile"], crossing["medals"]) << "they lie on the pile, stored";

  EXPECT_EQ(idle["runStart"]["stickmen"], 6) << "the five places filled, and the free stickman";
  EXPECT_EQ(idle["runStart"]["bosses"], 2) << "both boss places filled";
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["screen"], "game") << "play left the base for the next level";
  EXPECT_EQ(s["playing"], true);
  EXPECT_EQ(s["headCount"], 6 + 5 + 2 + 2) << "bought soldiers and bosses, and the ones the base raised";
}

TEST_F(PlayThrough, ATapOnANameNotOnScreenStopsTheRunNamingTheLine) {
  std::string error;
  const nlohmann::json s =
      Play("{\"at\": 0.5, \"tap\": \"TouchPanel\"}\n\n{\"at\": 1, \"tap\": \"UpgradeButton0\"}\n", &error);
  EXPECT_TRUE(s.is_null());
  EXPECT_NE(error.find("script.jsonl:3"), std::string::npos) << error;
  EXPECT_NE(error.find("\"UpgradeButton0\" is not on screen"), std::string::npos) << error;
}

}  // namespace
}  // namespace hc::app
