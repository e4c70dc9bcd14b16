// Plays every shipped level headless with the autopilot, from a fresh data folder at a fixed seed,
// and prints the table that docs/levels.md records, with what each level's set pieces did. Under
// AddressSanitizer (slow) only a spread of levels is played; HC_LEVEL_CHECK=all forces every level there too.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "core/LaunchOptions.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define HC_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HC_UNDER_SANITIZER 1
#endif
#endif

namespace hc::app {
namespace {

namespace fs = std::filesystem;

constexpr int kShippedLevels = 60;
constexpr double kGameSecondsBound = 240;  // a run longer than this counts as hung

struct Played {
  int level = 0;
  std::string id, result;
  int soldiers = 0, killed = 0, skipped = 0;
  int arrived = 0, released = 0, lostAtFinish = 0, offMesh = 0;
  std::map<std::string, int> deaths;  // enemyDeaths
  nlohmann::json setPieces;           // what the level's bridges, trucks and vacuums did
  double seconds = 0;
};

// The table's cells for the set pieces: "-" where the level has none.
std::string BridgeCell(const nlohmann::json& s) {
  if (s.value("bridges", 0) == 0) return "-";
  if (s.value("bridgeLeaps", 0) == 0) return "not met";
  return std::to_string(s.value("jumpersLanded", 0)) + " leapt, " + std::to_string(s.value("soldiersHitByJumpers", 0)) +
         " hit";
}
std::string TruckCell(const nlohmann::json& s) {
  if (s.value("trucks", 0) == 0) return "-";
  if (s.value("trucksDriven", 0) == 0) return "not met";
  if (s.value("trucksDestroyed", 0) > 0) return "shot, " + std::to_string(s.value("passengersLost", 0)) + " with it";
  return "unloaded " + std::to_string(s.value("passengersUnloaded", 0));
}
std::string VacuumCell(const nlohmann::json& s) {
  if (s.value("vacuums", 0) == 0) return "-";
  if (s.value("vacuumsStarted", 0) == 0) return "off";
  return "on, " + std::to_string(s.value("enemiesVacuumed", 0)) + " in";
}

constexpr const char* kCauses[] = {"shot", "contact", "hazard", "levelSystem", "airStrike", "stuck", "other"};

Played Play(int level, bool bot) {
  AppOptions o;
  o.headless = true;
  o.level = level;
  o.untilEnd = true;
  o.maxSeconds = kGameSecondsBound;
  o.seed = 1;
  o.bot = bot;
  const fs::path data = fs::temp_directory_path() / ("headcount-level-check-" + std::to_string(level));
  std::error_code ec;
  fs::remove_all(data, ec);  // a fresh data folder: first run, no upgrades
  o.dataDir = data.string();
  std::string error;
  test::LogCapture log;
  const nlohmann::json s = RunHeadless(o, &error);
  LaunchOptions::Get().level = 0;
  fs::remove_all(data, ec);
  Played p;
  p.level = level;
  if (s.is_null()) {
    p.result = "error: " + error;
    return p;
  }
  p.id = s.value("levelId", "");
  p.result = s.value("result", "");
  p.soldiers = s.value("arrivedCount", 0);
  p.killed = s.value("enemiesKilled", 0);
  p.skipped = s.value("itemsSkipped", -1);
  p.seconds = s.value("gameSeconds", 0.0);
  p.arrived = s.value("arrivedCount", 0);
  p.released = s.value("enemiesReleased", -1);
  p.lostAtFinish = s.value("soldiersLostAtFinish", -1);
  if (s.contains("enemyDeaths"))
    for (const char* cause : kCauses) p.deaths[cause] = s["enemyDeaths"].value(cause, -1);
  p.setPieces = s.value("setPieces", nlohmann::json::object());
  for (const std::string& line : log.Lines()) p.offMesh += line.find("no navigation mesh") != std::string::npos;
  if (p.result == "won") p.soldiers = s.value("headCount", p.soldiers);
  return p;
}

std::vector<int> LevelsToPlay() {
  std::vector<int> levels;
  bool all = true;
#ifdef HC_UNDER_SANITIZER
  all = false;
#endif
  if (const char* env = std::getenv("HC_LEVEL_CHECK"); env && std::string(env) == "all") all = true;
  for (int n = 1; n <= kShippedLevels; ++n)
    if (all || n <= 3 || n % 10 == 0) levels.push_back(n);
  return levels;
}

TEST(LevelCheck, EveryShippedLevelBuildsAndEndsAndTheEarlyOnesAreWon) {
  std::vector<Played> rows;
  for (int n : LevelsToPlay()) rows.push_back(Play(n, true));
  std::printf(
      "| Level | Result | Soldiers arriving | Lost at the finish | Released | Killed | Shot | Contact | Level "
      "systems | Stuck | Other | Bridge | Truck | Vacuum | Game seconds |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Played& p : rows) {
    std::map<std::string, int> d = p.deaths;
    std::printf("| %d | %s | %d | %d | %d | %d | %d | %d | %d | %d | %d | %s | %s | %s | %.1f |\n", p.level,
                p.result.c_str(), p.arrived, p.lostAtFinish, p.released, p.killed, d["shot"], d["contact"],
                d["levelSystem"], d["stuck"], d["other"] + d["hazard"] + d["airStrike"],
                BridgeCell(p.setPieces).c_str(), TruckCell(p.setPieces).c_str(), VacuumCell(p.setPieces).c_str(),
                p.seconds);
  }
  int won = 0, laterLost = 0, finishFights = 0, deaths = 0, stuck = 0, shot = 0;
  int bridgeLevels = 0, truckLevels = 0, vacuumLevels = 0, vacuumed = 0;
  for (const Played& p : rows) {
    SCOPED_TRACE("level " + std::to_string(p.level));
    // Every set piece of the level acts: the bridge's jumpers leap and all come down, the truck is
    // set off and either shot to pieces or unloaded, the vacuum is switched on.
    const nlohmann::json& sp = p.setPieces;
    if (const int bridges = sp.value("bridges", 0); bridges > 0) {
      ++bridgeLevels;
      EXPECT_EQ(sp.value("bridgeLeaps", 0), bridges) << "the army meets the bridge";
      EXPECT_GT(sp.value("jumpersPlaced", 0), 0);
      EXPECT_EQ(sp.value("jumpersLanded", 0), sp.value("jumpersPlaced", 0)) << "every jumper dies on landing";
    }
    if (const int trucks = sp.value("trucks", 0); trucks > 0) {
      ++truckLevels;
      EXPECT_EQ(sp.value("trucksDriven", 0), trucks) << "the army sets the truck off";
      EXPECT_EQ(sp.value("trucksDestroyed", 0) + sp.value("trucksUnloaded", 0), trucks) << "shot or unloaded";
    }
    if (const int vacuums = sp.value("vacuums", 0); vacuums > 0) {
      ++vacuumLevels;
      EXPECT_EQ(sp.value("vacuumsStarted", 0), vacuums) << "a soldier switches the vacuum on";
      vacuumed += sp.value("enemiesVacuumed", 0);
    }
    EXPECT_EQ(p.skipped, 0) << "every item of the level is built";
    EXPECT_EQ(p.offMesh, 0) << "no enemy is put off the navigation mesh";
    EXPECT_TRUE(p.result == "won" || p.result == "lost")
        << "the run ends within " << kGameSecondsBound << " game seconds: " << p.result;
    // The summary's figures count what their names say.
    int sum = 0;
    for (const char* cause : kCauses) {
      ASSERT_GE(p.deaths.count(cause) ? p.deaths.at(cause) : -1, 0) << cause;
      sum += p.deaths.at(cause);
    }
    EXPECT_EQ(p.killed, sum - p.deaths.at("stuck")) << "killed is every ending but the stuck check's";
    EXPECT_LE(sum, p.released) << "no enemy ends that was not released";
    EXPECT_GE(p.lostAtFinish, 0);
    deaths += sum;
    stuck += p.deaths.at("stuck");
    shot += p.deaths.at("shot");
    finishFights += p.lostAtFinish > 0;
    if (p.result == "won") {
      ++won;
      EXPECT_GT(p.soldiers, 0);
    }
    if (p.level <= 10) {
      EXPECT_EQ(p.result, "won") << "the first levels are won by a decent player";
    } else {
      laterLost += p.result == "lost";
    }
  }
  EXPECT_GT(won, 0);
  // The fight is the soldiers' guns against enemies that reach them, not the stuck check.
  EXPECT_LE(stuck * 10, deaths) << stuck << " of " << deaths << " enemy deaths are stuck ones";
  EXPECT_GE(shot * 10, deaths * 6) << shot << " of " << deaths << " enemy deaths are shots";
  // The ramp with every level played: later levels lose some runs without upgrades, and the finish
  // is a fight in most levels.
  if (rows.size() == static_cast<size_t>(kShippedLevels)) {
    EXPECT_GE(laterLost, 10) << "of levels 11-60 lost";
    // The figure measured is in docs/levels.md (45 when it was taken); the check leaves room for
    // the close fights that flip with small changes in the frame.
    EXPECT_GE(finishFights, 38) << "levels whose soldiers die at the finish";
    EXPECT_GE(bridgeLevels, 6) << "levels with an enemy bridge";
    EXPECT_GE(truckLevels, 6) << "levels with an enemy truck";
    EXPECT_GE(vacuumLevels, 6) << "levels with a vacuum machine";
  }
  if (vacuumLevels > 0) {
    EXPECT_GE(vacuumed, vacuumLevels) << "the vacuums swallow enemies";
  }
}

TEST(LevelCheck, WithoutSteeringARunStillEnds) {
  for (int n : {1, 20, 51}) {
    const Played p = Play(n, false);
    EXPECT_TRUE(p.result == "won" || p.result == "lost") << "level " << n << ": " << p.result;
  }
}

}  // namespace
}  // namespace hc::app
