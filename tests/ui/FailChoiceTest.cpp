/*
 * Plays a lost level through to the fail choice and checks both ways out of it. The fixture does
 * the shared walk, from stored progress to the open choice screen, and each test then presses one
 * button. The stored start count of 4 tells the two apart: going back to the base keeps it, and a
 * retry drops it to 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/ControllerMedalTransition.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleTemplates.h"
#include "platform/ui/UIImage.h"
#include "ui/UIFixture.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// A player who has been in the idle base loses a level: the fail screen's claim offers the choice,
// and each way leads on: back to the base, or the level again.
struct FailChoice : ::testing::Test {
  // The preferences must be written before the session starts, since they decide that the run
  // opens with the base inactive. Each ASSERT guards a stage of the walk; a fatal failure here
  // makes the test framework skip the test body.
  void SetUp() override {
    GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
    RegisterIdle();
    Preferences& prefs = s.engine.prefs();
    prefs.SetInt(PrefConstants::EnteredIdleArea, 1);
    prefs.SetInt(PrefConstants::PassIdleArea, 1);  // this scene starts the run
    prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
    prefs.SetInt(PrefConstants::InfoPanelOpened, 1);
    prefs.SetInt(PrefConstants::StickmanStartCount, 4);
    s.StartWithCrowd(4);
    ASSERT_NE(s.game().idleAreaPrefab.Get(), nullptr) << "the base is built, inactive";
    ASSERT_FALSE(s.game().idleAreaPrefab->activeSelf());
    s.Tap("TouchPanel");
    s.engine.RunSeconds(0.5);
    s.level().LevelFail();
    s.engine.RunSeconds(UIManager::kLevelEndWait + 1.0);
    s.Tap("buttonCloseGunUpgrade");
    s.engine.RunSeconds(3.0);
    ASSERT_EQ(s.ui().CurrentScreen(), "fail");
    s.Tap("buttonLevelEarnGet");
    s.engine.RunSeconds(2.5);
    ASSERT_EQ(s.ui().CurrentScreen(), "failChoice");
  }
  // Built before SetUp runs, so the remote settings are in place when the idle part is registered.
  UISession s{R"({"idle_is_active": true})"};
};

TEST_F(FailChoice, BackToTheBaseOpensItWithoutACrossing) {
  s.Tap("buttonBackTown");
  s.engine.RunSeconds(3.0);
  EXPECT_EQ(s.ui().CurrentScreen(), "idle") << "the base is open, not a black screen";
  EXPECT_TRUE(s.game().idleAreaPrefab->activeInHierarchy());
  const UIImage* uiFade = s.ui().transitionImage.Get();
  // A missing image, an inactive one or one that is almost transparent all count as no fade.
  EXPECT_TRUE(!uiFade || !uiFade->gameObject().activeInHierarchy() || uiFade->color.a < 0.01f)
      << "no fade left over the base";
  const UIImage* baseFade = IdleAreaController::Instance->transitionImage.Get();
  EXPECT_TRUE(!baseFade || !baseFade->gameObject().activeInHierarchy());
  ASSERT_NE(ControllerMedalTransition::Instance.Get(), nullptr);
  EXPECT_FALSE(ControllerMedalTransition::Instance->Running()) << "nothing crosses after a loss";
  EXPECT_EQ(IdleAreaController::Instance->crossings, 0);
  EXPECT_EQ(s.engine.prefs().GetInt(PrefConstants::StickmanStartCount, 0), 4) << "the raised army is kept";
}

TEST_F(FailChoice, RetryPlaysTheLevelAgainWithoutTheRaisedArmy) {
  s.Tap("buttonRetry");
  s.FinishReload();
  EXPECT_EQ(s.game().activeLevel, 4);
  EXPECT_EQ(s.ui().CurrentScreen(), "main");
  // The fixture stored 4, so 1 shows that the retry itself reset the count.
  EXPECT_EQ(s.engine.prefs().GetInt(PrefConstants::StickmanStartCount, 0), 1);
  EXPECT_FALSE(s.game().idleAreaPrefab->activeSelf()) << "the run, not the base";
}

}  // namespace
}  // namespace hc::test
