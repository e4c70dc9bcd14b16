/*
 * Keeps the enemies' table of replaceable function links in one static object and fills it with
 * working defaults. Callers reach it through Get(), so a link replaced there takes effect for the
 * next call, and Reset() overwrites the whole table, counter included. Install() works the other
 * way round: it writes into the army's and the bullets' own tables, which Reset() leaves as they
 * are.
 */
#include "enemies/EnemyLinks.h"

#include "army/ArmyLinks.h"
#include "combat/CombatLinks.h"
#include "core/DeviceQualityManager.h"
#include "core/RemoteConfigManager.h"
#include "core/SessionHooks.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "obstacles/PoolSystem.h"

namespace hc {
namespace {

EnemyLinks MakeDefaults() {
  EnemyLinks l;
  l.dropIntoPit = [](GameObject& other) {
    PoolSystem* pit = other.GetComponentInParent<PoolSystem>();
    if (!pit) return true;  // a bare "PoolSystem" volume is always open
    if (!pit->isOpened) return false;
    pit->DropEnemy();
    return true;
  };
  // Goes through Get() when called, because the `l` built here is a local that is gone by then;
  // the count lives in the stored table.
  l.countDeadEnemy = [] { ++EnemyLinks::Get().deathEnemyCounter; };
  l.isMediumLowQuality = [] { return DeviceQualityManager::IsMediumLowQuality; };
  l.isLowQuality = [] { return DeviceQualityManager::IsLowQuality; };
  l.lightHaptic = [] { SessionSignals::OnVibrate.Raise(VibrateTypes::Light); };
  l.mediumHaptic = [] { SessionSignals::OnVibrate.Raise(VibrateTypes::Medium); };
  l.enemyColor = [] { return EnemyLinks::DefaultEnemyColor(); };
  l.optimizedStickmanActive = [] {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance.Get();
    return rc ? rc->optimizedStickmanActive : false;
  };
  // With no RemoteConfigManager this switch reads as on, while the optimised figures above read as
  // off.
  l.truckEnemyNavMeshRadiusOn = [] {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance.Get();
    return rc ? rc->truckEnemyNavMeshRadiusOn : true;
  };
  return l;
}

EnemyLinks& Storage() {
  static EnemyLinks links = MakeDefaults();
  return links;
}

}  // namespace

EnemyLinks& EnemyLinks::Get() { return Storage(); }

void EnemyLinks::Reset() { Storage() = MakeDefaults(); }

void EnemyLinks::Install() {
  ArmyLinks& army = ArmyLinks::Get();
  // The spawner is looked up at each call, not captured, so the link follows whichever spawner is
  // current and does nothing when there is none.
  army.setFinishSettings = [] {
    if (EnemySpawner* s = EnemySpawner::instance.Get()) s->SetFinishSettings();
  };
  army.addCollectableEnemy = [](GameObject& enemy) {
    if (EnemySpawner* s = EnemySpawner::instance.Get()) s->AddCollectableEnemy(&enemy);
  };
  CombatLinks::Get().enemyState = [](GameObject& go) {
    const Enemy* e = go.GetComponent<Enemy>();
    return !e ? TargetState::NotEnemy : (e->isDie ? TargetState::Dead : TargetState::Alive);
  };
}

}  // namespace hc
