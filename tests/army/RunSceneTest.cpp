#include <gtest/gtest.h>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "level/PathFollower.h"
#include "obstacles/ObstacleTemplates.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/PathCreator.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

// A straight road of 120 units with the crowd on its follower (10 units a second).
CharacterParent& CrowdOnStraightRoad(Scene& scene, PathFollower*& follower) {
  auto* road = scene.CreateObject("Road")->AddComponent<PathCreator>();
  BezierPath path({Vec3(0, 0, 0), Vec3(0, 0, 60), Vec3(0, 0, 120)});
  path.SetAutoControlLength(0.01f);
  road->SetBezierPath(std::move(path));
  follower = scene.CreateObject("Follower")->AddComponent<PathFollower>();
  follower->pathCreator = road;
  follower->speed = 10.f;
  ArmyLinks::Get().setFollowerMoving = [](bool moving) {
    if (PathFollower* f = PathFollower::instance.Get()) f->isMove = moving;
  };
  return BuildCrowd(scene, follower->transform());
}

// A crowd of five rides a straight road into an x2 gate: at the gate the head-count doubles, the
// gate sinks, and the second panel can no longer be taken.
TEST(RunScene, CrowdDoublesThroughAnX2Gate) {
  ArmyLinks::Reset();
  Engine engine;
  RegisterArmyTemplates();
  engine.prefs().SetInt("upgrade0_level", 5);
  Scene& scene = engine.scene();
  PathFollower* follower = nullptr;
  CharacterParent& crowd = CrowdOnStraightRoad(scene, follower);

  // The x2 panel stands across the road's middle, the +5 panel beside it.
  GameObject* gate = scene.Instantiate("LevelItem.ArithmeticGate", Vec3(2.5f, 0, 30), Quat(1, 0, 0, 0));
  ASSERT_NE(gate, nullptr);
  const float gateY = gate->transform().position().y;

  engine.Run(2);
  ASSERT_EQ(crowd.characterCount, 5);
  crowd.StartMovement();
  EXPECT_TRUE(follower->isMove);
  engine.RunSeconds(2.0);
  EXPECT_EQ(crowd.characterCount, 5) << "not at the gate yet";
  engine.RunSeconds(2.0);
  EXPECT_EQ(crowd.characterCount, 10);
  EXPECT_EQ(crowd.characterCount, static_cast<int>(crowd.charList.size()));
  EXPECT_EQ(CharacterParent::LastRun().headCount, 10);
  engine.RunSeconds(3.0);
  EXPECT_EQ(crowd.characterCount, 10);
  EXPECT_NEAR(gate->transform().position().y, gateY - 5.f, 1e-3f);
  ArmyLinks::Reset();
}

// A full merge gate stays shut until the crowd steps on its floor button, 6 units before it; then
// the door slides aside. Soldiers and the stickmen waiting to join wear the team's blue.
TEST(RunScene, CrowdOnTheFloorButtonOpensTheFullMergeGate) {
  ArmyLinks::Reset();
  Engine engine;
  RegisterArmyTemplates();
  RegisterObstacles();
  engine.prefs().SetInt("upgrade0_level", 3);
  Scene& scene = engine.scene();
  PathFollower* follower = nullptr;
  CharacterParent& crowd = CrowdOnStraightRoad(scene, follower);

  GameObject* gate = scene.Instantiate("LevelItem.FullMergeGate", Vec3(0, 0, 40), Quat(1, 0, 0, 0));
  ASSERT_NE(gate, nullptr);
  Transform* door = gate->transform().Find("GateDoor");
  ASSERT_NE(door, nullptr);
  Transform* button = gate->transform().Find("Button");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->gameObject().GetComponent<Collider>(), nullptr) << "the button needs a trigger to be stepped on";

  engine.Run(2);
  ASSERT_EQ(crowd.characterCount, 3);
  crowd.StartMovement();
  engine.RunSeconds(2.0);  // 20 units: still short of the button at 34
  EXPECT_NEAR(door->localPosition().x, 0.f, 1e-4f) << "opened before the crowd reached the button";
  engine.RunSeconds(1.0);  // past the button
  engine.RunSeconds(2.0);  // the door's slide takes 1 s
  EXPECT_NEAR(door->localPosition().x, -2.5f, 1e-3f) << "the crowd stepped on the button but the gate stayed shut";

  const MeshRenderer* body =
      crowd.charList.empty() ? nullptr : crowd.charList.front().Get()->GetComponent<MeshRenderer>();
  ASSERT_NE(body, nullptr);
  const Color c = body->color();
  EXPECT_GT(c.b, c.r + 0.3f) << "soldiers must read as the blue team";
  ArmyLinks::Reset();
}

// A crowd of 243 runs a road with a bend, steered hard against one side and then the other: every
// soldier stays on the road (its half-width is 5), on the straight and through the bend.
TEST(RunScene, ABigCrowdStaysOnTheRoadOnStraightsAndBends) {
  for (const float turn : {30.f, -30.f}) {  // a bend to the right, then one to the left
    SCOPED_TRACE(turn);
    ArmyLinks::Reset();
    Engine engine;
    RegisterArmyTemplates();
    engine.prefs().SetInt("upgrade0_level", 243);
    Scene& scene = engine.scene();
    auto* road = scene.CreateObject("Road")->AddComponent<PathCreator>();
    road->SetBezierPath(BezierPath({Vec3(0, 0, 0), Vec3(0, 0, 40), Vec3(turn, 0, 70), Vec3(turn, 0, 160)}));
    auto* follower = scene.CreateObject("Follower")->AddComponent<PathFollower>();
    follower->pathCreator = road;
    follower->speed = 8.f;
    ArmyLinks::Get().setFollowerMoving = [](bool moving) {
      if (PathFollower* f = PathFollower::instance.Get()) f->isMove = moving;
    };
    CharacterParent& crowd = BuildCrowd(scene, follower->transform());
    engine.Run(2);
    ASSERT_EQ(crowd.characterCount, 243);
    crowd.StartMovement();
    float worst = 0.f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
      // Hard left for four seconds, across to the right and hard right for four, then the middle.
      const float steer = frame < 240 ? -0.01f : (frame < 480 ? 0.01f : 0.f);
      crowd.SetHorizontalMovement(steer, 0.f);
      engine.Step(1 / 60.f);
      if (frame % 10 != 0 || frame < 60) continue;
      for (const auto& r : crowd.charList) {
        const Vec3 p = r.Get()->transform().position();
        const Vec3 onRoad = road->GetPointAtDistance(road->GetClosestDistanceAlongPath(p));
        worst = std::max(worst, glm::length(Vec2(p.x - onRoad.x, p.z - onRoad.z)));
      }
    }
    EXPECT_LE(worst, 5.f) << "a soldier stood off the road";
    ArmyLinks::Reset();
  }
}

}  // namespace
}  // namespace hc
