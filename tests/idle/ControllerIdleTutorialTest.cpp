/*
 * Loads the real base scene, runs it a few frames and compares the plots that can be chopped with
 * what the tutorial flags in the preferences should open. One test sets the flags before the scene
 * loads, the other changes them while it runs and expects the next frame to react. The content
 * root and RegisterIdle come before the scene load, and HC_SOURCE_DIR has to be set for the data
 * to be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "idle/IdleTemplates.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// A set, so the order in which the scene finds the plots does not matter to the comparisons.
std::set<int> Choppable(Scene& scene) {
  std::set<int> ids;
  for (BushAreaController* p : scene.FindObjectsOfType<BushAreaController>(false))
    if (!p->disabledForVisit) ids.insert(p->actualBuildingID);
  return ids;
}

void Play(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.f / 60.f);
}

struct TutorialBase : ::testing::Test {
  void SetUp() override {
    GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
    RegisterIdle();
    engine.prefs().SetInt(PrefConstants::IdleStarterGiven, 1);
  }
  void Load() {
    // ASSERT_TRUE leaves the function it stands in, which is why this helper returns void.
    ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
    Play(engine, 2);
  }
  Engine engine;
};

// On entering: the barrack's plot alone, then the blacksmith's alone, then the rest.
TEST(ControllerIdleTutorial, EachVisitStartsAtTheStepReached) {
  struct Case {
    int builtBarrack, blacksmithPlotOpen;
    const char* chopped;
    std::set<int> choppable;
  };
  const Case cases[] = {
      {0, 0, "", {0}},
      {1, 0, "0", {6}},
      {1, 1, "0,6", {1, 2, 3, 4, 5, 7}},
  };
  GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
  RegisterIdle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chopped);
    Engine engine;
    Preferences& prefs = engine.prefs();
    prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
    prefs.SetInt(PrefConstants::BuiltBarrack, c.builtBarrack);
    prefs.SetInt(PrefConstants::CompletedTutorial2, c.blacksmithPlotOpen);
    prefs.SetString(PrefConstants::CleanedBushes, c.chopped);
    ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
    Play(engine, 2);
    EXPECT_EQ(Choppable(engine.scene()), c.choppable);
  }
}

// In one visit: building the barrack opens the blacksmith's plot, opening that plot opens the
// rest, without leaving the base.
TEST_F(TutorialBase, EachStepOpensTheNextPlotsInTheSameVisit) {
  Load();
  EXPECT_EQ(Choppable(engine.scene()), std::set<int>{0});
  engine.prefs().SetInt(PrefConstants::BuiltBarrack, 1);
  Play(engine, 1);
  // Plot 0 closes again here although nobody chopped it.
  EXPECT_EQ(Choppable(engine.scene()), std::set<int>{6});
  engine.prefs().SetInt(PrefConstants::CompletedTutorial2, 1);
  Play(engine, 1);
  // CleanedBushes was not written in this visit, so 0 and 6 count as open too, unlike in the third
  // case above.
  EXPECT_EQ(Choppable(engine.scene()), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace hc
