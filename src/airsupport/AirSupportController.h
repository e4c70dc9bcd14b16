#pragma once
// Air support's state in a run: the level-derived strike (holding time, cool-down, missile radius,
// aircraft model and look, one or two aircraft), the cool-down timer and the strike itself.
// Reachable as ManagerLocator::airSupportController.
//
// The cool-down is kept as seconds left, counted down by the game's own frame time and stored
// under "AirSupportTimeLeft" whenever the controller goes away (scene change, exit) and when a
// strike starts. It never reads the wall clock, so setting the device's clock back or forward
// neither ends it early nor makes it longer; time with the game closed does not count. A stored
// value that cannot be right (negative, not a number, longer than the cool-down itself, such as a
// timer "years in the future") is logged and brought into [0, cool-down].
//
// Air support is never offered in the first level, nor when "airsupport_active" is off.

#include <array>
#include <vector>

#include "airsupport/AirSupportData.h"
#include "airsupport/AirSupportRemotes.h"
#include "airsupport/IAirSupportUpgrades.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class AirSupportButtonController;
class AirSupportItem;
class Transform;

// The values one air support level gives (with the remote tuning in `r`).
struct AirSupportLevelValues {
  int level = 1;
  float activeTime = 5.f;      // seconds
  float coolDownTime = 240.f;  // seconds
  int modelIndex = 0;          // 0-4
  float missileRadius = 0.5f;
  bool isUpgradedModel = false;
  bool isDoubleSupport = false;
};

class AirSupportController : public Component, public IAirSupportUpgrades {
 public:
  static inline Ref<AirSupportController> Instance;
  // The shortest cool-down any tuning can give, in seconds.
  static constexpr float kMinCoolDown = 10.f;

  // ---- Authored.
  AirSupportRemotes airSupportRemotes;
  AirSupportData airSupportElements;
  Ref<AirSupportButtonController> airSupportButtonController;
  Ref<GameObject> airVehicleLeftContainer, airVehicleRightContainer;
  int maxUpgradeLevel = 20;

  // ---- State.
  bool isTimerRunning = false;
  double timeRemaining = 0.0;
  float currentActiveTime = 5.f;
  float currentCoolDownTime = 240.f;
  int currentModelIndex = 0;
  float currentMissileRadius = 0.5f;
  float currentShootingFrequency = 1.f;
  bool isUpgradedModel = false;
  bool isDoubleSupport = false;
  int currentUpgradeLevel = 1;

  // Raised when a strike starts, with its holding time (the run camera pulls back).
  static Notification<float>& AirSupportStarted();

  // ---- Operations.
  void StartAirSupport();
  void AirSupportUpgraded(int upgradeLevel, bool isRewarded) override;
  void SetCurrentState(int upgradeLevel);
  void FinishTimer();
  void AirSupportEnded();
  // A strike can be fired now (on, past the first level, not cooling, not already flown this run).
  bool CanStrike() const;
  bool strikeFlown() const { return strikeFlown_; }
  std::vector<AirSupportItem*> Aircraft() const;

  // ---- IAirSupportUpgrades.
  const std::vector<int>& AirSupportUpgradePrices() const override { return airSupportRemotes.airSupportUpgradePrices; }
  bool AirSupportOffered() const override;

  // The values of a level (clamped to 1..maxLevel) under `remotes`.
  static AirSupportLevelValues ValuesFor(int level, const AirSupportRemotes& remotes, int maxLevel = 20);
  // Aircraft models reached at the stored air support level ("upgrade5_level"): 1 to 5. The
  // shop's air support tab shows this many as owned. Works without a game scene.
  static int AircraftReached();
  // Model index of a level: levels 1-4 fly model 0, 5-8 model 1, ... 17-20 model 4.
  static int ModelIndexForLevel(int level);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Offered() const;
  void RestoreTimer();
  void SaveTimer(bool flush);
  void CheckButton();
  void MakeContainers();
  AirSupportItem* SpawnAircraft(Transform* container, bool mirrored);

  bool started_ = false;
  bool storesTimer_ = false;  // not in the first level
  bool strikeFlown_ = false;
  uint64_t finishToken_ = 0;
  std::vector<Ref<AirSupportItem>> aircraft_;
};

}  // namespace hc
