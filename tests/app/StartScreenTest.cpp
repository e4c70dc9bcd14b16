// The start screen of a shipped level: before the tap the crowd waits at the road's start facing
// along it, the camera looks down the road from behind the crowd, and the tap goes on from that view
// without a jump. Levels 51 to 60 start their road 19.72 units up the z axis.

#include <gtest/gtest.h>

#include <string>

#include "app/lib/GameRegistry.h"
#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "army/CameraMovement.h"
#include "army/CharacterParent.h"
#include "core/LaunchOptions.h"
#include "level/PathFollower.h"
#include "platform/PathCreator.h"
#include "platform/Scene.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

Vec3 Flat(Vec3 v) {
  v.y = 0.f;
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : Vec3(0.f);
}

TEST(StartScreen, TheCrowdWaitsAtTheRoadsStartAndTheCameraLooksDownTheRoad) {
  for (const int level : {1, 51}) {
    SCOPED_TRACE("level " + std::to_string(level));
    AppOptions o;
    o.headless = true;
    o.level = level;
    o.seed = 1;
    const test::TempDir data("headcount-start-screen-" + std::to_string(level));
    o.dataDir = data.path;
    Session s = StartSession(o, true);
    ASSERT_TRUE(s.engine) << s.error;
    Engine& engine = *s.engine;
    for (int i = 0; i < 30; ++i) engine.Step(1.f / 60.f);
    ASSERT_TRUE(GameWaitsForStart());

    PathFollower* follower = PathFollower::instance.Get();
    ASSERT_NE(follower, nullptr);
    PathCreator* road = follower->pathCreator.Get();
    ASSERT_NE(road, nullptr);
    CharacterParent* crowd = CharacterParent::instance.Get();
    ASSERT_NE(crowd, nullptr);
    CameraMovement* camera = engine.scene().FindObjectOfType<CameraMovement>();
    ASSERT_NE(camera, nullptr);

    const Vec3 start = road->GetPointAtDistance(0.f, EndOfPathInstruction::Stop);
    const Vec3 ahead = Flat(road->GetPointAtDistance(2.f, EndOfPathInstruction::Stop) - start);
    const Vec3 crowdAt = crowd->transform().position();
    EXPECT_LT(glm::length(Vec3(crowdAt.x - start.x, 0.f, crowdAt.z - start.z)), 0.5f)
        << "the crowd stands at the road's start " << crowdAt.x << "," << crowdAt.z << " vs " << start.x << ","
        << start.z;
    if (level == 51) {
      EXPECT_NEAR(start.z, PathFollower::kEditorForwardOffset, 0.5f);
    }
    const Transform* frame = crowd->transform().parent();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(glm::dot(Flat(frame->forward()), ahead), 0.99f) << "the crowd faces along the road";
    const Vec3 camAt = camera->transform().position();
    EXPECT_GT(glm::dot(Vec3(crowdAt.x - camAt.x, 0.f, crowdAt.z - camAt.z), ahead), 5.f)
        << "the camera stands behind the crowd";
    EXPECT_GT(glm::dot(Flat(camera->transform().forward()), ahead), 0.99f) << "and looks down the road";

    // The tap: the run goes on from this view.
    TapToStart();
    engine.Step(1.f / 60.f);
    const float step = follower->speed / 60.f;
    EXPECT_LT(glm::distance(crowd->transform().position(), crowdAt), step * 2.f + 0.05f) << "no jump at the tap";
    EXPECT_LT(glm::distance(camera->transform().position(), camAt), step * 2.f + 0.05f) << "no camera jump";
    EXPECT_GT(glm::dot(Flat(camera->transform().forward()), ahead), 0.99f);
    s.engine.reset();
    LaunchOptions::Get().level = 0;
  }
}

}  // namespace
}  // namespace hc::app
