#pragma once
// The rewarded advertisement request: every place where the player watches an advertisement for a
// reward (upgrades, the level-end claim, the shop, colours, air support, the idle stands) calls
//
//   ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [](int result) { ... });
//
// and grants its reward only when `result` is 1 (watched to the end); 0 means closed early.
// The pending callback is one slot: a second request before the first result replaces the first.
// When no advertisement is available (IsRewardedVideoAvailable() is false, or no game scene runs)
// the request is dropped and no callback comes; the asking screen keeps its state.
//
// There is no advertisement network on this platform. The stand-in is a full-screen card in the
// game's own interface: "Advertisement", a countdown, and, once it has run out, a close button
// that earns the reward; a "Skip" button closes it early for nothing. The game is paused while the
// card covers it (ControllerPauseAds). Without a window (headless runs, tests) nobody presses close,
// so the card closes itself with the reward when its time has run (counted in the frames' real
// time, which a headless run steps at a fixed rate).
//
// Remote settings: "rewarded_ads_available" (bool, default true; false = no advertisement to show,
// the no-fill path) and "rewarded_ad_seconds" (number, default 5, kept within 1-30).

#include <functional>

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "services/OrvoGames.h"

namespace hc {

class Scene;
class UIButton;
class UIText;
class RectTransform;

// 1 = reward earned, 0 = not.
using AdsCallDelegate = std::function<void(int)>;

class ControllerAds : public Component {
 public:
  using AdsCallDelegate = ::hc::AdsCallDelegate;

  // The single instance of the running game scene (null when none runs).
  static inline Ref<ControllerAds> Instance;
  // Development setting: every request succeeds at once without an advertisement.
  static inline bool testMode = false;
  // An advertisement opened and closed (ControllerPauseAds pauses the game in between).
  static inline Notification<> OnAdOpened;
  static inline Notification<> OnAdClosed;

  // The rewarded request (always with RewardedAds).
  static void ShowAds(OrvoGames::AdvertisingTypes kind, AdsCallDelegate callback);
  static bool IsRewardedVideoAvailable();

  // ---- The stand-in card (built with the scene).
  Ref<GameObject> card;
  Ref<UIText> countdownText;
  Ref<RectTransform> progressFill;
  float progressWidth = 600.f;
  Ref<UIButton> skipButton;
  Ref<UIButton> closeButton;
  // Closes the card itself when its time has run (headless); the window waits for the player.
  bool autoClose = true;

  bool initialized() const { return initialized_; }
  bool isShowing() const { return showing_; }
  float secondsLeft() const { return secondsLeft_; }
  float adSeconds() const { return adSeconds_; }
  // The player's buttons: Skip closes early (0), Close after the countdown earns the reward (1).
  void Skip();
  void Close();

  // Above every other screen, the loading screen included: the card covers the whole game.
  static constexpr int kCanvasSortOrder = 5000;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Open();
  void Finish(int result);
  void Refresh();
  // Hands the result to the pending callback (once).
  static void Deliver(int result);
  static inline AdsCallDelegate setAdsReward_;
  bool initialized_ = false;
  bool showing_ = false;
  float adSeconds_ = 5.f;
  float secondsLeft_ = 0.f;
  Notification<>::Token skipToken_ = 0, closeToken_ = 0;
};

// Adds the service glue to every game scene: device quality, sound, haptics and the level hook,
// the advertisement card and its pause, analytics and push start-up, the rating prompt.
void RegisterServices();
// Builds those objects into `scene` (what RegisterServices adds to the game scene; tests).
void BuildServicesScene(Scene& scene);

}  // namespace hc
