/*
 * Plays the level loader, the editor's loader and the level file reader against small made-up
 * records and against the sixty shipped files. Most loader tests start a Session, swap the
 * loader's records for copies of one two-bend level, call LoadLevel and then read the build
 * report, the log and the objects under levelParent. The loader, the level controller and the
 * follower are reached through static instances that the session sets up, so Start comes before
 * they are used. Starting can itself build a level, which is why tests clear the log and the
 * spawner list before the load they measure. Tests that need files write them to a temporary
 * folder and remove it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/RemoteConfigManager.h"
#include "core/SessionTestSupport.h"
#include "enemies/EnemySpawner.h"
#include "enemies/EnemyTemplates.h"
#include "level/GameLevelManager.h"
#include "level/LevelBuilder.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/LevelLibrary.h"
#include "level/LevelManager.h"
#include "level/PathFollower.h"
#include "level/PathGenerator.h"

namespace hc {
namespace {

using test::Session;

// Falls back to the working directory when the variable is unset, so the shipped-level tests then
// have to run from the top of the source tree.
std::string Source() {
  const char* src = std::getenv("HC_SOURCE_DIR");
  return src ? src : ".";
}

// A level whose road runs along Z, turns to +X, runs, turns back to +Z and runs (six anchors, two
// bends), with a building and a stored spawner and bend (which newer levels leave out).
NewLevelData TwoBendLevel() {
  // Each bend takes two anchors, its turn point and its destination: (0,0,40) to (10,0,50), then
  // (50,0,50) to (60,0,60). With the start and the end that makes six. The tests below state
  // positions worked out from these numbers, so moving an anchor means redoing them.
  NewLevelData level;
  level.pathPointsData.points = {{0, 0, 0}, {0, 0, 40}, {10, 0, 50}, {50, 0, 50}, {60, 0, 60}, {60, 0, 100}};
  LevelItemData building;
  building.levelItemID = LevelItemIds::kSideBuilding;
  building.transformSaveData.spawnPoint = {15, 0, 20};
  level.AddLevelItem(building);
  LevelItemData spawner;
  spawner.levelItemID = LevelItemIds::kEnemySpawner;
  spawner.transformSaveData.spawnPoint = {0, 0, 10};
  // The nested record has to be set, even with default values, for the item to carry spawner data
  // at all; the bend's rotaterData below is the same case.
  spawner.enemySpawnerData = EnemySpawnerData{};
  level.AddLevelItem(spawner);
  LevelItemData bend;
  bend.levelItemID = LevelItemIds::kBend;
  bend.transformSaveData.spawnPoint = {0, 0, 40};
  bend.rotaterData = RotaterData{};
  level.AddLevelItem(bend);
  LevelItemData hazard;
  // Stands for an item the builder has to pass over, so loads of this level report at least one
  // skipped item.
  hazard.levelItemID = LevelItemIds::kHammer;  // no template yet
  level.AddLevelItem(hazard);
  return level;
}

// Levels 1..count, each the two-bend level, with `missing` ids left empty.
void UseLevels(GameLevelManager& loader, int count, std::vector<int> missing = {}) {
  // All slots share one record. It is const, so a test that wants a different level replaces the
  // slot's pointer and leaves the other slots as they were.
  auto level = std::make_shared<const NewLevelData>(TwoBendLevel());
  loader.Levels.assign(static_cast<size_t>(count), level);
  // Ids count from 1 and slots from 0. An id outside 1..count would index past the vector, as
  // nothing here checks it.
  for (int id : missing) loader.Levels[static_cast<size_t>(id - 1)] = nullptr;
}

// The cases pin the edges of the loop: 50 is the last level played straight through, 51 goes back
// to 26, 75 reaches 50 and 76 is at 26 again, a cycle of 25. Level 1000 is 949 past 51, and 949
// mod 25 = 24, so it lands on 26 + 24 = 50.
TEST(GameLevelManagerFunnel, DefaultFunnelLoopsOverTheEntriesAfterThePivot) {
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  const std::pair<int, int> cases[] = {{1, 1},    {50, 50},  {51, 26},  {75, 50},  {76, 26},
                                       {100, 50}, {101, 26}, {126, 26}, {1000, 50}};
  for (auto [level, id] : cases) EXPECT_EQ(loader.GetLevel(level), id) << "level " << level;
  EXPECT_EQ(s.sink->Count("level_funnel_error"), 0);
}

// With three entries the arithmetic can be followed by hand, and the entries are out of order so
// that an id cannot be mistaken for its position. Position 1 holds id 3, position 2 holds 1 and
// position 3 holds 2.
TEST(GameLevelManagerFunnel, ShortFunnelsPivotsAndErrors) {
  struct Case {
    const char* funnel;
    int pivot, level, id;
    bool error;
  };
  const Case cases[] = {
      {"3,1,2", 1, 4, 1, false},  // (4 mod 3) + 1 x 1 = 2 -> entry 2
      {"3,1,2", 1, 1, 3, false},
      {"3,1,2", 0, 6, 2, true},  // 6 -> 0: reported, the last entry is used
      {"3,1,2", 0, 0, 2, true},  // below 1
      {"3,1,2", 0, -5, 2, true},
      {"3,1,2", 7, 10, 2, false},  // a pivot past the end would never come back: looped from entry 2
  };
  // The remote values are handed over when the session is constructed, so each case needs a
  // session of its own.
  for (const Case& c : cases) {
    Session s(std::string(R"({"level_funnel_v1": ")") + c.funnel + R"(", "level_funnel_loop_start_pivot": )" +
              std::to_string(c.pivot) + "}");
    // Three completed levels give the error event a level number that the check below can
    // recognise.
    s.Start(3);
    // Starting may already have asked the funnel for a level and reported an error, so only the
    // events added after this point are counted for the case.
    const int before = s.sink->Count("level_funnel_error");
    EXPECT_EQ(GameLevelManager::instance->GetLevel(c.level), c.id)
        << c.funnel << " pivot " << c.pivot << " level " << c.level;
    const auto errors = s.sink->Named("level_funnel_error");
    EXPECT_EQ(static_cast<int>(errors.size()) - before, c.error ? 1 : 0) << "level " << c.level;
    if (c.error) {
      EXPECT_EQ(errors.back().level, 3) << "the funnel error carries the completed levels";
      // The first parameter of the event holds the funnel text as it was configured; std::get
      // throws if the parameter has another type.
      EXPECT_EQ(std::get<std::string>(errors.back().params[0].second), c.funnel);
    }
  }
}

TEST(GameLevelManagerFunnel, AnEntryThatIsNotANumberFallsBackAndIsNamed) {
  Session s(R"({"level_funnel_v1": "4,five,6"})");
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  // Sets the number of records that the fallback divides by, so the expected id does not depend on
  // which levels the session loaded.
  UseLevels(loader, 60);
  EXPECT_EQ(loader.GetLevel(2), 2);  // 2 mod 60
  EXPECT_TRUE(s.log.Contains("\"five\") is not a level id"));
}

// A level that cannot be played once left one soldier on an empty road for ever: the nearest
// playable level stands in, named in the log with the reason.
TEST(GameLevelManagerLoad, AnUnplayableLevelGivesWayToTheNearestPlayableOne) {
  // One point is the largest count that still makes no road, since a road needs two. The items
  // stay, so the road is the single reason for refusing this level.
  NewLevelData onePoint = TwoBendLevel();
  onePoint.pathPointsData.points.resize(1);
  NewLevelData noItems = TwoBendLevel();
  // The opposite case: the road is whole and nothing stands on it.
  noItems.levelItemDatas.clear();
  struct Case {
    int asked, played;
    const char* reason;
  };
  // Of the six levels only 2 and 5 can be played. Level 3 has both neighbours one step away, but 4
  // is itself unplayable, so 2 is chosen. For 0 and -4 the nearest record is level 1, which has no
  // items, so the search goes on to 2. Ids below 1 are reported as not existing, whereas ids past
  // the end wrap round.
  const Case cases[] = {
      {3, 2, "Level 3 has no record; playing level 2 instead"},
      {4, 5, "Level 4 has 1 road points, fewer than 2; playing level 5 instead"},
      {1, 2, "Level 1 has no usable item; playing level 2 instead"},
      {0, 2, "Level 0 does not exist; playing level 2 instead"},
      {-4, 2, "Level -4 does not exist; playing level 2 instead"},
      {6, 5, "Level 6 has no record; playing level 5 instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    Session s;
    s.Start();
    GameLevelManager& loader = *GameLevelManager::instance.Get();
    // 1: no items, 2: fine, 3: missing, 4: one road point, 5: fine, 6: missing.
    UseLevels(loader, 6, {3, 6});
    loader.Levels[0] = std::make_shared<const NewLevelData>(noItems);
    loader.Levels[3] = std::make_shared<const NewLevelData>(onePoint);
    // With a folder set, the message would name the file after the id, as in "Level 2
    // (levels/Level 2.json)", and the expected texts would not match.
    loader.levelsFolder.clear();  // records set in code: no file names
    loader.levelProblems.clear();
    // Without this a line from the session's own start could satisfy the check for the reason.
    s.log.lines.clear();
    loader.LoadLevel(c.asked);
    EXPECT_TRUE(s.log.Contains(c.reason)) << (s.log.lines.empty() ? "" : s.log.lines.back());
    EXPECT_TRUE(loader.lastBuild().built);
    EXPECT_EQ(loader.lastBuild().levelId, c.played);
    EXPECT_FALSE(loader.lastBuild().noPlayableLevel);
    // Stops the case here if there is no parent, since the next line goes through it.
    ASSERT_TRUE(loader.levelParent);
    EXPECT_GT(loader.levelParent->transform().childCount(), 0u);
  }
}

// With all three records empty there is nothing to stand in. The load still has to leave a valid,
// empty levelParent and a report that tells "nothing playable" apart from an ordinary build.
TEST(GameLevelManagerLoad, WithNoPlayableLevelNothingIsBuiltAndTheReportSaysSo) {
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  UseLevels(loader, 3, {1, 2, 3});
  // Only the message uses this folder here: the records are set in code, and the name shows up in
  // the file path and in the closing part of the text.
  loader.levelsFolder = "levels/";
  loader.levelProblems.clear();
  s.log.lines.clear();
  loader.LoadLevel(2);
  EXPECT_TRUE(s.log.Contains("LEVEL DOESN'T EXIST"));
  EXPECT_TRUE(s.log.Contains("Level 2 (levels/Level 2.json) has no record, and no level in \"levels/\" can be played"));
  EXPECT_FALSE(loader.lastBuild().built);
  EXPECT_TRUE(loader.lastBuild().noPlayableLevel);
  ASSERT_TRUE(loader.levelParent);
  EXPECT_EQ(loader.levelParent->transform().childCount(), 0u);
}

// The files behind the records: every reason a level cannot be read is named with its file.
TEST(GameLevelManagerLoad, LevelFilesThatCannotBeReadAreNamedWithTheReason) {
  // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/hc-levels-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string good = LevelToJson(TwoBendLevel());
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the library reads the folder. Half of the text leaves the outer object unclosed.
  std::ofstream(dir + "/Level 1.json") << good.substr(0, good.size() / 2);  // truncated
  // The hex escape ends before the g, which is not a hex digit, so the file starts with a single
  // control byte.
  std::ofstream(dir + "/Level 2.json") << "\x01garbage";
  // Parses as JSON, so it gets past the syntax check and fails on the type of one field, which the
  // reason then names.
  std::ofstream(dir + "/Level 3.json") << R"({"levelItemDatas": 5, "pathPointsData": {"points": []}})";
  // A folder bearing a level's file name: the name alone must not make it count as a readable
  // level.
  std::filesystem::create_directory(dir + "/Level 4.json");
  std::ofstream(dir + "/Level 6.json") << good;
  LevelLibrary library(dir);
  EXPECT_TRUE(library.FolderProblem().empty());
  // The count is the highest id found, not the number of files: level 5 is absent, yet ids run to
  // 6 and the gap is reported as a problem of its own.
  EXPECT_EQ(library.Count(), 6);
  EXPECT_EQ(library.Problem(1), "is not valid JSON");
  EXPECT_EQ(library.Problem(2), "is not valid JSON");
  EXPECT_EQ(library.Problem(3), "has levelItemDatas that is not a list");
  EXPECT_EQ(library.Problem(4), "is not a file");
  EXPECT_EQ(library.Problem(5), "has no file");
  EXPECT_EQ(library.Problem(6), "");
  std::filesystem::remove_all(dir);

  // Opens the path just removed, so the failure concerns the folder as a whole and not a single
  // level.
  LevelLibrary gone(dir);
  EXPECT_EQ(gone.Count(), 0);
  EXPECT_NE(gone.FolderProblem().find(dir), std::string::npos) << "a missing folder is named";
  EXPECT_NE(gone.FolderProblem().find("cannot be read"), std::string::npos);
}

// Ids are taken modulo the number of records, with remainder 0 standing for the last one: 7 mod 5
// = 2, 11 mod 5 = 1, and 10 mod 5 = 0 gives level 5.
TEST(GameLevelManagerLoad, IdsPastTheEndWrapIntoTheRecords) {
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  UseLevels(loader, 5);
  const std::pair<int, int> cases[] = {{7, 2}, {10, 5}, {5, 5}, {11, 1}};
  for (auto [asked, built] : cases) {
    loader.LoadLevel(asked);
    EXPECT_EQ(loader.GetActiveLevelID(), built) << asked;
    EXPECT_TRUE(loader.lastBuild().built) << asked;
  }
}

TEST(GameLevelManagerLoad, OlderLevelsBuildTheirStoredSpawnersAndBendsAtTheOrigin) {
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  UseLevels(loader, 60);
  // Drops the spawners registered by the level built at start, so the list afterwards holds those
  // of this load alone.
  LevelController::instance->enemySpawners.clear();
  s.log.lines.clear();
  loader.LoadLevel(7);
  // Runs one frame before looking, since the replaced level is not gone until the end of a frame.
  s.engine.Step(1 / 60.f);
  const LevelBuildReport& r = loader.lastBuild();
  // The building, the stored spawner and the stored bend; the fourth item is the hammer.
  EXPECT_EQ(r.itemsBuilt, 3);
  EXPECT_EQ(r.itemsSkipped, 1) << "the hammer has no template yet";
  EXPECT_EQ(s.log.Count("Level item id 39 has no template yet"), 1);
  EXPECT_EQ(r.spawners, 1);
  // Two, although the record stores a single bend item: the number matches the turns of the road.
  EXPECT_EQ(r.bends, 2);
  // The straight lines between the anchors add up to 40 + 14.1 + 40 + 14.1 + 40, about 148, so 140
  // is a floor that does not depend on the exact shape of the curves.
  EXPECT_GT(r.roadLength, 140.f);
  EXPECT_EQ(loader.levelParent->transform().position(), Vec3(0.f));
  ASSERT_EQ(LevelController::instance->enemySpawners.size(), 1u);
  EXPECT_TRUE(LevelController::instance->enemySpawners[0]->activeSelf()) << "the first stored spawner is live";
  EXPECT_FALSE(s.log.Contains("Loading new level"));
}

// Level 51 is the first of the newer form. The record is the same one the older-level test uses,
// so the differences in the result come from the id alone.
TEST(GameLevelManagerLoad, NewerLevelsDeriveSpawnersAndBendsAndEnd1972Further) {
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  UseLevels(loader, 60);
  LevelController& lc = *LevelController::instance.Get();
  lc.enemySpawners.clear();
  s.log.lines.clear();
  loader.LoadLevel(51);
  s.engine.Step(1 / 60.f);
  EXPECT_TRUE(s.log.Contains("Loading new level"));
  const LevelBuildReport& r = loader.lastBuild();
  EXPECT_EQ(r.itemsBuilt, 1) << "only the building: the stored spawner and bend are left out";
  EXPECT_EQ(r.bends, 2);
  EXPECT_EQ(r.spawners, 3);
  ASSERT_EQ(lc.enemySpawners.size(), 3u) << "the first spawner and one per bend";
  // Only the first spawner starts active; those behind the bends are built but stay switched off.
  EXPECT_TRUE(lc.enemySpawners[0]->activeSelf());
  EXPECT_FALSE(lc.enemySpawners[1]->activeSelf());
  EXPECT_FALSE(lc.enemySpawners[2]->activeSelf());

  // The whole level parent is shifted by this, so each position from the record has it added
  // below.
  const Vec3 offset(0.f, 0.f, 19.72f);
  EXPECT_EQ(loader.levelParent->transform().position(), offset);
  // The first spawner stood the older levels' head start (55) ahead of the follower, facing back
  // down the road.
  // The follower (and the crowd on it) waits at the road's start, which moved with the level.
  const Vec3 follower = PathFollower::instance->transform().position();
  EXPECT_NEAR(glm::distance(follower, offset), 0.f, 1e-4f);
  // Pins the constant itself, because the next line uses the literal: the follower at z 19.72 puts
  // the spawner at z 74.72.
  EXPECT_FLOAT_EQ(GameLevelManager::kFirstSpawnerAhead, 55.f);
  EXPECT_NEAR(glm::distance(lc.enemySpawners[0]->transform().position(), follower + Vec3(0, 0, 55)), 0.f, 1e-4f);
  EXPECT_NEAR(QuatAngle(lc.enemySpawners[0]->transform().rotation(), AngleAxis(180.f, kUp)), 0.f, 0.01f);
  // The road ends 19.72 further along +Z than the record says.
  PathCreator* road = loader.levelParent->GetComponentInChildren<PathCreator>();
  ASSERT_NE(road, nullptr);
  // Stop holds the query at the road's end; a looping instruction could carry a distance equal to
  // the length back to the start.
  const Vec3 end = road->GetPointAtDistance(road->length(), EndOfPathInstruction::Stop);
  EXPECT_NEAR(glm::distance(end, Vec3(60, 0, 100) + offset), 0.f, 1e-3f);
  // The bends stand at the turn points, moved with the level; each bend's spawner stands on the
  // stretch after it, 40 units along the new heading from the bend's destination, facing back at the
  // crowd (the first bend turns to +X, the second back to +Z).
  std::vector<GameObject*> bends;
  // Bends are recognised by their recipe name among the direct children, and the checks below rely
  // on the children keeping the order of the road.
  for (Transform* child : loader.levelParent->transform().children())
    if (child->gameObject().name() == FindLevelItemKind(LevelItemIds::kBend)->recipe)
      bends.push_back(&child->gameObject());
  ASSERT_EQ(bends.size(), 2u);
  EXPECT_NEAR(glm::distance(bends[0]->transform().position(), Vec3(0, 0, 40) + offset), 0.f, 1e-3f);
  EXPECT_FLOAT_EQ(LevelBuilder::kBendSpawnerAhead, 40.f);
  // The first bend ends at (10,0,50) heading +X, so its spawner is at x 10 + 40 = 50. The second
  // ends at (60,0,60) heading +Z, so z is 60 + 40 = 100, level with the road's last anchor. The
  // offset then moves both by 19.72.
  EXPECT_NEAR(glm::distance(lc.enemySpawners[1]->transform().position(), Vec3(10 + 40, 0, 50) + offset), 0.f, 1e-3f);
  EXPECT_NEAR(glm::distance(lc.enemySpawners[2]->transform().position(), Vec3(60, 0, 60 + 40) + offset), 0.f, 1e-3f);
  EXPECT_NEAR(glm::distance(lc.enemySpawners[1]->transform().forward(), Vec3(-1, 0, 0)), 0.f, 1e-3f);
  EXPECT_NEAR(glm::distance(lc.enemySpawners[2]->transform().forward(), Vec3(0, 0, -1)), 0.f, 1e-3f);
}

TEST(GameLevelManagerLoad, ReloadingReplacesThePreviousLevel) {
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  UseLevels(loader, 60);
  loader.LoadLevel(4);
  // A copy of the Ref keeps pointing at the old parent while the loader moves on to the new one.
  // It turns false once the object is destroyed, where a raw pointer would dangle.
  const Ref<GameObject> first = loader.levelParent;
  loader.LoadLevel(5);
  s.engine.Step(1 / 60.f);
  EXPECT_FALSE(first) << "the old level parent is gone at the end of the frame";
  EXPECT_TRUE(loader.levelParent);
}

// The local surface only counts its bakes, so the test can tell which of the two registered
// surfaces was used, and that the second was left alone.
TEST(GameLevelManagerLoad, NavigationBakesOnlyTheFirstRegisteredSurface) {
  class Surface : public Component, public INavMeshSurface {
   public:
    void BuildNavMesh() override { ++builds; }
    int builds = 0;
  };
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  loader.navMeshSurfaces.clear();  // forget the level's road, registered when it was built
  loader.BakeAllNavMeshes();       // nothing registered: nothing baked
  auto* a = s.Add<Surface>("A");
  auto* b = s.Add<Surface>("B");
  loader.AddNavMesh(a);
  loader.AddNavMesh(b);
  loader.BakeAllNavMeshes();
  EXPECT_EQ(a->builds, 1);
  EXPECT_EQ(b->builds, 0);
}

TEST(LevelManager, EditorLoadsSkipGroundAndTryLevelsPlayAsTheGameWould) {
  Session s;
  s.Start();
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("hc_editor_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  NewLevelData level = TwoBendLevel();
  LevelItemData ground;
  ground.levelItemID = LevelItemIds::kGround;
  level.AddLevelItem(ground);
  // Id 52 is past 50, so trying the level has to move it by 19.72 like the game does.
  ASSERT_TRUE(WriteLevelFile((dir / "Level 52.json").string(), level));
  auto* editor = s.Add<LevelManager>("LevelManager");
  editor->levelsPath = dir.string() + "/";
  int started = 0;
  // The event is static and the handler holds a reference to a local variable, so it must be
  // unsubscribed before this test returns.
  auto token = LevelManager::OnTryLevelStart.Subscribe([&](int id) { started = id; });

  editor->LoadLevelWithId(52);
  EXPECT_EQ(editor->lastBuild().itemsSkipped, 2) << "the ground piece and the hammer";
  editor->TryLevel(52);
  EXPECT_EQ(started, 52);
  EXPECT_EQ(editor->levelParent->transform().position(), Vec3(0, 0, 19.72f));
  s.log.lines.clear();
  // No file was written for 53, so this takes the missing-level path.
  editor->TryLevel(53);
  EXPECT_TRUE(s.log.Contains("LEVEL DOESN'T EXIST"));
  LevelManager::OnTryLevelStart.Unsubscribe(token);
  std::filesystem::remove_all(dir);
}

TEST(ShippedLevels, AllSixtyLoadCleanAndFollowTheirForm) {
  // Created before the library, so lines logged while the files are read are caught by the final
  // check too.
  test::LogCapture log;
  LevelLibrary library(Source() + "/data/GameData/Levels/");
  ASSERT_EQ(library.Count(), 60);
  float previousLength = 0;
  for (int id = 1; id <= 60; ++id) {
    auto level = library.Get(id);
    ASSERT_TRUE(level) << "Level " << id;
    EXPECT_EQ(library.RejectedItems(id), 0) << "Level " << id;
    const auto& points = level->pathPointsData.points;
    EXPECT_GE(points.size(), 4u) << id;
    // The start and the end take one anchor each and every bend takes two, so an odd number means
    // half a bend.
    EXPECT_EQ(points.size() % 2, 0u) << "Level " << id << " needs an even number of anchors";
    int spawners = 0, bends = 0, finishes = 0;
    for (const auto& item : level->levelItemDatas) {
      // Each comparison adds 0 or 1 to its tally.
      spawners += item.levelItemID == LevelItemIds::kEnemySpawner;
      bends += item.levelItemID == LevelItemIds::kBend;
      finishes += item.levelItemID == LevelItemIds::kFinishArea;
      EXPECT_NE(FindLevelItemKind(item.levelItemID), nullptr) << id;
    }
    EXPECT_EQ(finishes, 1) << id;
    // Compared exactly, without a tolerance: the last item has to stand on the very coordinates of
    // the last road point.
    EXPECT_EQ(glm::distance(level->levelItemDatas.back().transformSaveData.spawnPoint, points.back()), 0.f)
        << "Level " << id << " ends in its finish area";
    // Inverts the anchor count: six points give 6 / 2 - 1 = 2 bends.
    const int roadBends = static_cast<int>(points.size()) / 2 - 1;
    if (id <= 50) {
      EXPECT_EQ(bends, roadBends) << id;
      EXPECT_EQ(spawners, roadBends + 1) << id;
    } else {
      EXPECT_EQ(bends + spawners, 0) << "newer level " << id << " derives them from its road";
    }
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    // Samples levels 1, 11, 21, 31 and 41, the first of each ten, so lengths may go up and down
    // within a ten. The length is that of the straight lines between anchors, not of the curve.
    if (id <= 50 && id % 10 == 1) {
      EXPECT_GT(length, previousLength) << "roads grow longer with the level";
      previousLength = length;
    }
  }
  EXPECT_TRUE(log.lines.empty());
}

// One out-of-range value of a spawner record is clamped with a log line naming the level, and the
// spawner is built; an item the reader does drop is counted as skipped by the build.
TEST(GameLevelManagerLoad, ASpawnerValueOutOfRangeIsClampedAndDroppedItemsCountAsSkipped) {
  const auto dir = std::filesystem::temp_directory_path() / ("hc_bad_spawner_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  nlohmann::json level = nlohmann::json::parse(LevelToJson(TwoBendLevel()));
  for (nlohmann::json& it : level["levelItemDatas"]) {
    // Five thousand million does not fit a 32-bit int, so the value has to be limited before it is
    // narrowed, not after.
    if (it["levelItemID"] == LevelItemIds::kEnemySpawner) it["enemySpawnerData"]["maxEnemyCount"] = 5000000000LL;
    // Text in place of the scale makes the reader drop this item altogether, unlike the number
    // above, which is merely limited.
    if (it["levelItemID"] == LevelItemIds::kSideBuilding) it["transformSaveData"]["spawnScale"] = "big";
  }
  std::ofstream(dir / "Level 1.json") << level.dump();

  RegisterEnemies();  // the real spawner, which checks its record
  Session s;
  s.Start();
  GameLevelManager& loader = *GameLevelManager::instance.Get();
  // Comes after Start so that these records replace the ones the session began with.
  loader.LoadLevelsFrom(dir.string() + "/");
  LevelController::instance->enemySpawners.clear();
  s.log.lines.clear();
  loader.LoadLevel(1);
  const LevelBuildReport& r = loader.lastBuild();
  EXPECT_EQ(r.spawners, 1) << "the spawner is built";
  // One total covers two stages: the building lost while reading and the hammer passed over while
  // building.
  EXPECT_EQ(r.itemsSkipped, 2) << "the dropped building and the hammer without a template";
  EXPECT_TRUE(s.log.Contains("Level 1: enemy spawner record"));
  EXPECT_TRUE(s.log.Contains("maxEnemyCount"));
  ASSERT_EQ(LevelController::instance->enemySpawners.size(), 1u);
  const EnemySpawner* spawner = LevelController::instance->enemySpawners[0]->GetComponent<EnemySpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->maxEnemyCount, EnemyRules::kMaxLiveEnemies);
  std::filesystem::remove_all(dir);
}

TEST(ShippedLevels, TheContentToolReproducesThemByteForByte) {
  // A non-zero status means the interpreter could not be run, and the test is then skipped instead
  // of failing on machines without it.
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const auto out = std::filesystem::temp_directory_path() / ("hc_levels_" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  const std::string cmd = "python3 \"" + Source() + "/tools/make_levels.py\" --out \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Binary mode keeps line endings as they are, which a byte-for-byte comparison needs. A file the
  // tool did not write reads as empty text and so shows up as a difference.
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  for (int id = 1; id <= 60; ++id) {
    const std::string name = "Level " + std::to_string(id) + ".json";
    EXPECT_EQ(read(out / name), read(Source() + "/data/GameData/Levels/" + name)) << name << " differs";
  }
  std::filesystem::remove_all(out);
}

TEST(ShippedLevels, TheGameSceneBuildsTheLevelTheCounterPointsTo) {
  std::string funnel;
  // Lists 1 to 60 in order, so a level's number is also its id. The default funnel would turn
  // level 53 into one of the entries from 26 to 50.
  for (int i = 1; i <= 60; ++i) funnel += (i > 1 ? "," : "") + std::to_string(i);
  Session s(R"({"level_funnel_v1": ")" + funnel + "\"}");
  s.Start(52);  // the 53rd level: a newer level
  const LevelBuildReport& r = GameLevelManager::instance->lastBuild();
  EXPECT_EQ(r.levelId, 53);
  EXPECT_TRUE(r.built);
  EXPECT_GT(r.itemsBuilt, 0);
  EXPECT_GT(r.roadLength, 100.f);
  // One spawner for the first stretch and one more after each bend.
  EXPECT_EQ(r.spawners, r.bends + 1);
}

// The game's writer (the level editor's save) gives back each shipped file's text: every record's
// field list reads and writes the same keys in the same order.
TEST(ShippedLevels, WritingWhatWasReadGivesTheSameText) {
  for (int id = 1; id <= 60; ++id) {
    const std::string path = Source() + "/data/GameData/Levels/Level " + std::to_string(id) + ".json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const LevelReadResult read = ParseLevelJson(text.str(), path);
    ASSERT_TRUE(read.level) << path;
    // Compares text and not values, so a change in key order, spacing or number format fails here
    // even when the level itself would read back the same.
    EXPECT_EQ(LevelToJson(*read.level), text.str()) << path << " differs once written again";
  }
}

}  // namespace
}  // namespace hc
