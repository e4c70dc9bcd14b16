/*
 * Tests saving and loading levels against real folders. LevelsDir points the launch options at a
 * temporary folder, LevelStore writes there and prefers it to the shipped levels when reading, and
 * GameLevelManager lays the same folder over the shipped list. The failure tests compare the
 * stored file before and after a refused or killed save, since a save that fails must not cost the
 * player the level already there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/LaunchOptions.h"
#include "level/GameLevelManager.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/LevelStore.h"
#include "platform/Engine.h"
#include "support/TempDir.h"

namespace hc {
namespace {

using Folder = test::TempDir;

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened reads as an
// empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes a level that Save accepts: a two-point road along z with side buildings at x = 15. The
// number of items tells one saved level from another.
NewLevelData Straight(int items = 1, float length = 40.f) {
  NewLevelData level;
  level.pathPointsData.points = {{0, 0, 0}, {0, 0, length}};
  for (int i = 0; i < items; ++i) {
    LevelItemData item;
    item.levelItemID = LevelItemIds::kSideBuilding;
    item.transformSaveData.spawnPoint = {15, 0, static_cast<float>(i)};
    level.AddLevelItem(item);
  }
  return level;
}

// The launch options are global, so the destructor clears the folder again to keep it from
// reaching later tests in the same process.
struct LevelsDir {
  Folder dir{"hc-levels"};
  LevelsDir() { LaunchOptions::Get().levelsDir = dir.path; }
  ~LevelsDir() { LaunchOptions::Get().levelsDir.clear(); }
};

TEST(LevelStore, SavesIntoThePlayersFolderAndReadsItBeforeTheShippedLevel) {
  Engine engine;
  LevelsDir own;
  std::string message;
  ASSERT_TRUE(LevelStore::Save(5, Straight(3), message)) << message;
  // On success the message holds the path written; on failure it holds the reason.
  EXPECT_EQ(message, own.dir.File("Level 5.json"));
  EXPECT_EQ(LevelStore::FileFor(5), own.dir.File("Level 5.json"));
  EXPECT_EQ(LevelStore::FileFor(6), LevelStore::ShippedFolder() + "Level 6.json") << "no own level 6";
  auto back = LevelStore::Load(5, message);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->levelItemDatas.size(), 3u);
  EXPECT_EQ(LevelToJson(*back), LevelToJson(Straight(3)));
  // Straight puts its buildings at x = 15, so this text would turn up in the shipped file had Save
  // written there.
  EXPECT_EQ(Read(LevelStore::ShippedFolder() + "Level 5.json").find("\"spawnPoint\": {\n          \"x\": 15"),
            std::string::npos)
      << "the shipped file is not written";
  for (const auto& e : fs::directory_iterator(own.dir.path))
    EXPECT_EQ(e.path().filename().string().find(".saving"), std::string::npos) << "no temporary file left";

  // The game's loader takes the player's level 5 and adds level 200 past the shipped ones.
  ASSERT_TRUE(LevelStore::Save(200, Straight(2), message)) << message;
  GameLevelManager& loader = *engine.scene().CreateObject("Loader")->AddComponent<GameLevelManager>();
  // The shipped levels go in first and the player's are laid over them, so an own file replaces
  // the entry of the same number. Levels counts from 0: level 5 is Levels[4], and level 200
  // stretches the list to 200 entries with empty ones in the gap.
  loader.LoadLevelsFrom(LevelStore::ShippedFolder());
  loader.OverlayLevelsFrom(LevelStore::PlayerFolder());
  ASSERT_EQ(loader.Levels.size(), 200u);
  EXPECT_EQ(loader.Levels[4]->levelItemDatas.size(), 3u);
  EXPECT_GT(loader.Levels[5]->levelItemDatas.size(), 3u) << "shipped level 6 stays";
  EXPECT_FALSE(loader.Levels[100]);
  EXPECT_EQ(loader.GetLevel(200), 200) << "a level past the shipped ones plays by its own number";
}

TEST(LevelStore, BadLevelsAndFoldersAreRefusedWithAReasonAndNothingOverwritten) {
  Engine engine;
  LevelsDir own;
  std::string message;
  ASSERT_TRUE(LevelStore::Save(7, Straight(1), message));
  const std::string before = Read(own.dir.File("Level 7.json"));

  NewLevelData noRoad = Straight(2);
  noRoad.pathPointsData.points.clear();
  NewLevelData oddRoad = Straight(2);
  oddRoad.pathPointsData.points.push_back({5, 0, 50});
  NewLevelData nanRoad = Straight(2);
  nanRoad.pathPointsData.points[1].z = std::nanf("");
  struct Case {
    int id;
    const NewLevelData* level;
    const char* reason;
  };
  // The last two rows pair a bad id with a broken road and still expect the range message, so the
  // id has to be checked before the road.
  const Case cases[] = {
      {7, &noRoad, "no road"},
      {7, &oddRoad, "even number"},
      {7, &nanRoad, "not a point"},
      {0, &oddRoad, "out of range"},
      {LevelStore::kMaxLevelId + 1, &noRoad, "out of range"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LevelStore::Save(c.id, *c.level, message)) << c.reason;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
  EXPECT_EQ(Read(own.dir.File("Level 7.json")), before);

  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod(own.dir.path.c_str(), 0555);
    EXPECT_FALSE(LevelStore::Save(7, Straight(4), message));
    EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
    ::chmod(own.dir.path.c_str(), 0755);
    EXPECT_EQ(Read(own.dir.File("Level 7.json")), before);
  }

  std::ofstream(own.dir.File("Level 8.json")) << "{ this is not";
  // A file that exists but does not parse must give a different reason from a level that is not
  // there at all.
  EXPECT_FALSE(LevelStore::Load(8, message));
  EXPECT_NE(message.find("not a level file"), std::string::npos) << message;
  EXPECT_FALSE(LevelStore::Load(9999, message));
  EXPECT_NE(message.find("there is no level 9999"), std::string::npos) << message;
}

// A save killed while it writes leaves the old file as it was: the new text goes to a temporary file
// that only a finished write renames over the old one.
TEST(LevelStore, ASaveKilledMidWriteLeavesTheOldFileWhole) {
  Folder dir{"hc-killed-save"};
  const std::string path = dir.File("Level 3.json");
  ASSERT_TRUE(WriteLevelFile(path, Straight(1)));
  const std::string before = Read(path);
  // Large enough that writing takes a while, which gives the parent time to see the temporary file
  // and kill the child.
  const NewLevelData huge = Straight(60000);
  int midWrite = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child ends with _exit, which skips the exit handlers and buffered output it inherited
      // from the test process.
      WriteLevelFile(path, huge);
      ::_exit(0);
    }
    // Kill it as soon as its temporary file is there, which is before the rename.
    bool sawTemp = false;
    // Gives up after 20000 rounds of 50 microseconds, which is at least a second of waiting.
    for (int i = 0; i < 20000 && !sawTemp; ++i) {
      for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".saving-") != std::string::npos) sawTemp = true;
      if (!sawTemp) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string after = Read(path);
    // Counts only if the temporary file was seen and the signal ended the child. A child that
    // finished first exits normally, and then the file may hold either whole level.
    if (sawTemp && WIFSIGNALED(status)) {
      ++midWrite;
      EXPECT_EQ(after, before) << "the old file is intact after the killed save";
    } else {
      EXPECT_TRUE(after == before || after == LevelToJson(huge)) << "either the old or the whole new level";
    }
    // A killed child cannot tidy up. Its leftover file would end the next attempt's wait at once,
    // before the new child had begun to write.
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().find(".saving-") != std::string::npos) fs::remove(e.path());
  }
  // If no child was caught while writing, the check for an intact old file never ran, so that
  // counts as a failure.
  EXPECT_GT(midWrite, 0) << "no save was caught mid-write";
  EXPECT_TRUE(ParseLevelJson(Read(path), path).level);
}

}  // namespace
}  // namespace hc
