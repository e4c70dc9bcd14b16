#include <gtest/gtest.h>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "level/PathFollower.h"
#include "platform/Engine.h"
#include "platform/PathCreator.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc {
namespace {

// A crowd of five rides a straight road into an x2 gate: at the gate the head-count doubles, the
// gate sinks, and the second panel can no longer be taken.
TEST(RunScene, CrowdDoublesThroughAnX2Gate) {
  ArmyLinks::Reset();
  Engine engine;
  RegisterArmyTemplates();
  engine.prefs().SetInt("upgrade0_level", 5);
  Scene& scene = engine.scene();

  auto* road = scene.CreateObject("Road")->AddComponent<PathCreator>();
  BezierPath path({Vec3(0, 0, 0), Vec3(0, 0, 60), Vec3(0, 0, 120)});
  path.SetAutoControlLength(0.01f);
  road->SetBezierPath(std::move(path));
  auto* follower = scene.CreateObject("Follower")->AddComponent<PathFollower>();
  follower->pathCreator = road;
  follower->speed = 10.f;
  ArmyLinks::Get().setFollowerMoving = [](bool moving) {
    if (PathFollower* f = PathFollower::instance.Get()) f->isMove = moving;
  };
  CharacterParent& crowd = BuildCrowd(scene, follower->transform());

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

}  // namespace
}  // namespace hc
