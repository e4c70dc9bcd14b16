/*
 * Fills the table of functions through which the army reaches the rest of the game, and keeps the
 * one shared copy of it. The table is built on the first `Get`, and `Reset` overwrites it with a
 * fresh set. Defaults that need a manager look up its current instance on each call, so managers
 * may come and go; without one they fall back to a plain value or do nothing.
 */
#include "army/ArmyLinks.h"

#include <algorithm>

#include "core/DeviceQualityManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/ManagerLocator.h"
#include "core/RemoteConfigManager.h"
#include "core/SessionHooks.h"
#include "level/GameLevelManager.h"
#include "level/ObstacleIdentifier.h"
#include "level/PathFollower.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"

namespace hc {
namespace {

// Must not call any of these lambdas itself: some use `ArmyLinks::Get()`, which would re-enter the
// initialisation of the static in `Storage`.
ArmyLinks MakeDefaults() {
  ArmyLinks l;
  l.getCharacter = [](int skin) -> GameObject* {
    ArmyLinks& self = ArmyLinks::Get();
    // Each pass removes the front entry, usable or not, so stale ones are dropped on the way: from
    // {gone, A, B} the caller gets A and {B} remains. `skin` is not compared here, which is why
    // the pool has to be cleared when the look changes.
    while (!self.characterPool.empty()) {
      GameObject* go = self.characterPool.front().Get();
      self.characterPool.erase(self.characterPool.begin());
      if (go && !go->isDestroying()) return go;
    }
    if (self.characterTemplates.empty() || !Engine::Exists()) return nullptr;
    // Negative looks become 0 before the cast, as they would otherwise wrap to a huge index. With
    // six templates, -1 gives 0 and 9 gives 5. The empty check above keeps `size() - 1` from
    // wrapping.
    const size_t index = std::min(static_cast<size_t>(std::max(skin, 0)), self.characterTemplates.size() - 1);
    Scene& scene = Engine::Get().scene();
    GameObject* go = scene.Instantiate(self.characterTemplates[index]);
    // A look that cannot be made falls back to the first template, unless that was the one just
    // tried.
    if (!go && index != 0) go = scene.Instantiate(self.characterTemplates[0]);
    return go;
  };
  // Bosses go to their own list, so `getCharacter` never hands one out as an ordinary soldier.
  l.returnCharacter = [](GameObject& soldier, bool isBoss) {
    ArmyLinks& self = ArmyLinks::Get();
    (isBoss ? self.bossCharacterPool : self.characterPool).emplace_back(&soldier);
  };
  l.clearCharacterPool = [] { ArmyLinks::Get().characterPool.clear(); };
  l.getBullet = [](int) -> GameObject* { return nullptr; };
  l.comebackAxe = [](GameObject&, Transform&, CharacterController&) {};
  l.clearTrail = [](GameObject&) {};
  l.levelFail = [] {
    if (LevelController* lc = LevelController::instance.Get()) {
      lc->LevelFail();
    } else {
      Log::Info("army: the last soldier is gone");
    }
  };
  l.changeSpawner = [] {
    if (LevelController* lc = LevelController::instance.Get()) lc->ChangeSpawner();
  };
  l.finishPlaces = [] {
    // Places that no longer exist are skipped, so positions may shift against `finishTs`: {A,
    // gone, C} yields {A, C}.
    std::vector<Transform*> out;
    if (LevelController* lc = LevelController::instance.Get())
      for (const Ref<GameObject>& p : lc->finishTs)
        if (GameObject* go = p.Get()) out.push_back(&go->transform());
    return out;
  };
  l.setDeadCharacters = [](int id) {
    if (LevelController* lc = LevelController::instance.Get()) lc->SetDeadCharacters(id);
  };
  // `id` is written only on success; on false the caller's value is unchanged.
  l.obstacleId = [](GameObject& hazard, int& id) {
    const ObstacleIdentifier* o = hazard.GetComponentInParent<ObstacleIdentifier>();
    if (!o) return false;
    id = o->obstacleID;
    return true;
  };
  l.gameDifficulty = [] {
    if (GameManager* gm = GameManager::Instance.Get()) return gm->SetGameDifficultyFromRemote();
    return 1.f;
  };
  l.levelNumber = [] { return GameManager::ShownLevel(); };
  l.activeLevelId = [] {
    if (GameLevelManager* lm = GameLevelManager::instance.Get()) return lm->GetActiveLevelID();
    return 0;
  };
  l.sendLevelFailed = [](int level, int levelId, bool finishReached) {
    if (ManagerLocator* loc = ManagerLocator::Instance.Get())
      if (EventManager* events = loc->eventManager.Get()) {
        events->SendLevelFailed(level, levelId, finishReached);
        // Leaves here so that the scene search below cannot report the same failure twice.
        return;
      }
    if (!Engine::Exists()) return;
    if (EventManager* events = Engine::Get().scene().FindObjectOfType<EventManager>())
      events->SendLevelFailed(level, levelId, finishReached);
  };
  l.setFollowerMoving = [](bool moving) {
    if (PathFollower* f = PathFollower::instance.Get()) f->isMove = moving;
  };
  // Empty bodies instead of unset functions: calling an empty `std::function` throws.
  l.setFinishSettings = [] {};
  l.addCollectableEnemy = [](GameObject&) {};
  l.addPlatformButton = [](GameObject&) {};
  l.platformButtonEvent = [](GameObject&) -> Notification<>* { return nullptr; };
  l.closeAirSupportButton = [] {};
  l.activateTransitionImage = [] {};
  l.deactivateTransitionImage = [] {};
  l.activateIdleAreaUI = [] {};
  l.isMediumLowQuality = [] { return DeviceQualityManager::IsMediumLowQuality; };
  l.haptic = [](ArmyHaptic h) {
    SessionSignals::OnVibrate.Raise(h == ArmyHaptic::Light ? VibrateTypes::Light : VibrateTypes::Medium);
  };
  l.remote = [] {
    ArmyRemote r;
    // A live manager supplies all seven values and the store is not consulted. Otherwise the store
    // overrides the struct's defaults key by key: if it holds only `boss_gate_conversion_rate` =
    // 20, the threshold is 20 and the fire rate increase stays 10.
    if (const RemoteConfigManager* rc = RemoteConfigManager::Instance.Get()) {
      r.verticalMovement = rc->verticalMovement;
      r.isScalingSystem = rc->isScalingSystem;
      r.isIdleLevelEndActive = rc->isIdleLevelEndActive;
      r.isMergeGateActive = rc->isMergeGateActive;
      r.mergeGateType = rc->mergeGateType;
      r.mergeGateThreshold = rc->mergeGateThreshold;
      r.fireRateIncreaseAmount = rc->fireRateIncreaseAmount;
      return r;
    }
    if (!Engine::Exists()) return r;
    const RemoteSettings& rs = Engine::Get().remoteSettings();
    // Read only when present: the scene's values above stay otherwise.
    if (rs.Has("Vertical_Movement")) r.verticalMovement = rs.GetBool("Vertical_Movement", false);
    // The `Has` test matters here because the default is true; the `false` fallback alone would
    // switch scaling off for a missing key.
    if (rs.Has("Characters_Scaling_System")) r.isScalingSystem = rs.GetBool("Characters_Scaling_System", false);
    if (rs.Has("idle_is_active")) r.isIdleLevelEndActive = rs.GetBool("idle_is_active", false);
    if (rs.Has("boss_gate_active")) r.isMergeGateActive = rs.GetBool("boss_gate_active", false);
    if (rs.Has("boss_gate_type")) r.mergeGateType = rs.GetInt("boss_gate_type", 0);
    if (rs.Has("boss_gate_conversion_rate")) r.mergeGateThreshold = rs.GetInt("boss_gate_conversion_rate", 0);
    if (rs.Has("FireRate_Upgrade_Percent")) r.fireRateIncreaseAmount = rs.GetInt("FireRate_Upgrade_Percent", 0);
    return r;
  };
  return l;
}

ArmyLinks& Storage() {
  static ArmyLinks links = MakeDefaults();
  return links;
}

}  // namespace

ArmyLinks& ArmyLinks::Get() { return Storage(); }

// Assigns in place, so references from `Get` stay valid, but installed links and both pools are
// lost and subsystems must install theirs again. Not to be called from inside a link, since that
// would replace the function being run.
void ArmyLinks::Reset() { Storage() = MakeDefaults(); }

}  // namespace hc
