/*
 * Stops game time and sound between OnAdOpened and OnAdClosed of ControllerAds. The subscriptions
 * last while the component is enabled, and disabling it also resumes the game.
 */
#include "services/ControllerPauseAds.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "services/ControllerAds.h"

namespace hc {

void ControllerPauseAds::Awake() { Instance = this; }

void ControllerPauseAds::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ControllerPauseAds::OnEnable() {
  openToken_ = ControllerAds::OnAdOpened.Subscribe([this] { Pause(); });
  closeToken_ = ControllerAds::OnAdClosed.Subscribe([this] { Resume(); });
}

void ControllerPauseAds::OnDisable() {
  ControllerAds::OnAdOpened.Unsubscribe(openToken_);
  ControllerAds::OnAdClosed.Unsubscribe(closeToken_);
  Resume();  // never leave the game frozen behind a card that is gone
}

void ControllerPauseAds::Pause() {
  // A second Pause would store the scale of 0 set by the first and lose the real one.
  if (paused_ || !Engine::Exists()) return;
  paused_ = true;
  Engine& engine = Engine::Get();
  scaleBefore_ = engine.time().timeScale();
  engine.time().SetTimeScale(0.f);
  engine.audio().SetPaused(true);
}

void ControllerPauseAds::Resume() {
  if (!paused_ || !Engine::Exists()) return;
  paused_ = false;
  Engine& engine = Engine::Get();
  // A scale of 0.5 comes back as 0.5, but a stored 0 becomes 1.
  engine.time().SetTimeScale(scaleBefore_ > 0.f ? scaleBefore_ : 1.f);
  engine.audio().SetPaused(false);
}

}  // namespace hc
