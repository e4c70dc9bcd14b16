/*
 * Builds the loading screen and runs it from start to finish in one routine. The routine requests
 * the target scene, fills the bar over a fixed time, waits for the scene and its object pools,
 * then fades out and destroys its own object. The pool signal arrives through a subscription made
 * in OnEnable, before Start begins the load, so it is not missed.
 */
#include "ui/LoadingScreen.h"

#include <cstdlib>

#include "combat/PoolController.h"
#include "core/GameScene.h"
#include "platform/Engine.h"
#include "platform/Listed.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/UICanvas.h"
#include "ui/UIBuild.h"

namespace hc {

bool LoadingScreen::IsShowing() {
  return Engine::Exists() && Engine::Get().scene().FindObjectOfType<LoadingScreen>() != nullptr;
}

// The object has to outlive the scene change it starts, or the routine would end with the old
// scene.
void LoadingScreen::Awake() { gameObject().DontDestroyOnLoad(); }

void LoadingScreen::OnEnable() {
  poolToken_ = PoolController::OnPoolFilled.Subscribe([this] { poolFilled = true; });
}

void LoadingScreen::OnDisable() { PoolController::OnPoolFilled.Unsubscribe(poolToken_); }

void LoadingScreen::Start() {
  sceneOk = false;
  StartRoutine(Loading());
}

// Both tests are needed: the name shows the right scene is active, and no pending load shows the
// change is finished.
bool LoadingScreen::SceneLoaded() const {
  const Scene& scene = gameObject().scene();
  return scene.activeSceneName() == SceneNameToLoad && !scene.loadPending();
}

Routine LoadingScreen::Loading() {
  Scene& scene = gameObject().scene();
  // On a wrong name the routine ends here with the screen still up, as nothing later removes it.
  if (!Scene::HasScene(SceneNameToLoad)) {
    Log::Error("Loading screen: no scene named \"" + SceneNameToLoad + "\"");
    co_return;
  }
  scene.LoadScene(SceneNameToLoad);
  // The bar fills over the same time however quickly the scene comes in.
  float elapsed = 0.f;
  while (elapsed < kFillSeconds) {
    // Grows evenly to kFillTarget, so halfway through kFillSeconds it shows half of that target.
    // The full bar is kept for when the scene is ready.
    if (UIImage* bar = ProgressImage.Get()) bar->SetFillAmount(kFillTarget * elapsed / kFillSeconds);
    co_await NextFrame();
    elapsed += Engine::Get().time().unscaledDeltaTime();
  }
  sceneOk = true;
  bool warned = false;
  // Checked again each frame with no time limit: a scene that has a pool controller keeps the
  // screen up until its pools report filled.
  while (!(SceneLoaded() && sceneOk && poolFilled)) {
    // A scene without object pools has nothing to wait for.
    if (SceneLoaded() && !PoolController::instance) {
      if (!warned) Log::Warning("Loading screen: \"" + SceneNameToLoad + "\" has no object pools to wait for");
      warned = true;
      poolFilled = true;
      break;
    }
    co_await NextFrame();
  }
  if (UIImage* bar = ProgressImage.Get()) bar->SetFillAmount(1.f);
  co_await WaitRealtime(kHoldSeconds);
  if (UICanvas* canvas = canvasGroup.Get()) {
    const float start = canvas->alpha;
    float t = 0.f;
    while (t < kFadeSeconds) {
      // Starts from the current alpha, so a canvas that is already partly transparent does not
      // jump.
      canvas->alpha = start + (0.f - start) * (t / kFadeSeconds);
      co_await NextFrame();
      t += Engine::Get().time().unscaledDeltaTime();
    }
    // The loop can stop just short of zero, so the end value is set outright.
    canvas->alpha = 0.f;
  }
  // Comes last because it removes the object that this routine runs on.
  scene.Destroy(&gameObject());
}

// Builds the screen back to front, then adds the component that drives it and links the bar and
// canvas to it.
LoadingScreen& BuildLoadingScreen(Scene& scene) {
  using namespace ui;
  GameObject* root = scene.CreateObject("LoadingScreen");
  auto* canvas = root->AddComponent<UICanvas>();
  // A high order, to draw over canvases with lower ones in the scene being loaded.
  canvas->sortOrder = 1000;
  canvas->fitInside = true;
  // The backdrop covers any screen shape, so it sits on a canvas that stretches by height.
  GameObject* back = Filled(scene, "Backdrop", *root, -2000.f);
  back->AddComponent<UIPanel>(Color::FromBytes(30, 44, 86))->raycastTarget = true;
  // Soft rings of light behind the title.
  for (int i = 0; i < 3; ++i) {
    // Heights of 900, 680 and 460, each 1.3 times as wide. The rings are nearly transparent, so
    // their overlap is brightest in the middle.
    const float d = 900.f - i * 220.f;
    GameObject* glow = Placed(scene, "Glow", *root, {0.5f, 0.5f}, {0.f, 90.f}, {d * 1.3f, d});
    auto* ring = glow->AddComponent<UIImage>(Color(0.42f, 0.56f, 0.95f, 0.1f));
    ring->shape = ImageShape::Circle;
  }
  GameObject* crowd = Placed(scene, "Crowd", *root, {0.5f, 0.5f}, {0.f, 150.f}, {520.f, 120.f});
  for (int i = 0; i < 7; ++i) {
    const float x = (i - 3) * 70.f;
    // The middle soldier is 120 and gold; the others shrink outwards through 84, 78 and 72.
    const float s = i == 3 ? 120.f : 90.f - std::abs(i - 3) * 6.f;
    Icon(scene, "Soldier", *crowd, {0.5f, 0.5f}, {x, i == 3 ? 10.f : -6.f}, s, "Soldier", i == 3 ? kGold : kWhite);
  }
  TextAt(scene, "Title", *root, {0.5f, 0.5f}, {0.f, 20.f}, {900.f, 110.f}, "HEADCOUNT", 104.f, kWhite);
  TextAt(scene, "Tagline", *root, {0.5f, 0.5f}, {0.f, -52.f}, {900.f, 40.f}, "Lead the crowd. Do the math.", kBody,
         kMuted, false);
  GameObject* bar = Placed(scene, "Bar", *root, {0.5f, 0.f}, {0.f, 150.f}, {560.f, 36.f});
  Panel(*bar, Color(0.f, 0.f, 0.f, 0.4f), 18.f, Color(1.f, 1.f, 1.f, 0.25f), 2.f);
  GameObject* fill = Filled(scene, "Fill", *bar, 5.f);
  auto* fillImage = fill->AddComponent<UIImage>(kGold);
  // The bar's radius of 18 less the inset of 5, so the two rounded outlines stay parallel.
  fillImage->cornerRadius = 13.f;
  fillImage->SetFillAmount(0.f);
  TextAt(scene, "Label", *root, {0.5f, 0.f}, {0.f, 102.f}, {560.f, 36.f}, "LOADING...", kBody, kMuted, false);
  auto* screen = root->AddComponent<LoadingScreen>();
  screen->ProgressImage = fillImage;
  screen->canvasGroup = canvas;
  return *screen;
}

// Makes the loading screen available as a scene by name; this has to run before that scene is
// asked for.
void RegisterLoadingScene() {
  Scene::RegisterScene(LoadingScreen::kSceneName, [](Scene& scene) { BuildLoadingScreen(scene); });
}

}  // namespace hc
