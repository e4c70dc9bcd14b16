/*
 * Keeps the air support cool-down and launches the strike, with its strength set by the upgrade
 * level. Awake reads the remote tuning, then Start turns the stored level into current values,
 * restores the timer and sets up the button. Update counts the timer down and makes the button
 * live at the end. StartAirSupport marks the strike as flown, restarts the cool-down and spawns
 * one or two aircraft into containers beside the crowd. The time left is kept in the preferences
 * between runs, so Start must have run before OnDisable or OnDestroy may save it.
 */
#include "airsupport/AirSupportController.h"

#include <algorithm>
#include <cmath>

#include "airsupport/AirSupportButtonController.h"
#include "airsupport/AirSupportItem.h"
#include "army/AirSupportEvents.h"
#include "army/ArmyLinks.h"
#include "army/CharacterParent.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ManagerLocator.h"
#include "core/PrefConstants.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "services/OrvoGamesManager.h"

namespace hc {
namespace {

int ActiveLevel() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->activeLevel : 0;
}

// An index past the end takes the last entry, so a list of three values serves every later index
// with its third. An empty list gives the fallback.
float Entry(const std::vector<float>& list, size_t index, float fallback) {
  if (list.empty()) return fallback;
  return list[std::min(index, list.size() - 1)];
}

}  // namespace

Notification<float>& AirSupportController::AirSupportStarted() { return AirSupportEvents::AirSupportStarted(); }

// Four levels share one model: levels 1 to 4 give 0 and, with two or more models, level 5 gives
// ceil(1.25) - 1 = 1. The upper clamp keeps the index below kModelCount.
int AirSupportController::ModelIndexForLevel(int level) {
  const int l = std::clamp(level, 1, 4 * AirSupportData::kModelCount);
  return static_cast<int>(std::ceil(static_cast<float>(l) * 0.25f)) - 1;
}

int AirSupportController::AircraftReached() {
  const int level = Engine::Exists() ? Engine::Get().prefs().GetInt(PrefConstants::UpgradeLevel(5), 1) : 1;
  return ModelIndexForLevel(level) + 1;
}

// The changes to holding time and cool-down start over every four levels, while the missile radius
// follows the level itself. Level 7, where maxLevel allows it, has cycle 2, takes the seventh
// radius (or the last of a shorter list) and flies as an upgraded pair, since 7 % 4 is 3. Level 9
// is back at cycle 0 with a single, plain aircraft.
AirSupportLevelValues AirSupportController::ValuesFor(int level, const AirSupportRemotes& r, int maxLevel) {
  AirSupportLevelValues v;
  const int L = std::clamp(level, 1, std::max(1, maxLevel));
  v.level = L;
  const size_t cycle = static_cast<size_t>((L - 1) % 4);
  v.activeTime = r.airSupportActiveTime + Entry(r.activeTimeIncreasePerUpgrade, cycle, 0.f);
  // The tuning is in minutes and coolDownTime in seconds: 5 less a reduction of 1 gives 240 s.
  v.coolDownTime = (r.airSupportCooldown - Entry(r.cooldownReducePerUpgrade, cycle, 0.f)) * 60.f;
  // Tuning that takes the whole cool-down away still leaves a short wait between strikes.
  if (!std::isfinite(v.coolDownTime) || v.coolDownTime < kMinCoolDown) v.coolDownTime = kMinCoolDown;
  if (!std::isfinite(v.activeTime) || v.activeTime <= 0.f) v.activeTime = 5.f;
  v.modelIndex = ModelIndexForLevel(L);
  v.missileRadius = Entry(r.airSupportImpactAreas, static_cast<size_t>(L - 1), 0.5f);
  if (!std::isfinite(v.missileRadius) || v.missileRadius <= 0.f) v.missileRadius = 0.5f;
  v.isUpgradedModel = L % 4 != 1;
  v.isDoubleSupport = L % 4 == 3 || L % 4 == 0;
  return v;
}

void AirSupportController::Awake() {
  Instance = this;
  if (Engine::Exists()) airSupportRemotes.Read(Engine::Get().remoteSettings());
  if (ManagerLocator* locator = ManagerLocator::Instance.Get()) locator->airSupportController = this;
}

void AirSupportController::OnDestroy() {
  // The program's end clears the scene without disabling it first.
  if (started_ && storesTimer_ && Engine::Exists()) SaveTimer(true);
  // Another controller may have taken Instance since; only the current holder clears it.
  if (Instance.Get() == this) Instance.Reset();
}

bool AirSupportController::Offered() const { return airSupportRemotes.isAirSupportActive && ActiveLevel() > 0; }
bool AirSupportController::AirSupportOffered() const { return Offered(); }

bool AirSupportController::CanStrike() const { return Offered() && !isTimerRunning && !strikeFlown_; }

void AirSupportController::OnEnable() {
  finishToken_ = CharacterParent::OnFinishReached().Subscribe([this] {
    if (!airSupportRemotes.isAirSupportLevelEndActive) return;
    // Once taken off the crowd's frame at the finish, the containers and the aircraft in them stop
    // following it.
    for (GameObject* c : {airVehicleLeftContainer.Get(), airVehicleRightContainer.Get()})
      if (c) c->transform().SetParent(nullptr, true);
  });
}

void AirSupportController::OnDisable() {
  CharacterParent::OnFinishReached().Unsubscribe(finishToken_);
  // Before Start the timer has not been loaded, and saving it then would overwrite the stored
  // cool-down.
  if (started_ && storesTimer_) SaveTimer(true);
}

void AirSupportController::Start() {
  started_ = true;
  // Fixed here, so later saves go by the level this object started with even if activeLevel has
  // moved on.
  storesTimer_ = ActiveLevel() > 0;
  // The crowd hides the button when it reaches the finish.
  ArmyLinks::Get().closeAirSupportButton = [] {
    // Looks the controller up on each call and captures nothing, so a call after the controller is
    // gone does nothing.
    if (AirSupportController* c = Instance.Get())
      if (AirSupportButtonController* b = c->airSupportButtonController.Get()) b->CloseButton();
  };
  if (!airSupportButtonController)
    airSupportButtonController = gameObject().scene().FindObjectOfType<AirSupportButtonController>(true);
  if (Offered()) {
    const int stored = Engine::Get().prefs().GetInt(PrefConstants::UpgradeLevel(5), 1);
    // Must come before RestoreTimer, which caps the stored time at currentCoolDownTime.
    SetCurrentState(stored);
    RestoreTimer();
  }
  MakeContainers();
  CheckButton();
}

void AirSupportController::MakeContainers() {
  if (airVehicleLeftContainer && airVehicleRightContainer) return;
  const CharacterParent* crowd = CharacterParent::instance.Get();
  Transform* frame = crowd ? crowd->transform().parent() : nullptr;
  Scene& scene = gameObject().scene();
  // Above the crowd and a little ahead of it, one on each side of the road.
  GameObject* left = scene.CreateObject("AirVehicleLeftContainer", frame);
  left->transform().SetLocalPosition(Vec3(-4.2f, 6.5f, 1.5f));
  GameObject* right = scene.CreateObject("AirVehicleRightContainer", frame);
  right->transform().SetLocalPosition(Vec3(4.2f, 6.5f, 1.5f));
  airVehicleLeftContainer = left;
  airVehicleRightContainer = right;
}

// With a 300 s cool-down running and 100 s left, an upgrade to 240 s leaves 40 s; with 30 s left
// it leaves 0, and Update ends the timer on a following frame. The old currentCoolDownTime is
// needed for that difference, so it is replaced only afterwards.
void AirSupportController::SetCurrentState(int upgradeLevel) {
  const AirSupportLevelValues v = ValuesFor(upgradeLevel, airSupportRemotes, maxUpgradeLevel);
  currentUpgradeLevel = v.level;
  currentActiveTime = v.activeTime;
  // A shorter cool-down takes the difference off one that is running.
  if (timeRemaining > 0.0 && v.coolDownTime < currentCoolDownTime)
    timeRemaining = std::max(0.0, timeRemaining - (currentCoolDownTime - v.coolDownTime));
  currentCoolDownTime = v.coolDownTime;
  currentModelIndex = v.modelIndex;
  currentMissileRadius = v.missileRadius;
  currentShootingFrequency = airSupportRemotes.airSupportShootingFrequency;
  isUpgradedModel = v.isUpgradedModel;
  isDoubleSupport = v.isDoubleSupport;
}

void AirSupportController::AirSupportUpgraded(int upgradeLevel, bool isRewarded) {
  const int level = ActiveLevel() + 1;
  if (ManagerLocator* locator = ManagerLocator::Instance.Get())
    if (EventManager* events = locator->eventManager.Get()) {
      if (isRewarded)
        events->SendAirSupportRWUpgradedEvent(level, upgradeLevel);
      else
        events->SendAirSupportUpgradedEvent(level, upgradeLevel);
    }
  SetCurrentState(upgradeLevel);
}

// The store holds seconds left, not a clock time, so the cool-down picks up where it stopped and
// does not run down between sessions. The value is brought into the range 0 to
// currentCoolDownTime: with a 240 s cool-down a stored 900 becomes 240 and a stored -3 becomes 0.
void AirSupportController::RestoreTimer() {
  Preferences& prefs = Engine::Get().prefs();
  if (!prefs.HasKey(PrefConstants::AirSupportTimeLeft)) {
    timeRemaining = 0.0;
    prefs.SetFloat(PrefConstants::AirSupportTimeLeft, 0.f);
    isTimerRunning = false;
    return;
  }
  const float stored = prefs.GetFloat(PrefConstants::AirSupportTimeLeft, 0.f);
  double left = stored;
  // Tested first because a NaN fails both comparisons below and would end up as ready.
  if (!std::isfinite(stored)) {
    Log::Warning("Air support: stored \"AirSupportTimeLeft\" is not a number; the cool-down starts over");
    left = currentCoolDownTime;
  } else if (stored < 0.f) {
    Log::Warning("Air support: stored \"AirSupportTimeLeft\" is negative (" + std::to_string(stored) +
                 "); air support is ready");
    left = 0.0;
  } else if (stored > currentCoolDownTime) {
    Log::Warning("Air support: stored \"AirSupportTimeLeft\" (" + std::to_string(stored) +
                 " s) is longer than the cool-down; kept at " + std::to_string(currentCoolDownTime) + " s");
    left = currentCoolDownTime;
  }
  if (left > 0.0) {
    timeRemaining = left;
    isTimerRunning = true;
    if (AirSupportButtonController* b = airSupportButtonController.Get()) b->SetButtonClosed();
  } else {
    timeRemaining = 0.0;
    isTimerRunning = false;
  }
}

void AirSupportController::SaveTimer(bool flush) {
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetFloat(PrefConstants::AirSupportTimeLeft, static_cast<float>(std::max(0.0, timeRemaining)));
  if (flush) prefs.Save();
}

void AirSupportController::CheckButton() {
  AirSupportButtonController* b = airSupportButtonController.Get();
  if (!b) return;
  if (Offered() && !strikeFlown_) {
    b->OpenButton();
    if (isTimerRunning)
      b->SetButtonClosed();
    else
      b->SetButtonLive();
  } else {
    b->CloseButton();
  }
}

void AirSupportController::Update() {
  if (!isTimerRunning || !airSupportRemotes.isAirSupportActive) return;
  const double before = timeRemaining;
  // Reaching exactly 0 does not end the timer; it has to fall below, which the next frame with a
  // positive step brings about. FinishTimer relies on this when it sets 0.
  if (timeRemaining >= 0.0) timeRemaining -= Engine::Get().time().deltaTime();
  if (timeRemaining < 0.0) {
    timeRemaining = 0.0;
    isTimerRunning = false;
    // This changes only the face: a button object hidden by CloseButton stays hidden, and after a
    // strike CanStrike stays false.
    if (AirSupportButtonController* b = airSupportButtonController.Get()) b->SetButtonLive();
    SaveTimer(false);
    return;
  }
  // Written every few seconds as well, so a run cut short (a crash, a killed process) loses little.
  if (std::floor(before / 5.0) != std::floor(timeRemaining / 5.0)) SaveTimer(false);
}

void AirSupportController::FinishTimer() { timeRemaining = 0.0; }

void AirSupportController::AirSupportEnded() {
  if (AirSupportButtonController* b = airSupportButtonController.Get()) b->OpenButton();
}

// The running cool-down is not tested here, because a rewarded strike starts in the middle of one;
// for a free strike the caller has to ask CanStrike first.
void AirSupportController::StartAirSupport() {
  if (!Offered() || strikeFlown_) return;
  strikeFlown_ = true;
  isTimerRunning = true;
  timeRemaining = currentCoolDownTime;
  // Saved before anything flies, so leaving the game during the strike does not win back a ready
  // one.
  SaveTimer(true);
  if (AirSupportButtonController* b = airSupportButtonController.Get()) {
    b->SetButtonClosed();
    b->CloseButton();
  }
  // Listeners get the holding time before the aircraft are spawned, so they cannot expect to find
  // them in Aircraft() yet.
  AirSupportStarted().Raise(currentActiveTime);
  MakeContainers();
  Transform* left = airVehicleLeftContainer ? &airVehicleLeftContainer->transform() : nullptr;
  Transform* right = airVehicleRightContainer ? &airVehicleRightContainer->transform() : nullptr;
  SpawnAircraft(left, false);
  if (isDoubleSupport) SpawnAircraft(right, true);
}

AirSupportItem* AirSupportController::SpawnAircraft(Transform* container, bool mirrored) {
  const size_t model = static_cast<size_t>(std::clamp(currentModelIndex, 0, AirSupportData::kModelCount - 1));
  const std::string& name = airSupportElements.modelPrefabs[model];
  // A missing template costs only that aircraft: the strike already counts as flown and the
  // cool-down is running.
  if (!Templates::Has(name)) {
    Log::Warning("Air support: no aircraft template \"" + name + "\"");
    return nullptr;
  }
  GameObject* go = gameObject().scene().Instantiate(name, container);
  AirSupportItem* item = go ? go->GetComponent<AirSupportItem>() : nullptr;
  if (!item) return nullptr;
  AirSupport record;
  record.activeTime = currentActiveTime;
  record.particleObject = airSupportElements.fireParticles[model];
  record.airVehicleContainer = container;
  record.isDoubleSupport = isDoubleSupport;
  item->Initialize(record, isUpgradedModel, mirrored);
  // Kept as a Ref because an aircraft is destroyed after its flight; Aircraft() leaves out the
  // entries that have become null.
  aircraft_.push_back(item);
  return item;
}

std::vector<AirSupportItem*> AirSupportController::Aircraft() const {
  std::vector<AirSupportItem*> out;
  for (const Ref<AirSupportItem>& r : aircraft_)
    if (AirSupportItem* a = r.Get()) out.push_back(a);
  return out;
}

}  // namespace hc
