#include "services/ControllerAds.h"

#include <utility>

#include "core/GameScene.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hc {

void ControllerAds::Awake() {
  Instance = this;
  initialized_ = true;
}

void ControllerAds::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool ControllerAds::IsRewardedVideoAvailable() {
  const ControllerAds* ads = Instance.Get();
  return testMode || (ads && ads->initialized_);
}

void ControllerAds::ShowAds(OrvoGames::AdvertisingTypes kind, AdsCallDelegate callback) {
  setAdsReward_ = std::move(callback);
  if (testMode) {
    Deliver(1);
    return;
  }
  if (kind != OrvoGames::AdvertisingTypes::RewardedAds || !IsRewardedVideoAvailable()) return;
  Deliver(1);
}

void ControllerAds::Deliver(int result) {
  AdsCallDelegate callback = std::move(setAdsReward_);
  setAdsReward_ = nullptr;
  if (callback) callback(result);
}

void RegisterServices() {
  AddGameScenePart("ControllerAds", [](Scene& scene) { scene.CreateObject("ControllerAds")->AddComponent<ControllerAds>(); });
}

}  // namespace hc
