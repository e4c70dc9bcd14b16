/*
 * Runs a rewarded advertisement request as a timed card in the scene. ShowAds puts the callback in
 * a static slot and, if an advertisement is available, Open shows the card and starts the
 * countdown that Update runs down. The buttons or autoClose lead to Finish, which hides the card,
 * raises OnAdClosed and hands the result to the callback through Deliver. OnAdOpened and
 * OnAdClosed must stay paired, because ControllerPauseAds stops and restarts the game on them.
 */
#include "services/ControllerAds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LaunchOptions.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RemoteSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAnalytics.h"

namespace hc {
namespace {

// A remote switch read as a bool; a value of another kind is logged once and the default kept.
bool RemoteBool(const char* key, bool fallback) {
  const RemoteSettings& remote = Engine::Get().remoteSettings();
  if (!remote.Has(key)) return fallback;
  // A real bool reads the same with either default; a value that cannot be read as one gives back
  // each default, so the two differ.
  const bool a = remote.GetBool(key, true), b = remote.GetBool(key, false);
  if (a != b) {
    static bool warned = false;
    if (!warned) Log::Warning(std::string("remote setting \"") + key + "\" is not true or false; using the default");
    warned = true;
    return fallback;
  }
  return a;
}

float RemoteSeconds(const char* key, float fallback) {
  const RemoteSettings& remote = Engine::Get().remoteSettings();
  if (!remote.Has(key)) return fallback;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float v = remote.GetFloat(key, nan);
  // NaN fails both range comparisons, so it needs its own test. A value out of range is replaced,
  // not clamped: with a fallback of 5, 45 gives 5 and not 30.
  if (std::isnan(v) || v < 1.f || v > 30.f) {
    static bool warned = false;
    if (!warned)
      Log::Warning(std::string("remote setting \"") + key + "\" is not a number of seconds from 1 to 30; using " +
                   std::to_string(static_cast<int>(fallback)));
    warned = true;
    return fallback;
  }
  return v;
}

int SessionLevel() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->activeLevel + 1 : 1;
}

}  // namespace

void ControllerAds::Awake() {
  Instance = this;
  // The local stand-in is ready at once; a real network would report ready later.
  initialized_ = true;
  adSeconds_ = RemoteSeconds("rewarded_ad_seconds", 5.f);
  if (GameObject* c = card.Get()) c->SetActive(false);
}

void ControllerAds::Start() {
  // --open-panel advertisement: the card on the first frame, for a look at it (nothing is granted).
  std::string& panel = LaunchOptions::Get().openPanel;
  if (panel != "advertisement") return;
  // The launch options outlive the scene, so the request is cleared to keep the next Start from
  // opening the card again.
  panel.clear();
  ShowAds(OrvoGames::AdvertisingTypes::RewardedAds,
          [](int result) { Log::Info("advertisement card closed with result " + std::to_string(result)); });
}

void ControllerAds::OnEnable() {
  if (UIButton* b = skipButton.Get()) skipToken_ = b->onClick.Subscribe([this] { Skip(); });
  if (UIButton* b = closeButton.Get()) closeToken_ = b->onClick.Subscribe([this] { Close(); });
}

void ControllerAds::OnDisable() {
  if (UIButton* b = skipButton.Get()) b->onClick.Unsubscribe(skipToken_);
  if (UIButton* b = closeButton.Get()) b->onClick.Unsubscribe(closeToken_);
}

void ControllerAds::OnDestroy() {
  // The scene goes while the card is up: the game must not stay paused. The asking screen goes with
  // the scene, so its callback is dropped rather than called into it.
  if (showing_) {
    showing_ = false;
    setAdsReward_ = nullptr;
    // Still raised although the callback is dropped, since this is what lets ControllerPauseAds
    // resume.
    OnAdClosed.Raise();
  }
  // Another instance may have taken the slot already, and it must not be cleared then.
  if (Instance == this) Instance = nullptr;
}

bool ControllerAds::IsRewardedVideoAvailable() {
  if (testMode) return true;
  const ControllerAds* ads = Instance.Get();
  if (!ads || !ads->initialized_ || ads->showing_ || !Engine::Exists()) return false;
  return RemoteBool("rewarded_ads_available", true);
}

void ControllerAds::ShowAds(OrvoGames::AdvertisingTypes kind, AdsCallDelegate callback) {
  // Stored before the availability test, so a request made while the card is up takes over that
  // card's result.
  setAdsReward_ = std::move(callback);
  if (testMode) {
    Deliver(1);
    return;
  }
  if (kind != OrvoGames::AdvertisingTypes::RewardedAds) return;
  if (!IsRewardedVideoAvailable()) {
    Log::Info("rewarded advertisement: none available; nothing shown");
    return;
  }
  // Instance cannot be null here: outside testMode the availability test has just checked it.
  Instance->Open();
}

void ControllerAds::Open() {
  showing_ = true;
  secondsLeft_ = adSeconds_;
  if (GameObject* c = card.Get()) c->SetActive(true);
  Refresh();
  OnAdOpened.Raise();
  ControllerAnalytics::ReportImpression("Rewarded");
}

void ControllerAds::Update() {
  if (!showing_) return;
  // The pause sets the time scale to 0, so scaled time would never finish the countdown.
  secondsLeft_ = std::max(0.f, secondsLeft_ - Engine::Get().time().unscaledDeltaTime());
  Refresh();
  if (secondsLeft_ <= 0.f && autoClose) Close();
}

void ControllerAds::Refresh() {
  const bool done = secondsLeft_ <= 0.f;
  if (UIText* t = countdownText.Get())
    t->SetText(done ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_))));
  // With 2 of 5 seconds left and a width of 600, the bar is 600 * (1 - 0.4) = 360 wide.
  if (RectTransform* fill = progressFill.Get())
    fill->size.x = progressWidth * (adSeconds_ > 0 ? 1.f - secondsLeft_ / adSeconds_ : 1.f);
  // Skip and close are shown in turn, and SetActive is called only when the state has to change.
  if (UIButton* b = skipButton.Get(); b && b->gameObject().activeSelf() == done) b->gameObject().SetActive(!done);
  if (UIButton* b = closeButton.Get(); b && b->gameObject().activeSelf() != done) b->gameObject().SetActive(done);
}

void ControllerAds::Skip() {
  if (showing_) Finish(0);
}

void ControllerAds::Close() {
  if (showing_) Finish(secondsLeft_ <= 0.f ? 1 : 0);
}

void ControllerAds::Finish(int result) {
  // Cleared first, so a listener calling Skip or Close does not finish twice and the callback may
  // ask for another advertisement. OnAdClosed comes before Deliver, so the game is already running
  // again when the reward is granted.
  showing_ = false;
  if (GameObject* c = card.Get(); c && c->activeSelf()) c->SetActive(false);
  OnAdClosed.Raise();
  if (result == 1) EventManager::Log("Watched_Rewarded", SessionLevel(), {{"Count", 1}});
  Deliver(result);
}

void ControllerAds::Deliver(int result) {
  AdsCallDelegate callback = std::move(setAdsReward_);
  // A moved-from std::function has an unspecified value, so the slot is emptied explicitly. Doing
  // this before the call keeps a new request made inside the callback.
  setAdsReward_ = nullptr;
  if (callback) callback(result);
}

}  // namespace hc
