/*
 * Runs the headless runner inside the test process and checks the JSON summary it returns, then
 * checks the command line parser and its exit codes. The runner cases start from one helper that
 * fixes the demo scene, the seed and a data folder shared by the process. A null summary means the
 * run failed, with the reason in the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/lib/DemoScene.h"
#include "app/lib/Options.h"
#include "app/lib/RunSummary.h"
#include "app/lib/Runner.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

AppOptions Headless(int frames, uint64_t seed = 7) {
  AppOptions o;
  o.headless = true;
  o.frames = frames;
  o.seed = seed;
  // Static because only the path goes into the options: a local folder object would be destroyed
  // on return, before the caller starts its run.
  static const test::TempDir data("headcount-app-tests");  // one per test process: ctest runs them side by side
  o.dataDir = data.path;
  o.quiet = true;
  o.scene = kDemoSceneName;  // the runner's mechanics, on the scene whose crowd never ends a run
  return o;
}

TEST(HeadlessRunner, SummaryHasTheRunFields) {
  std::string error;
  const nlohmann::json s = RunHeadless(Headless(90), &error);
  ASSERT_FALSE(s.is_null()) << error;
  for (const char* key : {"level", "levelId", "result", "frames", "gameSeconds", "headCount", "enemiesKilled", "seed"})
    EXPECT_TRUE(s.contains(key)) << key;
  EXPECT_EQ(s["frames"], 90);
  // 90 frames at a fixed 60 a second make 1.5 game seconds, however long the run really takes.
  EXPECT_NEAR(s["gameSeconds"].get<double>(), 1.5, 1e-4);
  EXPECT_EQ(s["result"], "running");
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["scene"], kDemoSceneName);
  EXPECT_EQ(s["headCount"], kDemoCrowdSize);
  EXPECT_EQ(s["seed"], 7);
}

TEST(HeadlessRunner, SameSeedSameSummary) {
  // Comparing the dumped text covers every field at once, so a summary value taken from the wall
  // clock would break this.
  const nlohmann::json a = RunHeadless(Headless(300, 3));
  const nlohmann::json b = RunHeadless(Headless(300, 3));
  EXPECT_EQ(a.dump(), b.dump());
}

TEST(HeadlessRunner, UntilEndStopsWhenTheRunIsDecidedOrTimeRunsOut) {
  AppOptions o = Headless(-1);
  o.untilEnd = true;
  o.maxSeconds = 3;
  nlohmann::json s = RunHeadless(o);
  EXPECT_EQ(s["result"], "running");
  // The time limit takes effect on a whole frame, hence a tolerance of one frame.
  EXPECT_NEAR(s["gameSeconds"].get<double>(), 3.0, 1.0 / 60);

  // A later provider decides the run after two seconds; extra keys are printed but never
  // replace the fixed ones.
  RunSummary::SetProvider("zz.test", [](RunReport& r) {
    r.extra["custom"] = 42;
    r.extra["result"] = "bogus";
    // Relies on the distance being in the report already; without it the fallback of 0 would never
    // decide the run. The crowd covers 14 units in about two seconds, which the 2.1 s bound below
    // confirms.
    if (r.extra.value("distance", 0.0) >= 14.0) r.result = "won";
  });
  o.maxSeconds = 600;
  s = RunHeadless(o);
  // The provider is registered for the whole process, so leaving it in place would let it decide
  // later runs too.
  RunSummary::RemoveProvider("zz.test");
  EXPECT_EQ(s["result"], "won");
  EXPECT_EQ(s["custom"], 42);
  EXPECT_LT(s["gameSeconds"].get<double>(), 2.1);
}

TEST(HeadlessRunner, UnknownSceneIsAnError) {
  AppOptions o = Headless(10);
  o.scene = "No such scene";
  std::string error;
  EXPECT_TRUE(RunHeadless(o, &error).is_null());
  EXPECT_NE(error.find("No such scene"), std::string::npos);
}

// Puts the program's name in front, as in a real argv, and folds the result into one number: -1
// means go on and run, anything else is the exit code.
int Parse(std::vector<const char*> args, AppOptions& o) {
  args.insert(args.begin(), "headcount");
  const ParseResult r = ParseCommandLine(static_cast<int>(args.size()), args.data(), o);
  return r.run ? -1 : r.exitCode;
}

TEST(CommandLine, BadOptionsAndValuesExitWithTwo) {
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--level", "0"},
      {"--size", "1280"},
      {"--size", "10x10"},
      {"--size", "1280x"},
      {"--size", "axb"},
      {"--seed", "-1"},
      {"--max-seconds", "-5"},
      {"--level"},
      {"stray"},
      // NaN passes any plain range check; a seed past 64 bits must not become the largest one.
      {"--max-seconds", "nan"},
      {"--max-seconds", "inf"},
      {"--bench-seconds", "nan"},
      {"--seed", "18446744073709551616"},
      {"--seed", "99999999999999999999999"},
      {"--seed", "1.5"},
      {"--no-msaa=111111111111111111111111"},  // found by the fuzzer: the parser threw past its own errors
      {"--remote-settings", "."},
      {"--remote-settings", "/no/such/settings.json"},
  };
  for (const auto& args : bad) {
    // Fresh options for each case, so nothing set by one failed parse reaches the next.
    AppOptions o;
    EXPECT_EQ(Parse(args, o), 2) << args[0];
  }
  AppOptions o;
  EXPECT_EQ(Parse({"--headless", "--level", "3", "--frames", "5", "--size", "800x600", "--seed", "9", "--json",
                   "--until-end", "--max-seconds", "12"},
                  o),
            -1);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.frames, 5);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_TRUE(o.json && o.untilEnd);
  EXPECT_EQ(o.maxSeconds, 12);
  EXPECT_EQ(Parse({"--version"}, o), 0);
  // The largest 64-bit seed is accepted, while one more is among the bad values above. A limit of
  // 0 seconds is valid too.
  EXPECT_EQ(Parse({"--seed", "18446744073709551615", "--max-seconds", "0"}, o), -1);
  EXPECT_EQ(o.seed, 18446744073709551615u);
}

TEST(CommandLine, MainRejectsScreenshotsWithoutAWindow) {
  const char* args[] = {"headcount", "--headless", "--screenshot", "x.png"};
  EXPECT_EQ(RunMain(4, args), 2);
}

}  // namespace
}  // namespace hc::app
