// The editor's try-out in the game scene: the swerve pair steers the crowd from the run's start to
// its end, and the run's touch panel only starts the run (its drags would steer a second time).

#include <gtest/gtest.h>

#include "app/lib/GameRegistry.h"
#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "army/CharacterParent.h"
#include "army/SwerveMovement.h"
#include "army/TouchPanel.h"
#include "core/LaunchOptions.h"
#include "core/LevelController.h"
#include "editor/EditorGameManager.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/UIEventRouter.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

TEST(EditorTryOut, TheSwervePairSteersFromTheStartToTheEndAndTheTouchPanelDoesNot) {
  EditorGameManager::isPlaying = true;
  AppOptions o;
  o.headless = true;
  o.level = 1;
  o.seed = 1;
  const test::TempDir data("headcount-editor-try-out");
  o.dataDir = data.path;
  Session s = StartSession(o, true);
  ASSERT_TRUE(s.engine) << s.error;
  Engine& engine = *s.engine;
  for (int i = 0; i < 30; ++i) engine.Step(1.f / 60.f);
  ASSERT_TRUE(GameWaitsForStart());
  EditorTryOutReturn* tryOut = engine.scene().FindObjectOfType<EditorTryOutReturn>();
  ASSERT_NE(tryOut, nullptr);
  ASSERT_NE(tryOut->movement(), nullptr);
  EXPECT_FALSE(tryOut->movement()->canMove) << "no steering before the run starts";
  for (TouchPanel* panel : engine.scene().FindObjectsOfType<TouchPanel>()) EXPECT_FALSE(panel->enabled());

  TapToStart();
  engine.Step(1.f / 60.f);
  engine.Step(1.f / 60.f);
  EXPECT_TRUE(tryOut->movement()->canMove) << "the run has started";
  CharacterParent* crowd = CharacterParent::instance.Get();
  ASSERT_NE(crowd, nullptr);
  // A drag of a tenth of the screen to the right moves the crowd as the touch panel would in a run.
  Input& in = engine.input();
  const float width = in.screenSize().x;
  const float x0 = crowd->transform().localPosition().x;
  in.PointerDown({width * 0.5f, 300.f});
  engine.Step(1.f / 60.f);
  for (int f = 1; f <= 10; ++f) {
    in.PointerMove({width * (0.5f + 0.01f * f), 300.f});
    engine.Step(1.f / 60.f);
  }
  in.PointerUp({width * 0.6f, 300.f});
  for (int f = 0; f < 3; ++f) engine.Step(1.f / 60.f);
  EXPECT_NEAR(crowd->transform().localPosition().x - x0, 0.1f * 1500.f / 60.f, 0.05f);
  // A drag on the touch panel alone (no pointer the swerve pair reads) does not steer.
  const float x1 = crowd->transform().localPosition().x;
  UIEventRouter router(engine.scene(), in.screenSize());
  router.PointerDown({width * 0.5f, 300.f});
  engine.Step(1.f / 60.f);
  for (int f = 1; f <= 10; ++f) {
    router.PointerMove({width * (0.5f + 0.01f * f), 300.f});
    engine.Step(1.f / 60.f);
  }
  router.PointerUp({width * 0.6f, 300.f});
  engine.Step(1.f / 60.f);
  EXPECT_NEAR(crowd->transform().localPosition().x, x1, 1e-4f);

  // The run's end turns steering off.
  LevelController::instance->isFail = true;
  engine.Step(1.f / 60.f);
  EXPECT_FALSE(tryOut->movement()->canMove);
  s.engine.reset();
  EditorGameManager::isPlaying = false;
  LaunchOptions::Get().level = 0;
}

}  // namespace
}  // namespace hc::app
