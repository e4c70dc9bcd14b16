#pragma once
// The rewarded advertisement request: every place where the player watches an advertisement for a
// reward (upgrades, the level-end claim, the shop, colours, air support, the idle stands) calls
//
//   ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [](int result) { ... });
//
// and grants its reward only when `result` is 1 (watched to the end); 0 means skipped or failed.
// The pending callback is one slot: a second request before the first result replaces the first.
// When no advertisement is available (IsRewardedVideoAvailable() is false, or no game scene runs)
// the request is dropped and no callback comes; the asking screen keeps its state.

#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"
#include "services/OrvoGames.h"

namespace hc {

// 1 = reward earned, 0 = not.
using AdsCallDelegate = std::function<void(int)>;

class ControllerAds : public Component {
 public:
  using AdsCallDelegate = ::hc::AdsCallDelegate;

  // The single instance of the running game scene (null when none runs).
  static inline Ref<ControllerAds> Instance;
  // Development setting: every request succeeds at once without an advertisement.
  static inline bool testMode = false;

  // The rewarded request (always with RewardedAds).
  static void ShowAds(OrvoGames::AdvertisingTypes kind, AdsCallDelegate callback);
  static bool IsRewardedVideoAvailable();

  bool initialized() const { return initialized_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Hands the result to the pending callback (once).
  static void Deliver(int result);
  static inline AdsCallDelegate setAdsReward_;
  bool initialized_ = false;
};

// Adds the service glue to every game scene.
void RegisterServices();

}  // namespace hc
