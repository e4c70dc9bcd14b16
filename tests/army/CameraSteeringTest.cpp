#include <gtest/gtest.h>

#include "ArmyFixture.h"
#include "army/AirSupportEvents.h"
#include "army/CameraMovement.h"
#include "army/CrowdRules.h"
#include "army/SwerveInputSystem.h"
#include "army/SwerveMovement.h"
#include "army/TouchPanel.h"
#include "platform/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace hc::test {
namespace {

// Needs no crowd: one object stands in as the followed target, and the first step puts the camera
// in place behind it.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = engine.scene().CreateObject("Target");
    cam = engine.scene().CreateObject("Camera")->AddComponent<CameraMovement>();
    cam->characterT = target;
    engine.Step(1 / 60.f);
  }
  Engine engine;
  GameObject* target = nullptr;
  CameraMovement* cam = nullptr;
};

bool Near(const Vec3& a, const Vec3& b, float tol = 1e-3f) { return glm::distance(a, b) <= tol; }

TEST_F(CameraTest, DefaultPlacementAndPitch) {
  // At rest the camera is 15 above and 12 behind a target at the origin that faces +Z.
  EXPECT_TRUE(Near(cam->transform().position(), Vec3(0, 15, -12)));
  EXPECT_NEAR(cam->transform().eulerAngles().x, 50.f, 1e-3f);
  EXPECT_NEAR(cam->transform().eulerAngles().y, 0.f, 1e-3f);
  // Only the backward offset follows the target's heading; up and right are the world's.
  target->transform().SetEulerAngles(Vec3(0, 90, 0));
  target->transform().SetPosition(Vec3(3, 0, 4));
  cam->rightDistance = 2.f;
  engine.Step(1 / 60.f);
  // Turned by 90 degrees the target faces +X, so 12 back is 3 - 12 and the 2 to the right is added
  // on the world's X: -7 in all. Z stays at the target's 4.
  EXPECT_TRUE(Near(cam->transform().position(), Vec3(3 - 12 + 2, 15, 4)));
  EXPECT_NEAR(cam->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(CameraTest, BendSwing) {
  cam->SetCornerFollow();
  // The swing out has ended within 1.6 s and is then held until 2 s.
  engine.RunSeconds(1.6);
  EXPECT_NEAR(cam->forwardDistance, 15.f, 1e-3f);
  EXPECT_NEAR(cam->upwardDistance, 18.f, 1e-3f);
  engine.RunSeconds(0.5);  // 2 s after the start the swing back begins
  EXPECT_LT(cam->forwardDistance, 15.f);
  // At 2.1 s the return is only 0.1 s old, so the distance has left 15 but is still above 13.
  EXPECT_GT(cam->forwardDistance, 13.f);
  engine.RunSeconds(1.6);
  EXPECT_NEAR(cam->forwardDistance, 12.f, 1e-3f);
  EXPECT_NEAR(cam->upwardDistance, 15.f, 1e-3f);
  // The handle stays set after the swing has finished, so IsSet does not tell whether it is still
  // running; IsRunning does.
  EXPECT_TRUE(cam->cornerFollow.IsSet());
}

TEST_F(CameraTest, AirStrikePullsBackForItsTimePlusThree) {
  // A strike of 5 s keeps the camera back until 8 s; the return then takes 1.5 s and is over at
  // 9.5 s.
  AirSupportEvents::AirSupportStarted().Raise(5.f);
  engine.RunSeconds(1.6);
  EXPECT_NEAR(cam->forwardDistance, 20.f, 1e-3f);
  EXPECT_NEAR(cam->upwardDistance, 20.f, 1e-3f);
  engine.RunSeconds(6.3);  // 7.9 s: still back
  EXPECT_NEAR(cam->forwardDistance, 20.f, 1e-3f);
  engine.RunSeconds(1.8);  // 9.7 s: the 1.5 s return started at 8 s has ended
  EXPECT_NEAR(cam->forwardDistance, 12.f, 1e-3f);
  EXPECT_NEAR(cam->upwardDistance, 15.f, 1e-3f);
}

TEST_F(CameraTest, AirStrikeStopsTheBendSwing) {
  cam->SetCornerFollow();
  engine.RunSeconds(2.2);  // the swing back has begun
  AirSupportEvents::AirSupportStarted().Raise(1.f);
  engine.RunSeconds(1.6);
  EXPECT_NEAR(cam->forwardDistance, 20.f, 1e-3f);
  // Both movements write the same two distances. If the swing back kept running it would pull them
  // from 20 towards 12 and 15.
  EXPECT_FALSE(cam->cornerFollow.IsRunning());
}

TEST_F(CameraTest, ShopGlideStopsAndResumesFollowing) {
  cam->shopTargetPos = Vec3(10, 5, 0);
  cam->SetShopPos(true);
  // Following is switched off at once, since it would otherwise fight the glide for the camera's
  // position.
  EXPECT_FALSE(cam->isFollow);
  engine.RunSeconds(0.4);
  EXPECT_TRUE(Near(cam->transform().position(), Vec3(10, 5, 0)));
  cam->SetShopPos(false);
  engine.RunSeconds(0.2);
  EXPECT_FALSE(cam->isFollow) << "following resumes only once the glide back ends";
  engine.RunSeconds(0.2);
  EXPECT_TRUE(cam->isFollow);
  EXPECT_TRUE(Near(cam->transform().position(), Vec3(0, 15, -12)));
}

TEST_F(CameraTest, FinishPullBack) {
  // Start and direction are taken before the call, because the camera moves away from them
  // afterwards.
  const Vec3 start = cam->transform().position();
  const Vec3 back = -cam->transform().forward() * 7.f;
  cam->SetFinishMove();
  engine.RunSeconds(2.1);
  EXPECT_FALSE(cam->isFollow);
  EXPECT_TRUE(Near(cam->transform().position(), start + back));
}

TEST_F(CameraTest, TuningValues) {
  // None of 5, -1 and 1.5 may change the height or write its preference while the test has set no
  // slider.
  cam->ChangeValue(5);
  cam->ChangeValue(-1);
  cam->ChangeValue(1.5f);
  EXPECT_EQ(cam->upwardDistance, 15.f);
  EXPECT_FALSE(engine.prefs().HasKey("upwardDistance"));
  GameObject* s = engine.scene().CreateObject("Slider");
  auto* slider = s->AddComponent<UISlider>();
  slider->maxValue = 40.f;
  slider->SetValue(22.f, false);
  auto* label = s->AddComponent<UIText>();
  cam->sliders[1] = slider;
  cam->sliderTexts[1] = label;
  // Slot 1 belongs to the upward distance: the slider's value goes to the camera, the label and
  // the saved preference together.
  cam->ChangeValue(1);
  EXPECT_EQ(cam->upwardDistance, 22.f);
  EXPECT_EQ(label->text, "22");
  EXPECT_EQ(engine.prefs().GetFloat("upwardDistance", 0.f), 22.f);
}

TEST(Steering, TouchPanelScale) {
  // Each axis is divided by its own screen size: 54 / 1080 = 0.05 and 36 / 1920 = 0.01875.
  const Vec2 r = TouchPanel::DragToRequest(Vec2(54, 36), Vec2(1080, 1920));
  EXPECT_NEAR(r.x, 0.05f, 1e-6f);
  EXPECT_NEAR(r.y, 36.f / 1920.f, 1e-6f);
  // A full-width drag in several events sums to 1.
  float sum = 0;
  for (float d : {100.f, 380.f, 600.f}) sum += TouchPanel::DragToRequest(Vec2(d, 0), Vec2(1080, 1920)).x;
  EXPECT_NEAR(sum, 1.f, 1e-6f);
  // A screen of size zero gives no request instead of a division by zero.
  EXPECT_EQ(TouchPanel::DragToRequest(Vec2(5, 5), Vec2(0, 0)), Vec2(0, 0));
}

TEST_F(ArmyTest, TouchPanelSteersTheCrowd) {
  remote.isScalingSystem = false;
  MakeCrowd(1);
  GameObject* panel = engine.scene().CreateObject("TouchPanel");
  auto* surface = panel->AddComponent<UIDragSurface>();
  panel->AddComponent<TouchPanel>();
  PointerEvent e;
  e.delta = Vec2(54, 0);
  e.screenSize = Vec2(1080, 1920);
  engine.Step(1 / 60.f);
  // The drag moves the crowd inside this call; no further step is needed before the position is
  // read.
  surface->OnDrag(e);
  // 0.05 x 1/60 s x 1500 = 1.25 units.
  EXPECT_NEAR(crowd->transform().localPosition().x, 1.25f, 1e-3f);
  surface->OnPointerUp(e);
  EXPECT_NEAR(crowd->transform().localPosition().x, 1.25f, 1e-3f);
}

// The same 160 px drag, held for half a second on a 1280 x 720 screen, one pointer move a frame as
// a window delivers them, moves the crowd as far at 30, 60, 144 and 333 frames a second: the drag's
// length steers, not the number of frames it is spread over.
TEST_F(ArmyTest, SameDragSameOffsetAtAnyFrameRate) {
  remote.isScalingSystem = false;
  MakeCrowd(1);
  GameObject* canvas = engine.scene().CreateObject("Canvas");
  canvas->AddComponent<UICanvas>();
  GameObject* panel = engine.scene().CreateObject("TouchPanel", &canvas->transform());
  panel->AddComponent<RectTransform>()->Stretch();
  panel->AddComponent<UIDragSurface>();
  panel->AddComponent<TouchPanel>();
  UIEventRouter router(engine.scene(), {1280.f, 720.f});
  const float expected = 160.f / 1280.f * CrowdRules::kSteerGainX * CrowdRules::kSteerFrameTime;
  for (const int fps : {30, 60, 144, 333}) {
    SCOPED_TRACE(fps);
    crowd->transform().SetLocalPosition(Vec3(0.f));
    const int frames = fps / 2;
    router.PointerDown({500.f, 300.f});
    engine.Step(1.f / fps);
    for (int f = 1; f <= frames; ++f) {
      router.PointerMove({500.f + 160.f * f / frames, 300.f});
      engine.Step(1.f / fps);
    }
    router.PointerUp({660.f, 300.f});
    engine.Step(1.f / fps);
    EXPECT_NEAR(crowd->transform().localPosition().x, expected, 1e-3f);
  }
  // A paused game does not steer.
  crowd->transform().SetLocalPosition(Vec3(0.f));
  engine.time().SetTimeScale(0.f);
  router.PointerDown({500.f, 300.f});
  router.PointerMove({660.f, 300.f});
  router.PointerUp({660.f, 300.f});
  EXPECT_EQ(crowd->transform().localPosition().x, 0.f);
}

TEST_F(ArmyTest, SwervePair) {
  remote.isScalingSystem = false;
  MakeCrowd(1);
  GameObject* go = engine.scene().CreateObject("Swerve");
  auto* input = go->AddComponent<SwerveInputSystem>();
  auto* move = go->AddComponent<SwerveMovement>();
  Input& in = engine.input();
  // Pressing only sets the reference point. The factor is the distance since the previous frame,
  // so moving from 100 to 130 gives 30 and holding still gives 0.
  in.PointerDown(Vec2(100, 50));
  engine.Step(1 / 60.f);
  EXPECT_EQ(input->MoveFactorX(), 0.f);
  in.PointerMove(Vec2(130, 50));
  engine.Step(1 / 60.f);
  EXPECT_EQ(input->MoveFactorX(), 30.f);
  engine.Step(1 / 60.f);
  EXPECT_EQ(input->MoveFactorX(), 0.f) << "a still pointer gives 0";
  const float x0 = crowd->transform().localPosition().x;
  EXPECT_EQ(x0, 0.f) << "steering is off until canMove";
  move->canMove = true;
  in.PointerMove(Vec2(160, 50));
  engine.Step(0.02f);  // the physics step reads the factor of the previous frame
  engine.Step(0.02f);
  EXPECT_GT(crowd->transform().localPosition().x, 0.f);
  in.PointerUp(Vec2(160, 50));
  engine.Step(1 / 60.f);
  EXPECT_EQ(input->MoveFactorX(), 0.f);
  move->StopPlayer();
  EXPECT_FALSE(move->canMove);
}

// The swerve pair sums the pointer's movement between physics steps: the same 160 px drag moves the
// crowd as far at 30, 60, 144 and 333 frames a second (taking only the last frame's movement lost
// the frames that ran no step and counted twice those that ran two). With the gain set to one
// screen width (1280 px) per physics step, it steers exactly as the touch panel does.
TEST_F(ArmyTest, SwerveDragSameOffsetAtAnyFrameRate) {
  remote.isScalingSystem = false;
  MakeCrowd(1);
  GameObject* go = engine.scene().CreateObject("Swerve");
  go->AddComponent<SwerveInputSystem>();
  auto* move = go->AddComponent<SwerveMovement>();
  move->swerveSpeed = 1.f / (engine.time().fixedDeltaTime() * 1280.f);
  move->canMove = true;
  Input& in = engine.input();
  const float expected = 160.f / 1280.f * CrowdRules::kSteerGainX * CrowdRules::kSteerFrameTime;
  for (const int fps : {30, 60, 144, 333}) {
    SCOPED_TRACE(fps);
    crowd->transform().SetLocalPosition(Vec3(0.f));
    const int frames = fps / 2;
    in.PointerDown({500.f, 300.f});
    engine.Step(1.f / fps);
    for (int f = 1; f <= frames; ++f) {
      in.PointerMove({500.f + 160.f * f / frames, 300.f});
      engine.Step(1.f / fps);
    }
    in.PointerUp({660.f, 300.f});
    engine.Step(1.f / fps);
    engine.Step(0.05f);  // the steps after the release take what the last frames moved
    EXPECT_NEAR(crowd->transform().localPosition().x, expected, 1e-3f);
  }
  // Movement while steering is off does not jump in when it comes on.
  crowd->transform().SetLocalPosition(Vec3(0.f));
  move->canMove = false;
  in.PointerDown({500.f, 300.f});
  engine.Step(1 / 60.f);
  in.PointerMove({660.f, 300.f});
  engine.Step(1 / 60.f);
  engine.Step(0.05f);
  move->canMove = true;
  engine.Step(0.05f);
  EXPECT_EQ(crowd->transform().localPosition().x, 0.f);
  in.PointerUp({660.f, 300.f});
}

}  // namespace
}  // namespace hc::test
