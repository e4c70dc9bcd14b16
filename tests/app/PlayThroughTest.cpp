#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"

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
  nlohmann::json Play(const std::string& script, std::string* error = nullptr) {
    const fs::path file = dir / "script.jsonl";
    std::ofstream(file) << script;
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.script = file.string();
    o.dataDir = (dir / "data").string();
    return RunHeadless(o, error);
  }
  fs::path dir;
};

TEST_F(PlayThrough, WinClaimBuyAManAndStartTheNextLevelWithHim) {
  std::string error;
  const nlohmann::json claimed = Play(kWinAndClaim, &error);
  ASSERT_FALSE(claimed.is_null()) << error;
  EXPECT_EQ(claimed["level"], 2) << "the claim reloaded the scene for the next level";
  EXPECT_EQ(claimed["screen"], "main");
  EXPECT_EQ(claimed["money"], 100) << "the level 1 reward: income 0 + 100 x 1";

  fs::remove_all(dir / "data");
  const nlohmann::json s = Play(std::string(kWinAndClaim) + kBuyAndPlay, &error);
  ASSERT_FALSE(s.is_null()) << error;
  EXPECT_EQ(s["money"], 100 - 50) << "the first manpower step costs 50";
  EXPECT_EQ(s["upgrades"], nlohmann::json::array({2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["screen"], "game");
  EXPECT_EQ(s["playing"], true);
  EXPECT_EQ(s["headCount"], 2) << "level 2 starts with two soldiers";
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
