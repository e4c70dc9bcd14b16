/*
 * Checks two parts of the level-end panel: items that pop in one after another, and the choice
 * between money and tag icons. Panels are built inactive, given their references and then switched
 * on, because both components act on activation. The pop-in tests advance the engine in fixed
 * frames and measure unscaled time, so they also hold while game time stands still.
 */
#include <gtest/gtest.h>

#include <vector>

#include "finish/ControllerDynamicClaim.h"
#include "finish/SuccessPanelAnimations.h"
#include "platform/Engine.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"

namespace hc {
namespace {

// The scene owns the items; objects keeps raw pointers for the test, refs is what the component
// gets. After an item is destroyed its ScaleOf must not be called, since the raw pointer does not
// notice.
struct Panel {
  explicit Panel(Engine& engine, int items) {
    Scene& scene = engine.scene();
    root = scene.CreateObject("SuccessPanel");
    // Switched off before the component is added, so that activation comes after
    // transformsToAnimate has been filled.
    root->SetActive(false);
    for (int i = 0; i < items; ++i) {
      GameObject* item = scene.CreateObject("Item" + std::to_string(i), &root->transform());
      objects.push_back(item);
      refs.emplace_back(item);
    }
    pop = root->AddComponent<SuccessPanelAnimations>();
    pop->transformsToAnimate = refs;
  }
  float ScaleOf(size_t i) const { return objects[i]->transform().localScale().x; }
  GameObject* root = nullptr;
  std::vector<GameObject*> objects;
  std::vector<Ref<GameObject>> refs;
  SuccessPanelAnimations* pop = nullptr;
};

constexpr float kFrame = 1.f / 100.f;

// Runs frames until `seconds` of real time have passed.
void RunReal(Engine& engine, double seconds) {
  // The small allowance absorbs rounding in the summed frame times. Without it, 0.1 s could take
  // 11 frames of 0.01 s where 10 are meant.
  const double end = engine.time().unscaledTime() + seconds - 1e-6;
  while (engine.time().unscaledTime() < end) engine.Step(kFrame);
}

TEST(SuccessPanelAnimations, ItemsPopInOneAfterTheOtherOnRealTime) {
  for (float timeScale : {1.f, 0.f}) {
    Engine engine;
    engine.time().SetTimeScale(timeScale);  // a paused game still shows its panel
    Panel panel(engine, 3);
    panel.root->SetActive(true);
    engine.Step(kFrame);  // first frame: everything shrinks, item 0 starts
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(panel.ScaleOf(i), 0.2f) << "item " << i;
    EXPECT_TRUE(panel.pop->isAnimating());

    RunReal(engine, SuccessPanelAnimations::kStepWait - 0.02);
    EXPECT_GT(panel.ScaleOf(0), 0.f) << "item 0 grows at once";
    EXPECT_EQ(panel.ScaleOf(1), 0.f) << "item 1 waits one step";
    // Goes from 0.02 s before the first step to 0.02 s after it. Item 1 may have started by now,
    // but item 2 must still be at exactly zero.
    RunReal(engine, 0.04);
    EXPECT_EQ(panel.ScaleOf(2), 0.f) << "item 2 waits two steps";
    RunReal(engine, SuccessPanelAnimations::kStepWait);
    EXPECT_GT(panel.ScaleOf(1), 0.f);
    EXPECT_GT(panel.ScaleOf(2), 0.f);

    // The out-back ease overshoots before it settles.
    float peak = 0.f;
    for (int f = 0; f < 30; ++f) {
      engine.Step(kFrame);
      peak = std::max(peak, panel.ScaleOf(0));
    }
    EXPECT_GT(peak, 1.01f);
    // The last item ends 2 steps + 0.4 s after the first frame.
    RunReal(engine, SuccessPanelAnimations::kPopDuration);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(panel.ScaleOf(i), 1.f, 1e-4f) << "item " << i;
    EXPECT_FALSE(panel.pop->isAnimating());
  }
}

TEST(SuccessPanelAnimations, AnEmptyListEndsAtOnceAndMissingItemsAreSkipped) {
  Engine engine;
  Panel empty(engine, 0);
  empty.root->SetActive(true);
  engine.Step(kFrame);
  EXPECT_FALSE(empty.pop->isAnimating());

  Panel panel(engine, 3);
  // Destroyed before activation, so the component meets an empty reference at the head of its
  // list. Item 1 then takes the first slot and item 2 waits one step instead of two.
  engine.scene().DestroyImmediate(panel.objects[0]);
  panel.root->SetActive(true);
  engine.Step(kFrame);
  RunReal(engine, SuccessPanelAnimations::kStepWait - 0.03);
  EXPECT_GT(panel.ScaleOf(1), 0.f) << "a missing item costs no step";
  EXPECT_EQ(panel.ScaleOf(2), 0.f);
  RunReal(engine, 1.0);
  EXPECT_NEAR(panel.ScaleOf(1), 1.f, 1e-4f);
  EXPECT_NEAR(panel.ScaleOf(2), 1.f, 1e-4f);
}

TEST(ControllerDynamicClaim, TheIdleLevelEndShowsTagIconsElseMoneyIcons) {
  for (bool idle : {false, true}) {
    Engine engine;
    // The settings are loaded before the panel is switched on, because the icons are chosen at
    // that moment. An absent key counts as not idle and gives the money icons.
    engine.remoteSettings().LoadText(idle ? R"({"idle_is_active": true})" : "{}", "test settings");
    Scene& scene = engine.scene();
    GameObject* panel = scene.CreateObject("ClaimPanel");
    panel->SetActive(false);
    auto* claim = panel->AddComponent<ControllerDynamicClaim>();
    GameObject* icons[4];
    const char* names[4] = {"Money", "Tag", "MoneyRW", "TagRW"};
    for (int i = 0; i < 4; ++i) icons[i] = scene.CreateObject(names[i], &panel->transform());
    // One money icon and one tag icon start hidden, so in either case the component has to show
    // something hidden as well as hide something visible.
    icons[0]->SetActive(false);  // authored states do not matter
    icons[3]->SetActive(false);
    claim->moneyIcon = icons[0];
    claim->tagIcon = icons[1];
    claim->moneyRWIcon = icons[2];
    claim->tagRWIcon = icons[3];
    panel->SetActive(true);
    EXPECT_EQ(icons[0]->activeSelf(), !idle);
    EXPECT_EQ(icons[1]->activeSelf(), idle);
    EXPECT_EQ(icons[2]->activeSelf(), !idle);
    EXPECT_EQ(icons[3]->activeSelf(), idle);
  }
}

}  // namespace
}  // namespace hc
