#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UIJoystick.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIToggle.h"

namespace hc {
namespace {

// A 1280 x 720 screen with a canvas at scale 1: a full-screen drag surface under a 200 x 100
// button in the middle and a fixed joystick in the bottom-left corner.
class UiRouting : public ::testing::Test {
 protected:
  UiRouting() : router(engine.scene(), {1280.f, 720.f}) {
    canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<UICanvas>();
    surface = Widget<UIDragSurface>("Touch");
    surface->GetComponent<RectTransform>()->Stretch();
    button = Widget<UIButton>("Button");
    button->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    button->onClick.Subscribe([this] { ++clicks; });
    stick = Widget<UIJoystick>("Stick");
    stick->GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {400, 400});
    stick->mode = JoystickMode::Fixed;
    stick->radius = 100;
  }
  template <typename T>
  T* Widget(const char* name, GameObject* parent = nullptr) {
    GameObject* go = engine.scene().CreateObject(name, &(parent ? parent : canvas)->transform());
    go->AddComponent<RectTransform>();
    return go->AddComponent<T>();
  }
  void Tap(Vec2 p) {
    router.PointerDown(p);
    router.PointerUp(p);
  }

  Engine engine;
  UIEventRouter router;
  GameObject* canvas = nullptr;
  UIDragSurface* surface = nullptr;
  UIButton* button = nullptr;
  UIJoystick* stick = nullptr;
  int clicks = 0;
};

TEST_F(UiRouting, ButtonClicksOnlyWhenReleasedOverIt) {
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  // Pressed on the button, released beside it: no click, and the surface below saw nothing.
  int surfaceDowns = 0;
  surface->onPointerDown.Subscribe([&](const PointerEvent&) { ++surfaceDowns; });
  router.PointerDown({640, 360});
  EXPECT_TRUE(button->isPressed());
  router.PointerMove({900, 360});
  router.PointerUp({900, 360});
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(surfaceDowns, 0);
  // Not interactable: the button still takes the pointer but does not click.
  button->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(surfaceDowns, 0);
  // An inactive button is not there at all: the surface gets the tap.
  button->gameObject().SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(surfaceDowns, 1);
}

TEST_F(UiRouting, DragSurfaceReportsDeltasInPixels) {
  std::vector<std::string> log;
  Vec2 sum{0.f};
  surface->onPointerDown.Subscribe([&](const PointerEvent&) { log.push_back("down"); });
  surface->onBeginDrag.Subscribe([&](const PointerEvent&) { log.push_back("begin"); });
  surface->onDrag.Subscribe([&](const PointerEvent& e) {
    log.push_back("drag");
    sum += e.delta;
    EXPECT_EQ(e.screenSize, Vec2(1280, 720));
  });
  surface->onEndDrag.Subscribe([&](const PointerEvent&) { log.push_back("end"); });
  surface->onPointerUp.Subscribe([&](const PointerEvent&) { log.push_back("up"); });
  router.PointerDown({100, 600});
  router.PointerMove({154, 600});
  router.PointerMove({154, 600});  // no movement: no drag event
  router.PointerMove({140, 610});
  router.PointerUp({140, 610});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  EXPECT_EQ(sum, Vec2(40, 10));
  EXPECT_FALSE(surface->isDragging());

  // Below the threshold nothing drags, and the release is not a click on anything else.
  log.clear();
  surface->threshold = 10;
  router.PointerDown({100, 600});
  router.PointerMove({104, 600});
  router.PointerUp({104, 600});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiRouting, JoystickDirectionIsClampedAndResetsOnRelease) {
  int downs = 0, ups = 0;
  stick->onPointerDown.Subscribe([&] { ++downs; });
  stick->onPointerUp.Subscribe([&] { ++ups; });
  const Vec2 centre{200, 200};
  router.PointerDown(centre);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(stick->direction(), Vec2(0.f));
  router.PointerMove(centre + Vec2(50, 0));
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick->Vertical(), 0.f, 1e-5f);
  router.PointerMove(centre + Vec2(0, 300));  // far above: full deflection, y up
  EXPECT_NEAR(stick->Vertical(), 1.f, 1e-5f);
  EXPECT_NEAR(glm::length(stick->direction()), 1.f, 1e-5f);
  router.PointerMove(centre + Vec2(-300, -300));
  EXPECT_NEAR(glm::length(stick->direction()), 1.f, 1e-5f);
  EXPECT_LT(stick->Horizontal(), 0.f);
  router.PointerUp(centre + Vec2(-300, -300));
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(stick->direction(), Vec2(0.f));
  EXPECT_FALSE(stick->isHeld());

  // Snapping and a floating base that starts where the finger lands.
  stick->snapX = stick->snapY = true;
  stick->mode = JoystickMode::Floating;
  router.PointerDown({300, 100});
  router.PointerMove({330, 110});
  EXPECT_EQ(stick->direction(), Vec2(1, 0));  // 18 degrees off the x axis: y snaps to 0
  router.PointerMove({330, 130});
  EXPECT_EQ(stick->direction(), Vec2(1, 1));
  stick->Reset();
  EXPECT_EQ(stick->direction(), Vec2(0.f));
}

TEST_F(UiRouting, TopmostWidgetWinsAcrossCanvasesAndBlockingPanels) {
  // A second canvas drawn above the first, with a blocking panel over the button.
  GameObject* overlay = engine.scene().CreateObject("Overlay");
  overlay->AddComponent<UICanvas>()->sortOrder = 5;
  GameObject* panelGo = engine.scene().CreateObject("Panel", &overlay->transform());
  panelGo->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
  auto* panel = panelGo->AddComponent<UIPanel>(Color(0, 0, 0, 0.5f));
  EXPECT_EQ(router.HitTest({640, 360}), button) << "a panel that is not a raycast target lets the pointer through";
  panel->raycastTarget = true;
  EXPECT_EQ(router.HitTest({640, 360}), panel);
  Tap({640, 360});
  EXPECT_EQ(clicks, 0);
  // A button on the overlay canvas, drawn after the panel, is on top of it.
  GameObject* closeGo = engine.scene().CreateObject("Close", &panelGo->transform());
  closeGo->AddComponent<RectTransform>()->Place({1, 1}, {0, 0}, {40, 40});
  auto* close = closeGo->AddComponent<UIButton>();
  int closes = 0;
  close->onClick.Subscribe([&] { ++closes; });
  Tap({830, 500});  // in the panel's top right corner
  EXPECT_EQ(closes, 1);
  // The overlay canvas switched to non-interactive passes nothing on.
  overlay->GetComponent<UICanvas>()->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, LayoutScalesWithTheScreenAndTheObjectScale) {
  router.SetScreenSize({2560, 1440});
  EXPECT_EQ(router.HitTest({1280 + 190, 720}), button) << "200 design pixels are 400 screen pixels";
  EXPECT_EQ(router.HitTest({1280 + 210, 720}), surface);
  button->transform().SetLocalScale(Vec3(0.5f));  // a pop-in tween halfway
  EXPECT_EQ(router.HitTest({1280 + 90, 720}), button);
  EXPECT_EQ(router.HitTest({1280 + 110, 720}), surface);
  button->transform().SetLocalScale(Vec3(0.f));
  EXPECT_EQ(router.HitTest({1280, 720}), surface) << "a button shrunk to nothing cannot be hit";
}

TEST_F(UiRouting, WidgetDestroyedWhilePressedIsForgotten) {
  router.PointerDown({640, 360});
  engine.scene().DestroyImmediate(&button->gameObject());
  router.PointerMove({650, 360});
  EXPECT_TRUE(router.PointerUp({650, 360}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(router.IsPointerOverUI());
}

TEST_F(UiRouting, SliderAndToggle) {
  auto* slider = Widget<UISlider>("Slider");
  slider->GetComponent<RectTransform>()->Place({0.5f, 1.f}, {0, -50}, {400, 40});
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> values;
  slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
  router.PointerDown({540, 650});  // a quarter of the way along
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  router.PointerMove({2000, 650});  // dragged far beyond the end
  EXPECT_EQ(slider->value(), 10.f);
  router.PointerUp({2000, 650});
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value(), 3.f);
  EXPECT_EQ(values.size(), 3u);

  auto* toggle = Widget<UIToggle>("Toggle");
  toggle->GetComponent<RectTransform>()->Place({1, 1}, {-60, -60}, {80, 40});
  std::vector<bool> seen;
  toggle->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
  Tap({1200, 640});
  Tap({1200, 640});
  toggle->SetIsOn(false);  // unchanged: no notice
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Input, EdgesLastOneFrame) {
  Engine engine;
  Input& in = engine.input();
  in.PointerDown({10, 20});
  EXPECT_TRUE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_FALSE(in.GetMouseButtonDown(1));
  EXPECT_EQ(in.touchCount(), 1);
  in.SetKey(Key::W, true);
  EXPECT_TRUE(in.GetKeyDown(Key::W));
  engine.Step(1 / 60.f);
  EXPECT_FALSE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_FALSE(in.GetKeyDown(Key::W));
  EXPECT_TRUE(in.GetKey(Key::W));
  in.PointerMove({40, 20});
  EXPECT_EQ(in.pointerDelta(), Vec2(30, 0));
  in.PointerUp({40, 20});
  in.SetKey(Key::W, false);
  EXPECT_TRUE(in.pointerUp());
  EXPECT_TRUE(in.GetKeyUp(Key::W));
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.touchCount(), 0);
  engine.Step(1 / 60.f);
  EXPECT_FALSE(in.pointerUp());
  EXPECT_EQ(in.pointerDelta(), Vec2(0.f));
  // A key outside the table reads as not held instead of reading past it.
  EXPECT_FALSE(in.GetKey(static_cast<Key>(250)));
}

}  // namespace
}  // namespace hc
