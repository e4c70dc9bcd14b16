#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/lib/Options.h"
#include "app/lib/PeakFight.h"
#include "app/lib/Runner.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

// Points the player's own data folder (XDG_DATA_HOME) at a fresh folder for the test's length.
class PlayerFolder {
 public:
  PlayerFolder() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    setenv("XDG_DATA_HOME", dir_.path.c_str(), 1);
  }
  ~PlayerFolder() {
    if (old_)
      setenv("XDG_DATA_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  bool touched() const { return std::filesystem::exists(std::filesystem::path(dir_.path) / "headcount"); }

 private:
  test::TempDir dir_{"headcount-player"};
  std::optional<std::string> old_;
};

TEST(PeakScene, PlaysTheFightOnItsLevelAndCrowdWithoutThePlayersFolder) {
  struct Case {
    int level;  // 0: not given
    int soldiers;
    int expectedLevel;
  };
  const Case cases[] = {{0, 300, kPeakLevel}, {12, 150, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", soldiers " + std::to_string(c.soldiers));
    const PlayerFolder player;
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.scene = kPeakSceneName;
    o.level = c.level;
    o.soldiers = c.soldiers;
    // The start screen, three seconds of settling, then two seconds of the fight.
    o.frames = 420;
    std::string error;
    const nlohmann::json s = RunHeadless(o, &error);
    ASSERT_FALSE(s.is_null()) << error;
    EXPECT_EQ(s["scene"], kPeakSceneName);
    EXPECT_EQ(s["level"], c.expectedLevel);
    EXPECT_EQ(s["result"], "running");
    // The fight is on: the crowd holds its size while the spawners release their enemies.
    EXPECT_EQ(s["headCount"], c.soldiers);
    EXPECT_GT(s["enemiesReleased"].get<int>(), 0);
    // Its player (level, head-count) lives in a folder of its own, never in the player's.
    EXPECT_FALSE(player.touched());
  }
}

TEST(PeakScene, SameSeedSameFight) {
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.scene = kPeakSceneName;
  o.soldiers = 200;
  o.frames = 360;
  o.seed = 11;
  const nlohmann::json a = RunHeadless(o), b = RunHeadless(o);
  ASSERT_FALSE(a.is_null());
  EXPECT_EQ(a.dump(), b.dump());
}

}  // namespace
}  // namespace hc::app
