/*
 * Plays the crossing that follows a won run in the loaded base scene and checks the bridge, the
 * medal pile, the joystick and the camera at chosen moments. The fixture stores the medals, loads
 * the scene and then starts the crossing, so a test's time counts from the end of SetUp and each
 * Play adds to it. One test follows the crossing to its end, the other switches the base off
 * midway.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/ControllerMedalTransition.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleCameraController.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleTemplates.h"
#include "idle/JoystickMovement.h"
#include "idle/MedalPile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// Adding 0.5 rounds to the nearest frame: 0.45 s gives 27 steps even if the float product falls
// just short of 27.
void Play(Engine& engine, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) engine.Step(1.f / 60.f);
}

// Counts direct children by name, so it relies on the figures being parented to the controller and
// leaving it once they burst.
int Crossing(const ControllerMedalTransition& c) {
  int n = 0;
  const Transform& t = c.transform();
  for (size_t i = 0; i < t.childCount(); ++i)
    if (t.GetChild(i)->gameObject().name() == "CrossingStickman") ++n;
  return n;
}

// The base after a won run: 18 medals went onto the pile (where they are stored) and 35 soldiers
// reached the finish.
struct MedalCrossing : ::testing::Test {
  void SetUp() override {
    GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
    RegisterIdle();
    // A fixed seed makes the random draws repeat from run to run.
    Random::Seed(3);
    Preferences& prefs = engine.prefs();
    prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
    prefs.SetInt(PrefConstants::InfoPanelOpened, 1);
    prefs.SetInt(PrefConstants::MedalLeftOnBulks, 4 + 18);  // four left from the last visit
    ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
    Play(engine, 0.1f);
    crossing = ControllerMedalTransition::Instance.Get();
    ASSERT_NE(crossing, nullptr);
    // Plain pointers into the loaded scene. They stay usable because no test loads another scene.
    pile = crossing->pile.Get();
    camera = crossing->camera.Get();
    joystick = crossing->joystick.Get();
    ASSERT_TRUE(pile && camera && joystick);
    avatar = &IdlePlayerController::Instance->gameObject();
    ASSERT_EQ(camera->characterT.Get(), avatar);
    // At most 15 figures, 35 survivors, 18 medals. The 18 are already part of the stored 22, so
    // this call holds them back from view instead of adding them.
    crossing->SetBridgeMovement(15, 35, 18);
  }
  Engine engine;
  ControllerMedalTransition* crossing = nullptr;
  MedalPile* pile = nullptr;
  IdleCameraController* camera = nullptr;
  JoystickMovement* joystick = nullptr;
  GameObject* avatar = nullptr;
};

TEST_F(MedalCrossing, AtMostTheCapCrossWithTheCameraAndTheMedalsShowWhenTheyLand) {
  EXPECT_EQ(pile->Count(), 22) << "the medals are stored on the pile from the entry";
  EXPECT_EQ(pile->ShownCount(), 4) << "... but only the left-over ones are shown yet";
  EXPECT_FALSE(joystick->isMoving) << "the avatar waits while the survivors cross";
  // The camera follows the spawn point, which itself travels over the bridge, and not one of the
  // figures.
  EXPECT_EQ(camera->characterT.Get(), crossing->idleCharacterSpawnPoint.Get());

  Play(engine, 0.45f);
  EXPECT_EQ(Crossing(*crossing), 0) << "they appear 0.5 s after the entry";
  Play(engine, 0.3f);
  EXPECT_EQ(Crossing(*crossing), 15) << "35 survivors, at most 15 cross";
  const float anchorZ = crossing->idleCharacterSpawnPoint->transform().position().z;
  Play(engine, 0.6f);
  EXPECT_GT(crossing->idleCharacterSpawnPoint->transform().position().z, anchorZ) << "over the bridge";
  // The tolerance is wide because the target is moving. Once the camera is back at rest, the check
  // below allows 0.1.
  EXPECT_NEAR(camera->transform().position().z,
              crossing->idleCharacterSpawnPoint->transform().position().z + camera->zDistance, 6.f)
      << "the camera runs with them";

  Play(engine, 1.f);  // 2.35 s
  EXPECT_EQ(Crossing(*crossing), 0) << "every stickman burst at the trigger halfway over";
  EXPECT_EQ(pile->ShownCount(), 4);
  // This check and the one before it bracket the landing: still 4 shown at 2.35 s, all 22 at 2.6
  // s.
  Play(engine, 0.25f);  // 2.6 s
  EXPECT_EQ(pile->ShownCount(), 22) << "the run's medals landed";
  EXPECT_EQ(pile->Count(), 22) << "and were not added twice";

  Play(engine, 1.f);  // past 3.5 s
  EXPECT_FALSE(crossing->Running());
  EXPECT_TRUE(joystick->isMoving) << "the base is the player's again";
  EXPECT_EQ(camera->characterT.Get(), avatar);
  Play(engine, 2.f);
  EXPECT_FALSE(camera->gliding()) << "the camera is back over the avatar";
  EXPECT_NEAR(camera->transform().position().z, avatar->transform().position().z + camera->zDistance, 0.1f);

  // The figures keep the real survivor count beside the capped one: 35 survived, 15 crossed.
  const IdleAreaController::Crossing& figures = IdleAreaController::Instance->lastCrossing;
  EXPECT_EQ(figures.survivors, 35);
  EXPECT_EQ(figures.crossed, 15);
  EXPECT_EQ(figures.burst, 15);
  EXPECT_EQ(figures.medalsLanded, 18);
}

TEST_F(MedalCrossing, LeavingTheBaseMidwayClearsTheBridgeAndKeepsTheMedals) {
  Play(engine, 1.f);
  ASSERT_EQ(Crossing(*crossing), 15);
  GameObject* area = IdleAreaController::Instance->Area();
  ASSERT_NE(area, nullptr);
  area->SetActive(false);  // play pressed during the crossing
  Play(engine, 0.1f);
  EXPECT_FALSE(crossing->Running());
  EXPECT_EQ(Crossing(*crossing), 0);
  // Medals still held back would stay hidden on the next visit, with 4 shown instead of 22.
  EXPECT_EQ(pile->heldBack, 0);
  // The medals were stored before the crossing began, so cutting it short has nothing left to
  // save.
  EXPECT_EQ(engine.prefs().GetInt(PrefConstants::MedalLeftOnBulks, 0), 22);
  area->SetActive(true);
  Play(engine, 0.1f);
  EXPECT_EQ(pile->ShownCount(), 22) << "all of them lie on the pile on the next look";
  EXPECT_TRUE(joystick->isMoving);
}

}  // namespace
}  // namespace hc
