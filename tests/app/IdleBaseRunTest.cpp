#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"

namespace hc::app {
namespace {

namespace fs = std::filesystem;

struct IdleBaseRun : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hc_idle_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  AppOptions Base(int frames) const {
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.scene = "Idle";
    o.bot = true;
    o.frames = frames;
    o.dataDir = (dir / "data").string();
    return o;
  }
  fs::path dir;
};

// The shipped price of `level` (0: building it) of building `type`: its entry of the shipped
// "idle_building_upgrade_price" lists, the last entry past the end.
int ShippedPrice(int type, int level) {
  static const std::vector<std::vector<int>> lists = [] {
    std::ifstream in(fs::path(std::getenv("HC_SOURCE_DIR")) / "data" / "remote_settings.json");
    const std::string text = nlohmann::json::parse(in).at("idle_building_upgrade_price").get<std::string>();
    std::vector<std::vector<int>> out;
    std::stringstream all(text);
    for (std::string list; std::getline(all, list, ',');) {
      out.emplace_back();
      std::stringstream one(list);
      for (std::string price; std::getline(one, price, '*');) out.back().push_back(std::stoi(price));
    }
    return out;
  }();
  const std::vector<int>& l = lists.at(std::min<size_t>(static_cast<size_t>(type), lists.size() - 1));
  return l.at(std::min<size_t>(static_cast<size_t>(level), l.size() - 1));
}

// Items paid into building `type` for the levels it has and the price under way.
int PaidInto(const nlohmann::json& b, int type) {
  int total = b["paid"].get<int>();
  for (int l = 0; l < b["level"].get<int>(); ++l) total += ShippedPrice(type, l);
  return total;
}

// Every item the base ever gave (the welcome pile, five per chopped plot, what the grid handed
// over) is somewhere: on the pile, carried, lying loose, paid into a building, or taken by the bank.
void ExpectEveryMedalAccountedFor(const nlohmann::json& idle, int broughtByRuns = 0) {
  int paid = 0;
  for (int t = 0; t < 8; ++t) paid += PaidInto(idle["buildings"][t], t);
  const auto& c = idle["currency"];
  EXPECT_EQ(c["medalsOnPile"].get<int>() + c["medalsCarried"].get<int>() + c["medalsLoose"].get<int>() + paid +
                c["itemsBanked"].get<int>(),
            60 + 5 * idle["plotsChopped"].get<int>() + c["itemsGenerated"].get<int>() + broughtByRuns)
      << idle.dump();
}

TEST_F(IdleBaseRun, TheAutopilotOpensABuildingFromAFreshDataFolderAndTheStoreAgrees) {
  std::string error;
  const nlohmann::json s = RunHeadless(Base(3600), &error);
  ASSERT_FALSE(s.is_null()) << error;
  const nlohmann::json& idle = s["idle"];
  EXPECT_EQ(idle["entered"], true);
  EXPECT_GE(idle["buildingsOpen"].get<int>(), 1);
  EXPECT_EQ(idle["buildings"][0]["level"], 1) << "the barrack, the cheapest, opens first";
  for (const auto& b : idle["buildings"]) EXPECT_EQ(b["paid"], b["zonePaid"]) << "stored progress is the zone's";
  EXPECT_EQ(idle["stack"], idle["currency"]["medalsCarried"]) << "the stored stack is the carried one";
  ExpectEveryMedalAccountedFor(idle);

  // Opened again: the same figures come back from the store.
  const nlohmann::json again = RunHeadless(Base(1), &error);
  ASSERT_FALSE(again.is_null()) << error;
  EXPECT_EQ(again["idle"]["buildings"], idle["buildings"]);
  EXPECT_EQ(again["idle"]["stack"], idle["stack"]);
}

// Ten game minutes of the autopilot in a fresh base: every building is raised to the first
// phase's cap and the phase is passed, the bank has turned items into money, the stands have sold
// army upgrades and the barrack has raised a stickman; every item is accounted for.
TEST_F(IdleBaseRun, TenMinutesFromAFreshDataFolderPassTheFirstPhase) {
  std::string error;
  const nlohmann::json s = RunHeadless(Base(36000), &error);
  ASSERT_FALSE(s.is_null()) << error;
  const nlohmann::json& idle = s["idle"];
  EXPECT_GE(idle["phase"].get<int>(), 1) << idle.dump();
  for (const auto& b : idle["buildings"]) EXPECT_GE(b["level"].get<int>(), 3) << b["type"];
  EXPECT_GT(idle["tagsEarned"].get<int>(), 0);
  EXPECT_GE(idle["stickmenRaised"].get<int>(), 1);
  int bought = 0;
  for (const auto& level : idle["armyUpgrades"]) bought += level.get<int>() - 1;
  EXPECT_GE(bought, 1) << "the stands sold something";
  ExpectEveryMedalAccountedFor(idle);
}

TEST_F(IdleBaseRun, KilledAtAnyMomentNoMedalIsLostOrCountedTwice) {
  std::mt19937 rng(28);
  std::uniform_int_distribution<int> when(5, 450);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string ignored;
      RunHeadless(Base(36000), &ignored);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(when(rng)) * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string error;
    const nlohmann::json s = RunHeadless(Base(1), &error);
    ASSERT_FALSE(s.is_null()) << error;
    ExpectEveryMedalAccountedFor(s["idle"]);
    for (const auto& b : s["idle"]["buildings"]) EXPECT_EQ(b["paid"], b["zonePaid"]);
  }
}

TEST_F(IdleBaseRun, AWonLevelLeadsIntoTheBaseAndPlayLeadsToTheNextLevel) {
  // The idle level end on, as a remote settings file turns it on.
  std::ifstream shipped(fs::path(std::getenv("HC_SOURCE_DIR")) / "data" / "remote_settings.json");
  nlohmann::json remote = nlohmann::json::parse(shipped);
  remote["idle_is_active"] = true;
  std::ofstream(dir / "remote.json") << remote.dump();
  // Win level 1 and take the reward, close the base's info panel, walk up-left into the barrack's
  // bushes (chopping takes 5.3 s), step up into its zone to pay, then play.
  std::ofstream(dir / "script.jsonl") << R"({"at": 0.5, "tap": "TouchPanel"}
{"at": 1, "tap": "buttonCloseGunUpgrade", "wait": 120}
{"at": 1, "tap": "buttonLevelEarnGet", "wait": 10}
{"at": 1, "tap": "IdleInfoGotIt", "wait": 30}
{"at": 38, "drag": [0.5, 0.3, 0.3, 0.38], "for": 2}
{"at": 47, "drag": [0.5, 0.3, 0.52, 0.36], "for": 0.4}
{"at": 52, "tap": "IdlePlayButton"}
{"at": 1, "tap": "TouchPanel", "wait": 10}
)";
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.script = (dir / "script.jsonl").string();
  o.remoteSettings = (dir / "remote.json").string();
  o.dataDir = (dir / "data").string();
  std::string error;
  const nlohmann::json s = RunHeadless(o, &error);
  ASSERT_FALSE(s.is_null()) << error;
  const nlohmann::json& idle = s["idle"];
  EXPECT_EQ(idle["plotsChopped"], 1) << "the barrack's bushes were chopped";
  EXPECT_EQ(idle["buildings"][0]["paid"], 5) << "the chop's five medals went into the barrack's zone";
  EXPECT_EQ(idle["stack"], 0);
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["screen"], "game") << "the base was left for the run";
  EXPECT_EQ(s["playing"], true);
}

// The autopilot takes the avatar over once the survivors have crossed (it held a finger on the
// joystick while the crossing had it switched off, and never walked afterwards).
TEST_F(IdleBaseRun, TheAutopilotPlaysOnAfterAWonRunsCrossing) {
  std::ofstream(dir / "script.jsonl") << R"({"at": 0.5, "tap": "TouchPanel"}
{"at": 1, "tap": "buttonCloseGunUpgrade", "wait": 120}
{"at": 1, "tap": "buttonLevelEarnGet", "wait": 10}
)";
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.bot = true;
  o.frames = 4800;  // the win takes some 35 s; the rest is in the base
  o.script = (dir / "script.jsonl").string();
  o.remoteSettings = (fs::path(std::getenv("HC_SOURCE_DIR")) / "data" / "remote_settings.json").string();
  o.dataDir = (dir / "data").string();
  std::string error;
  const nlohmann::json s = RunHeadless(o, &error);
  ASSERT_FALSE(s.is_null()) << error;
  const nlohmann::json& idle = s["idle"];
  ASSERT_TRUE(idle["crossing"].is_object()) << "the shipped settings lead a won run into the base";
  EXPECT_EQ(idle["crossing"]["burst"], idle["crossing"]["crossed"]);
  EXPECT_GE(idle["plotsChopped"].get<int>(), 1) << "the avatar walked and chopped: " << idle.dump();
  ExpectEveryMedalAccountedFor(idle, idle["crossing"]["medals"].get<int>());
}

}  // namespace
}  // namespace hc::app
