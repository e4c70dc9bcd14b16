/*
 * Turns session notices into haptic pulses and level analytics, and prepares the recording build.
 * While the component is enabled, a vibration notice goes to VibrationType, which takes a pulse
 * from PatternOf, shuts the canVibrate_ gate and starts ReopenGate to open it again. A game-state
 * notice goes to GameStateEvent, which passes starts and completions to the EventManager. The
 * green screen pair works on the scene's RenderSettings and its "Buildings" object, and remembers
 * the horizon colour between opening and closing.
 */
#include "services/OrvoGamesManager.h"

#include "core/DeviceQualityManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSummary.h"
#include "core/ManagerLocator.h"
#include "core/PrefConstants.h"
#include "core/SettingSwitches.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/RenderSettings.h"

namespace hc {

// There is no default case: a value outside the enumeration falls out of the switch, and `pulse`
// keeps what the caller put in it.
bool OrvoGamesManager::PatternOf(OrvoGames::VibrateTypes type, Pulse& pulse) {
  using V = OrvoGames::VibrateTypes;
  switch (type) {
    case V::Light:
      pulse = {0.25f, 0.03f};
      return true;
    case V::Medium:
      pulse = {0.5f, 0.05f};
      return true;
    case V::Heavy:
      pulse = {0.9f, 0.08f};
      return true;
    case V::Rigid:
      pulse = {0.75f, 0.03f};
      return true;
    case V::Soft:
      pulse = {0.35f, 0.08f};
      return true;
    case V::Fail:
      pulse = {0.8f, 0.3f};
      return true;
    case V::Success:
      pulse = {0.6f, 0.2f};
      return true;
  }
  return false;
}

void OrvoGamesManager::Awake() {
  instance = this;
  if (isCreativeBuild) ApplyCreativeStart();
}

void OrvoGamesManager::ApplyCreativeStart() {
  Preferences& prefs = Engine::Get().prefs();
  // Written on every call, ahead of the once-only check, so the money is back at 90000 at each
  // start even after spending; the items below are granted a single time.
  prefs.SetInt(PrefConstants::GoldCounter, 90000);
  if (prefs.GetInt("isCreativeLoaded", 0) != 1) {
    prefs.SetInt("isCreativeLoaded", 1);
    // Both bounds are inclusive: keys WeaponItem_0 to WeaponItem_12 make 13 weapons, and the next
    // loop makes 6 characters.
    for (int i = 0; i <= 12; ++i) prefs.SetString("WeaponItem_" + std::to_string(i), "Obtained");
    for (int i = 0; i <= 5; ++i) prefs.SetString("CharacterItem_" + std::to_string(i), "Obtained");
  }
  prefs.Save();
}

void OrvoGamesManager::SetFog(const unsigned char (&rgba)[4]) {
  // The scene's horizon haze stands for the fog; the look's own colour comes back on close.
  RenderSettings* look = gameObject().scene().FindObjectOfType<RenderSettings>(true);
  if (!look) return;
  look->look.horizonColor = Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void OrvoGamesManager::GreenScreenOpen() {
  // The colour is remembered on the first opening alone. A second call while open would otherwise
  // store the green itself, and closing could not bring the old horizon back.
  if (!greenScreen_)
    if (const RenderSettings* look = gameObject().scene().FindObjectOfType<RenderSettings>(true))
      horizonBefore_ = look->look.horizonColor;
  greenScreen_ = true;
  SetFog(kGreenScreen);
  if (GameObject* b = gameObject().scene().Find("Buildings")) b->transform().SetLocalScale(Vec3(0.f));
}

void OrvoGamesManager::GreenScreenClose() {
  // Without an earlier opening horizonBefore_ still holds its initial white, which must not reach
  // the scene.
  if (!greenScreen_) return;
  greenScreen_ = false;
  if (RenderSettings* look = gameObject().scene().FindObjectOfType<RenderSettings>(true))
    look->look.horizonColor = horizonBefore_;
  if (GameObject* b = gameObject().scene().Find("Buildings")) b->transform().SetLocalScale(Vec3(1.f));
}

void OrvoGamesManager::ResetDefault() {
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetFloat("upwardDistance", 15.f);
  prefs.SetFloat("forwardDistance", 12.f);
  prefs.SetFloat("rightDistance", 0.f);
  prefs.SetFloat("rotationXValue", 50.f);
  prefs.SetFloat("rotationYValue", 0.f);
  prefs.Save();
  gameObject().scene().LoadScene(kGameSceneName);
}

void OrvoGamesManager::OnDestroy() {
  // A newer manager may already have taken `instance`; it must not be cleared by the old one's
  // end.
  if (instance == this) instance = nullptr;
}

void OrvoGamesManager::OnEnable() {
  // This handler captures `this`, so it has to be removed in OnDisable; the one below calls a
  // static method and captures nothing.
  vibrateToken_ = SessionSignals::OnVibrate.Subscribe([this](VibrateTypes t) { VibrationType(t); });
  stateToken_ = SessionSignals::OnGameStateEvent.Subscribe([](EventTypes t, int level) { GameStateEvent(t, level); });
}

void OrvoGamesManager::OnDisable() {
  SessionSignals::OnVibrate.Unsubscribe(vibrateToken_);
  SessionSignals::OnGameStateEvent.Unsubscribe(stateToken_);
}

void OrvoGamesManager::VibrationType(OrvoGames::VibrateTypes type) {
  // The gate is not consumed by a request that plays nothing.
  if (!canVibrate_ || !SettingSwitches::IsOn(PrefConstants::Vibration)) return;
  if (DeviceQualityManager::IsLowQuality || DeviceQualityManager::IsMediumLowQuality) return;
  Pulse pulse{};
  if (!PatternOf(type, pulse)) return;
  // Shut before the pulse plays. With requests at 0, 0.02 and 0.2 s, the first plays, the second
  // meets a shut gate and is dropped rather than queued, and the third plays once ReopenGate has
  // run.
  canVibrate_ = false;
  StartRoutine(ReopenGate());
  ++pulsesPlayed_;
  Engine::Get().haptics().Pulse(pulse.strength, pulse.seconds);
}

Routine OrvoGamesManager::ReopenGate() {
  co_await Wait(kVibrateGap);
  SetVibrate();
}

// The level passed with the notice is ignored. The number sent comes from activeLevel, which
// counts from zero: activeLevel 0 is reported as level 1. States other than Start and Complete
// send nothing.
void OrvoGamesManager::GameStateEvent(OrvoGames::EventTypes type, int) {
  const GameManager* gm = GameManager::Instance.Get();
  const ManagerLocator* locator = ManagerLocator::Instance.Get();
  EventManager* events = locator ? locator->eventManager.Get() : nullptr;
  if (!gm || !events) return;
  const int levelId = CurrentLevelSummary().levelId;
  if (type == OrvoGames::EventTypes::Start) events->SendLevelStarted(gm->activeLevel + 1, levelId);
  if (type == OrvoGames::EventTypes::Complete) events->SendLevelCompleted(gm->activeLevel + 1, levelId);
}

}  // namespace hc
