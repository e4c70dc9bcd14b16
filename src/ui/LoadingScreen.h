#pragma once
// The start-up screen. It is the first scene's only object and outlives the change of scene: it
// asks for the game scene, fills its progress bar to 90 % over kFillSeconds, and waits until the
// game scene is in and its object pools report that they are filled (the soldiers a run will need
// are made behind this screen, not at the first big gate). Then the bar jumps to full, and after
// kHoldSeconds the screen fades out over kFadeSeconds and removes itself. It takes every touch
// while it is up.

#include <string>

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class Scene;
class UICanvas;
class UIImage;

class LoadingScreen : public Component {
 public:
  static constexpr const char* kSceneName = "Loading";
  static constexpr float kFillSeconds = 2.f;
  static constexpr float kFillTarget = 0.9f;
  static constexpr float kHoldSeconds = 0.75f;
  static constexpr float kFadeSeconds = 0.5f;

  // ---- Authored.
  std::string SceneNameToLoad = "Game";
  Ref<UIImage> ProgressImage;
  Ref<UICanvas> canvasGroup;

  bool sceneOk = false;     // the timed bar fill has finished
  bool poolFilled = false;  // the game scene's pools reported full

  // A loading screen is up (the start screen waits for it to go).
  static bool IsShowing();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Routine Loading();
  bool SceneLoaded() const;
  Notification<>::Token poolToken_ = 0;
};

// Builds the loading screen into a scene (the "Loading" scene's recipe).
LoadingScreen& BuildLoadingScreen(Scene& scene);
// Registers the "Loading" scene.
void RegisterLoadingScene();

}  // namespace hc
