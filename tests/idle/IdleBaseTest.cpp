/*
 * Covers what the base reads when it opens: phase files, remote lists, stored numbers and the list
 * of cleaned plots, first each on its own and then through the loaded scene. The scene tests share
 * one pattern: write preferences into a new engine, open the base, then read the scene or the
 * preferences back. The writing has to come first, because broken or unfinished values are put
 * right on entry. Throughout, a bad value is replaced by itself and its good neighbours are kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleAutopilot.h"
#include "idle/IdleMap.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleRemotes.h"
#include "idle/IdleStore.h"
#include "idle/IdleTemplates.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes running side by side out of each other's
// files. The folder is created if needed, the file is not.
fs::path Temp(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("hc_idle_unit_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

TEST(IdleMap, BrokenPhaseFilesFallBackFieldByFieldAndKeepTheRest) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    int upgrade, level;
    bool usable;
  };
  // The result tells whether the file held a JSON object, not whether its values were good: wrong
  // kinds and out-of-range numbers still return true. For index 1 the fallbacks are 6 and 10,
  // while numbers out of range go to the nearest bound, -4 to 1 and 9999999 to 100000.
  const Case cases[] = {
      {"good", R"({"mapIndex": 1, "neededUpgradeLevel": 7, "neededGameLevel": 11, "promoteString": "Captain"})", 7, 11,
       true},
      {"missing", nullptr, 6, 10, false},
      {"not json", "{ nope", 6, 10, false},
      {"not an object", "[1, 2]", 6, 10, false},
      {"wrong kinds", R"({"neededUpgradeLevel": "seven", "neededGameLevel": 12, "groundColor": "green"})", 6, 12, true},
      {"out of range", R"({"neededUpgradeLevel": -4, "neededGameLevel": 9999999})", 1, 100000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Temp(std::string("phase_") + c.name + ".json");
    // Removes what an earlier run with the same process id may have left, which the missing-file
    // case depends on.
    fs::remove(file);
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before Load reads it.
    if (c.text) std::ofstream(file) << c.text;
    IdleMap m;
    EXPECT_EQ(IdleMap::Load(file.string(), 1, m), c.usable);
    // Checked for unusable files as well: the map is filled in even when Load returns false.
    EXPECT_EQ(m.mapIndex, 1);
    EXPECT_EQ(m.neededUpgradeLevel, c.upgrade);
    EXPECT_EQ(m.neededGameLevel, c.level);
  }
}

TEST(IdleMap, TheShippedPhasesAndAMissingFolderBothGiveAtLeastThree) {
  const fs::path shipped = fs::path(std::getenv("HC_SOURCE_DIR")) / "data" / "GameData" / "IdlePhases";
  const auto maps = IdleMap::LoadAll(shipped.string());
  ASSERT_GE(maps.size(), 3u);
  for (size_t i = 0; i < maps.size(); ++i) {
    // A phase's place in the list has to equal its mapIndex.
    EXPECT_EQ(maps[i].mapIndex, static_cast<int>(i));
    if (i > 0) {
      EXPECT_GT(maps[i].neededUpgradeLevel, maps[i - 1].neededUpgradeLevel) << "each phase lets buildings grow";
      EXPECT_GT(maps[i].neededGameLevel, maps[i - 1].neededGameLevel);
    }
  }
  // Temp creates the parent folder but not this one, so LoadAll finds nothing and supplies three
  // phases itself.
  EXPECT_EQ(IdleMap::LoadAll(Temp("no_such_folder").string()).size(), 3u);
}

TEST(IdleRemotes, PhaseListsReplaceThePhaseFilesOnlyWhenTheStoreSetsThem) {
  Engine engine;
  RemoteSettings& s = engine.remoteSettings();
  // Loaded before the component is added, since its values are read below without a frame in
  // between.
  s.LoadText(R"({"idle_building_level_for_phases": "4*x*8", "idle_stickman_coin_stack_limit": 0})", "test");
  GameObject* go = engine.scene().CreateObject("r");
  auto* r = go->AddComponent<IdleRemotes>();
  EXPECT_EQ(r->neededUpgradePerPhase, (std::vector<int>{4, 8})) << "a bad entry is skipped";
  EXPECT_EQ(r->stackLimit, 1) << "a stack limit below 1 carries one";
  // Index 3 lies past the two entries that survive from 4*x*8, so the last one, 8, applies.
  IdleMap later = IdleMap::BuiltIn(3);
  later.OnIdleRemotesInitilized(*r);
  EXPECT_EQ(later.neededUpgradeLevel, 8) << "a shorter list's last entry serves later phases";
  EXPECT_EQ(later.neededGameLevel, 20) << "the level list was not set: the phase's own value";
  // The settings above hold no price list, so these are the built-in prices.
  EXPECT_EQ(r->Price(0, 0), 50);
  EXPECT_EQ(r->Price(7, 0), 85);
  EXPECT_EQ(r->Price(3, 40), 850) << "past the list: its last price";
}

// ReadInt takes the lowest value, the highest value and a fallback. Numbers are clamped (999 to
// 50, -3 to 0), while a text or an unset key gives the fallback. The unset key uses 7 so that the
// fallback can be told from the lower bound.
TEST(IdleStore, WrongKindsAndOutOfRangeValuesAreReplacedAndTheRestKept) {
  Engine engine;
  Preferences& prefs = engine.prefs();
  prefs.SetString("IdleBuilding0progress", "lots");
  prefs.SetInt("IdleBuilding1progress", 999);
  prefs.SetInt("IdleBuilding2progress", -3);
  prefs.SetInt("IdleBuilding3progress", 12);
  EXPECT_EQ(IdleStore::ReadInt(prefs, "IdleBuilding0progress", 0, 50, 0), 0);
  EXPECT_EQ(IdleStore::ReadInt(prefs, "IdleBuilding1progress", 0, 50, 0), 50);
  EXPECT_EQ(IdleStore::ReadInt(prefs, "IdleBuilding2progress", 0, 50, 0), 0);
  EXPECT_EQ(IdleStore::ReadInt(prefs, "IdleBuilding3progress", 0, 50, 0), 12);
  EXPECT_EQ(IdleStore::ReadInt(prefs, "Unset", 0, 50, 7), 7);
}

TEST(BushAreaController, CleanedPlotsCompareWholeIds) {
  EXPECT_TRUE(BushAreaController::IsCleaned("0,12", 0));
  EXPECT_TRUE(BushAreaController::IsCleaned("0,12", 12));
  // A plain text search would find the 1 inside 12 and take plot 1 for cleaned.
  EXPECT_FALSE(BushAreaController::IsCleaned("0,12", 1));
  EXPECT_FALSE(BushAreaController::IsCleaned("", 0));
}

struct IdleScene : ::testing::Test {
  void SetUp() override {
    GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
    RegisterIdle();
  }
  // The engine comes from the test and is not a fixture member, so each test can fill the
  // preferences first and one test can open several bases in turn.
  void Open(Engine& engine) {
    ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);
  }
};

// The base's camera sees the ground (the water round the island) to every edge of the screen: its
// view's lower edge starts below the ground, which a near plane in front of it cut off as a pale
// strip of sky along the bottom.
TEST_F(IdleScene, TheCameraSeesTheGroundToTheScreensEdges) {
  Engine engine;
  Open(engine);
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const float ground = RenderSettings::Current().groundHeight;
  // Both sizes have the same shape, 16:9, so the same ground must be seen whatever the pixel
  // count.
  for (const Vec2 size : {Vec2(1280.f, 720.f), Vec2(640.f, 360.f)}) {
    const Mat4 vp = cam->viewProjection(size.x / size.y);
    for (const Vec2 at :
         {Vec2(0.f, 0.f), Vec2(0.5f, 0.f), Vec2(1.f, 0.f), Vec2(0.5f, 0.5f), Vec2(0.f, 1.f), Vec2(1.f, 1.f)}) {
      const Ray ray = cam->ScreenPointToRay(at * size, size);
      // The division below needs a ray that is not level with the ground.
      ASSERT_LT(ray.direction.y, 0.f);
      // Goes along the ray to the ground's height: from height 10 to ground 0 with direction.y at
      // -0.5 the distance is 20. A ray that starts below the ground gets a negative distance, so
      // the point lies behind its origin.
      const Vec4 clip = vp * Vec4(ray.GetPoint((ground - ray.origin.y) / ray.direction.y), 1.f);
      // In clip space a visible depth lies between -w and w. Comparing with w avoids dividing by
      // it, and a negative w fails the test by itself.
      EXPECT_TRUE(clip.z >= -clip.w && clip.z <= clip.w)
          << "the ground under screen point (" << at.x << ", " << at.y << ") at " << size.x << "x" << size.y
          << " lies outside the view's depth range";
    }
  }
}

TEST_F(IdleScene, MoreCarriedThanTheStackHoldsGoesBackOnThePile) {
  Engine engine;
  engine.prefs().SetInt(PrefConstants::PlayerLeftMedalAmount, 40);
  engine.prefs().SetInt(PrefConstants::IdleStarterGiven, 1);
  Open(engine);
  IdlePlayerController* player = IdlePlayerController::Instance.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->stackController().itemAmount, 30);
  // The keys are written out as text here, so the checks also fail if the text behind a constant
  // changes and old saves would no longer be found.
  EXPECT_EQ(engine.prefs().GetInt("PlayerLeftMedalAmount"), 30);
  EXPECT_EQ(engine.prefs().GetInt("MedalLeftOnBulks"), 10) << "the ten the stack cannot hold are kept";
}

TEST_F(IdleScene, AStoredProgressOfTheWrongKindOpensTheZoneAtZeroAndKeepsTheOthers) {
  Engine engine;
  Preferences& prefs = engine.prefs();
  // Cleans the plots of the two buildings whose zones are read below.
  prefs.SetString(PrefConstants::CleanedBushes, "0,1");
  prefs.SetString("IdleBuilding0progress", "lots");
  prefs.SetInt("IdleBuilding1progress", 12);
  Open(engine);
  const nlohmann::json idle = IdleAutopilot::Summary();
  EXPECT_EQ(idle["buildings"][0]["zonePaid"], 0);
  EXPECT_EQ(idle["buildings"][1]["zonePaid"], 12);
  // The 12 medals are a part payment, which must not count as a level.
  EXPECT_EQ(idle["buildings"][1]["level"], 0);
}

TEST_F(IdleScene, AChopCutShortIsFinishedOnTheNextEntryWithTheMedalsItOwed) {
  Engine engine;
  Preferences& prefs = engine.prefs();
  prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
  // Holds the id of the plot being chopped, and -1 when no chop is under way.
  prefs.SetInt(PrefConstants::IdleChopping, 3);
  prefs.SetInt(PrefConstants::IdleChopRewards, 2);
  Open(engine);
  EXPECT_TRUE(BushAreaController::IsCleaned(prefs.GetString("CleanedBushes"), 3));
  EXPECT_EQ(prefs.GetInt("MedalLeftOnBulks"), 3);
  // Back at -1, so a further entry has no chop left to finish.
  EXPECT_EQ(prefs.GetInt("IdleChopping"), -1);
}

TEST_F(IdleScene, TheFirstVisitsOpenTheBarracksPlotThenTheBlacksmithsOnly) {
  struct Case {
    int builtBarrack, completed2;
    std::vector<int> open;
  };
  // No plot is marked as cleaned in these cases, so the last one opens all eight, 0 and 6
  // included.
  const Case cases[] = {{0, 0, {0}}, {1, 0, {6}}, {1, 1, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.builtBarrack) + std::to_string(c.completed2));
    Engine engine;
    engine.prefs().SetInt(PrefConstants::BuiltBarrack, c.builtBarrack);
    engine.prefs().SetInt(PrefConstants::CompletedTutorial2, c.completed2);
    Open(engine);
    std::vector<int> open;
    for (BushAreaController* b : engine.scene().FindObjectsOfType<BushAreaController>(false))
      if (!b->disabledForVisit) open.push_back(b->actualBuildingID);
    // The scene's search order is not part of what is tested, so the ids are sorted before
    // comparing.
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, c.open);
  }
}

}  // namespace
}  // namespace hc
