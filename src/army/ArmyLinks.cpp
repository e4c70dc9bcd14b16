#include "army/ArmyLinks.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"

namespace hc {
namespace {

ArmyLinks MakeDefaults() {
  ArmyLinks l;
  l.getCharacter = [](int skin) -> GameObject* {
    ArmyLinks& self = ArmyLinks::Get();
    while (!self.characterPool.empty()) {
      GameObject* go = self.characterPool.front().Get();
      self.characterPool.erase(self.characterPool.begin());
      if (go && !go->isDestroying()) return go;
    }
    if (self.characterTemplates.empty() || !Engine::Exists()) return nullptr;
    const size_t index = std::min(static_cast<size_t>(std::max(skin, 0)), self.characterTemplates.size() - 1);
    Scene& scene = Engine::Get().scene();
    GameObject* go = scene.Instantiate(self.characterTemplates[index]);
    if (!go && index != 0) go = scene.Instantiate(self.characterTemplates[0]);
    return go;
  };
  l.returnCharacter = [](GameObject& soldier, bool isBoss) {
    ArmyLinks& self = ArmyLinks::Get();
    (isBoss ? self.bossCharacterPool : self.characterPool).emplace_back(&soldier);
  };
  l.clearCharacterPool = [] { ArmyLinks::Get().characterPool.clear(); };
  l.getBullet = [](int) -> GameObject* { return nullptr; };
  l.comebackAxe = [](GameObject&, Transform&, CharacterController&) {};
  l.clearTrail = [](GameObject&) {};
  l.levelFail = [] { Log::Info("army: the last soldier is gone"); };
  l.changeSpawner = [] {};
  l.finishPlaces = [] { return std::vector<Transform*>{}; };
  l.setDeadCharacters = [](int) {};
  l.obstacleId = [](GameObject&, int&) { return false; };
  l.gameDifficulty = [] { return 1.f; };
  l.activeLevel = [] { return Engine::Exists() ? Engine::Get().prefs().GetInt("LevelCounter", 0) : 0; };
  l.activeLevelId = [] { return 0; };
  l.sendLevelFailed = [](int, int, bool) {};
  l.setFollowerMoving = [](bool) {};
  l.deactivateFollower = [] {};
  l.setFinishSettings = [] {};
  l.addCollectableEnemy = [](GameObject&) {};
  l.platformButtonEvent = [](GameObject&) -> Notification<>* { return nullptr; };
  l.closeAirSupportButton = [] {};
  l.activateTransitionImage = [] {};
  l.deactivateTransitionImage = [] {};
  l.activateIdleAreaUI = [] {};
  l.isMediumLowQuality = [] { return false; };
  l.haptic = [](ArmyHaptic h) {
    if (Engine::Exists()) Engine::Get().haptics().Pulse(h == ArmyHaptic::Light ? 0.3f : 0.6f, 0.05f);
  };
  l.remote = [] {
    ArmyRemote r;
    if (!Engine::Exists()) return r;
    const RemoteSettings& rs = Engine::Get().remoteSettings();
    // Read only when present: the scene's values above stay otherwise.
    if (rs.Has("Vertical_Movement")) r.verticalMovement = rs.GetBool("Vertical_Movement", false);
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

void ArmyLinks::Reset() { Storage() = MakeDefaults(); }

}  // namespace hc
