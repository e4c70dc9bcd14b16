/*
 * Checks the timed screens by running the engine to chosen moments and looking at what is drawn:
 * the loading screen over the game scene, the fade with its callbacks, and the sibling order of
 * tabs. The moments are cumulative, so changing one wait shifts every check after it in the same
 * test.
 */
#include <gtest/gtest.h>

#include "combat/PoolController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/FadeController.h"
#include "ui/LoadingScreen.h"
#include "ui/TabController.h"
#include "ui/UIFixture.h"

namespace hc::test {
namespace {

// The game scene gets a pool controller of its own here, because the loading screen waits to hear
// that the pools are filled. The destructor must remove the part under the same name.
struct LoadingSession : UISession {
  LoadingSession() {
    RegisterLoadingScene();
    AddGameScenePart("TestPools", [](Scene& scene) { scene.CreateObject("Pools")->AddComponent<PoolController>(); });
  }
  ~LoadingSession() { RemoveGameScenePart("TestPools"); }
  LoadingScreen* screen() { return engine.scene().FindObjectOfType<LoadingScreen>(); }
};

TEST(LoadingScreen, FillsForTwoSecondsOverTheGameSceneThenFadesAway) {
  LoadingSession s;
  ASSERT_TRUE(s.engine.scene().LoadSceneNow(LoadingScreen::kSceneName));
  s.engine.RunSeconds(1.0);
  LoadingScreen* screen = s.screen();
  ASSERT_TRUE(screen) << "it outlives the change of scene";
  EXPECT_EQ(s.engine.scene().activeSceneName(), "Game");
  EXPECT_TRUE(screen->poolFilled) << "the pools reported on the game scene's first frame";
  EXPECT_FALSE(screen->sceneOk) << "the bar still fills although the scene is in";
  EXPECT_NEAR(screen->ProgressImage->fillAmount, 0.45f, 0.02f);
  EXPECT_FALSE(s.OnScreen("TouchPanel")) << "the loading screen takes every touch";
  EXPECT_TRUE(LoadingScreen::IsShowing());

  s.engine.RunSeconds(1.1);
  ASSERT_TRUE(s.screen());
  EXPECT_FLOAT_EQ(s.screen()->ProgressImage->fillAmount, 1.f);
  s.engine.RunSeconds(LoadingScreen::kHoldSeconds + 0.25);
  ASSERT_TRUE(s.screen());
  EXPECT_LT(s.screen()->canvasGroup->alpha, 1.f);
  EXPECT_GT(s.screen()->canvasGroup->alpha, 0.f);
  s.engine.RunSeconds(0.4);
  EXPECT_FALSE(s.screen());
  EXPECT_FALSE(LoadingScreen::IsShowing());
  EXPECT_TRUE(s.OnScreen("TouchPanel"));
  EXPECT_EQ(s.ui().CurrentScreen(), "main");
}

TEST(FadeController, ClosesAndOpensWithItsCallbacksAndANewFadeReplacesTheOld) {
  UISession s;
  s.Start(1);
  Scene& scene = s.engine.scene();
  GameObject* root = scene.CreateObject("Fader");
  auto* fade = root->AddComponent<FadeController>();
  fade->iconIn = scene.CreateObject("In", &root->transform())->AddComponent<UIImage>();
  fade->iconOut = scene.CreateObject("Out", &root->transform())->AddComponent<UIImage>();
  fade->hintText = scene.CreateObject("Hint", &root->transform())->AddComponent<UIText>("Loading the base");
  int closed = 0, opened = 0;
  fade->FadeOut([&] { ++closed; }, 0.f);
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 12.f);
  s.engine.RunSeconds(0.5);
  // Adding 10 rather than 1 shows which callback ran: 10 means only the second, 1 only the first,
  // 11 both.
  fade->FadeOut([&] { closed += 10; }, 0.f);  // replaces the first: only its callback runs
  s.engine.RunSeconds(1.1);
  EXPECT_NEAR(root->transform().localScale().x, 1.f, 1e-3f);
  EXPECT_TRUE(fade->hintText->gameObject().activeSelf());
  // The first fade began 1.6 s ago and the second 1.1 s ago. The scale has arrived, but the
  // callback comes later, so zero is right for both.
  EXPECT_EQ(closed, 0);
  s.engine.RunSeconds(1.3);
  EXPECT_EQ(closed, 10);

  fade->FadeIn([&] { ++opened; }, 0.2f);
  EXPECT_FALSE(fade->hintText->gameObject().activeSelf());
  s.engine.RunSeconds(1.3);
  EXPECT_EQ(opened, 1);
  EXPECT_NEAR(root->transform().localScale().x, 15.f, 1e-3f);
  EXPECT_FALSE(fade->iconIn->gameObject().activeSelf());
  EXPECT_FALSE(fade->iconOut->gameObject().activeSelf());
  fade->FadeIn(nullptr, 0.f);  // an empty callback is fine
  // Runs beyond the 1.3 s in which the earlier fade called back, so the empty callback's turn has
  // passed too.
  s.engine.RunSeconds(1.5);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

TEST(TabController, TheChosenTabIsDrawnInFront) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* tabs = scene.CreateObject("Tabs");
  auto* controller = tabs->AddComponent<TabController>();
  controller->tabCount = 2;
  GameObject* a = scene.CreateObject("A", &tabs->transform());
  scene.CreateObject("B", &tabs->transform());
  scene.CreateObject("C", &tabs->transform());
  scene.CreateObject("Footer", &tabs->transform());
  controller->SetTabFront(a->transform());
  // With two tabs the chosen one moves to index 2, so A, B, C, Footer becomes B, C, A, Footer.
  // Later siblings are drawn over earlier ones, and the footer keeps the last place.
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2u);
  EXPECT_EQ(tabs->transform().children().back()->gameObject().name(), "Footer") << "what follows the tabs stays";
}

}  // namespace
}  // namespace hc::test
