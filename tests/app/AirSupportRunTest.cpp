// A scripted run of level 12 that fires air support from the in-game button: missiles kill enemies
// (counted in the summary), the button goes on showing the cool-down, and a restarted program picks
// the cool-down up where the first one left it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/lib/Runner.h"
#include "platform/Preferences.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

namespace fs = std::filesystem;

nlohmann::json RunGame(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"headcount"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  testing::internal::CaptureStdout();
  const int code = RunMain(static_cast<int>(argv.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << out;
  return nlohmann::json::parse(out, nullptr, false);
}

TEST(AirSupportRun, TheInGameButtonStrikesAndTheCoolDownOutlivesTheProgram) {
  test::TempDir dir("hc-air-run");
  const char* src = std::getenv("HC_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  // The shipped tuning with air support on and the rating prompt out of the way.
  std::ifstream shipped(fs::path(src) / "data" / "remote_settings.json");
  nlohmann::json remote = nlohmann::json::parse(shipped);
  remote["airsupport_active"] = true;
  remote["rate_us_offer_active"] = false;
  remote["airsupport_rw_option_active"] = false;  // a cooling button shows its time, not the offer
  const std::string remoteFile = dir.File("remote.json");
  std::ofstream(remoteFile) << remote.dump();
  {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(dir.File("prefs.sqlite")));
    prefs.SetInt("upgrade5_level", 20);
    prefs.Save();
  }
  const std::string script = dir.File("strike.jsonl");
  std::ofstream(script) << R"({"at": 0.5, "tap": "TouchPanel", "wait": 10})"
                           "\n"
                        << R"({"at": 3, "tap": "AirSupportButton", "wait": 5})"
                           "\n"
                        << R"({"at": 24, "drag": [0.5, 0.3, 0.52, 0.3], "for": 0.2})"
                           "\n";
  const std::vector<std::string> common{"--headless", "--level", "12",         "--seed", "1",
                                        "--json",     "--quiet", "--data-dir", dir.path, "--remote-settings",
                                        remoteFile};

  std::vector<std::string> first = common;
  first.insert(first.end(), {"--script", script});
  const nlohmann::json a = RunGame(first);
  ASSERT_TRUE(a.is_object());
  EXPECT_GT(a["enemyDeaths"]["airStrike"].get<int>(), 0) << a.dump();
  ASSERT_TRUE(a.contains("airSupport")) << a.dump();
  EXPECT_TRUE(a["airSupport"]["strikeFlown"].get<bool>());
  EXPECT_TRUE(a["airSupport"]["coolingDown"].get<bool>());
  const double left = a["airSupport"]["timeLeft"].get<double>();
  EXPECT_GT(left, 90.0) << "level 20: a two-minute cool-down from the tap, some 22 s before the end";
  EXPECT_LT(left, 100.0);

  // The program again, on the same data: the button shows the time left.
  std::vector<std::string> second = common;
  second.insert(second.end(), {"--frames", "60"});
  const nlohmann::json b = RunGame(second);
  ASSERT_TRUE(b.contains("airSupport")) << b.dump();
  EXPECT_TRUE(b["airSupport"]["coolingDown"].get<bool>());
  const double now = b["airSupport"]["timeLeft"].get<double>();
  EXPECT_LT(now, left);
  EXPECT_GT(now, left - 1.1) << "it went on from where it was";
  const std::string text = b["airSupport"]["button"].get<std::string>();
  EXPECT_EQ(text.size(), 5u) << text;
  EXPECT_EQ(text.rfind("01:", 0), 0u) << text;
}

}  // namespace
}  // namespace hc::app
