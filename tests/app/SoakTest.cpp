// Long runs of one process: memory must stay flat once every level of the run has been seen, and
// random input through the real input path must never bring the game down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "app/lib/Soak.h"
#include "core/LaunchOptions.h"
#include "platform/Sanitizer.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

// A funnel of five levels looping from its start: the ten warm-up levels see every level of the
// soak twice, so whatever memory grows afterwards is kept from level to level.
TEST(Soak, MemoryStaysFlatAfterTheWarmUp) {
#if HC_ADDRESS_SANITIZER
  GTEST_SKIP() << "resident memory under AddressSanitizer measures its quarantine, not the game";
#endif
  test::TempDir dir("hc-soak");
  const std::string settings = dir.File("remote.json");
  std::ofstream(settings) << R"({"level_funnel_v1": "1,2,3,4,5", "level_funnel_loop_start_pivot": 0})";
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.soak = 60;
  o.maxSeconds = 240;
  o.remoteSettings = settings;
  o.dataDir = dir.File("data");
  std::string error;
  const nlohmann::json report = RunSoak(o, &error);
  LaunchOptions::Get().level = 0;
  ASSERT_FALSE(report.is_null()) << error;
  EXPECT_EQ(report["levelsPlayed"], 60);
  ASSERT_EQ(report["levels"].size(), 60u);
  const nlohmann::json& r = report["results"];
  EXPECT_EQ(r["won"].get<int>() + r["lost"].get<int>() + r["unfinished"].get<int>(), 60);
  EXPECT_EQ(r["unfinished"], 0) << "every level ends within the time bound";
  EXPECT_EQ(report["levels"][5]["levelId"], "1") << "the sixth level loops to the funnel's start";
  EXPECT_GT(report["rssAfterWarmupKB"].get<int64_t>(), report["rssStartKB"].get<int64_t>());
  // Flat is some 0.2 MB of noise; a list that kept a hole for every mesh ever made grew 2.5 MB here.
  // Between levels (what the program keeps) and at the levels' ends: the tenth and the sixtieth
  // level are the same level of the funnel, so both compare like with like.
  EXPECT_LE(report["rssGrowthAfterWarmupKB"].get<int64_t>(), 1024) << report.dump();
  EXPECT_LE(report["levelEndRssEndKB"].get<int64_t>() - report["levelEndRssAfterWarmupKB"].get<int64_t>(), 1024)
      << report.dump();
  // A level's memory goes back to the system with it.
  const nlohmann::json& last = report["levels"].back();
  EXPECT_LT(last["rssBetweenKB"].get<int64_t>(), last["rssKB"].get<int64_t>()) << last.dump();
}

TEST(Soak, NeedsTheHeadlessRunner) {
  const char* args[] = {"headcount", "--soak", "3"};
  EXPECT_EQ(RunMain(3, args), 2);
  const char* monkey[] = {"headcount", "--monkey", "--frames", "3"};
  EXPECT_EQ(RunMain(4, monkey), 2);
}

// The monkey presses whatever is on screen: it starts the run through the overlay's tap, never
// through a shortcut, and the same seed sends the same input.
TEST(Monkey, RandomInputReachesTheGameAndRepeatsWithTheSeed) {
  test::TempDir dir("hc-monkey");
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.monkey = true;
  o.frames = 3000;
  o.seed = 5;
  o.dataDir = dir.File("a");
  std::string error;
  const nlohmann::json a = RunHeadless(o, &error);
  ASSERT_FALSE(a.is_null()) << error;
  const nlohmann::json& m = a["monkey"];
  EXPECT_GT(m["buttons"].get<int>(), 0);
  EXPECT_GT(m["taps"].get<int>(), 0);
  EXPECT_GT(m["drags"].get<int>(), 0);
  EXPECT_GT(m["keys"].get<int>(), 0);
  EXPECT_EQ(a["frames"], 3000);
  EXPECT_TRUE(a["playing"].get<bool>() || a["result"] != "running") << "a tap started the run";
  o.dataDir = dir.File("b");
  const nlohmann::json b = RunHeadless(o, &error);
  EXPECT_EQ(a.dump(), b.dump());
}

}  // namespace
}  // namespace hc::app
