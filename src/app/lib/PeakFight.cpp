#include "app/lib/PeakFight.h"

#include <algorithm>

#include "app/lib/GameRegistry.h"
#include "army/CharacterParent.h"
#include "combat/PoolController.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGroupSpawner.h"
#include "enemies/EnemySpawner.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc::app {

void WritePeakPlayer(Preferences& p, int level, int soldiers) {
  GameManager::WriteFirstRunPreferences(p);
  p.SetInt(PrefConstants::LevelCounter, std::max(0, level - 1));  // the session reads the level counter
  // The army's starting head-count: all of it from the start-soldier upgrade, none raised in the
  // idle base (which would come on top when its level end is active).
  p.SetInt(PrefConstants::UpgradeLevel(0), soldiers);
  p.SetInt(PrefConstants::StickmanStartCount, 1);
}

PeakCensus CountPeak() {
  PeakCensus c;
  if (const CharacterParent* crowd = CharacterParent::instance.Get()) c.soldiers = crowd->characterCount;
  if (PoolController* pool = PoolController::instance.Get()) {
    c.bullets = pool->bulletBasesMade() - static_cast<int>(pool->bulletPool.size());
    for (const auto& [kind, list] : pool->zombiePool)
      for (const Ref<GameObject>& r : list)
        if (GameObject* go = r.Get(); go && go->activeInHierarchy())
          if (const Enemy* e = go->GetComponent<Enemy>(); e && !e->isDie) ++c.enemies;
  }
  return c;
}

void PeakFight::BeforeStep(Engine& engine) {
  switch (phase_) {
    case Phase::WaitingForStart:
      // The level is built on the scene's first frame; the start screen comes with it.
      if (!GameWaitsForStart()) return;
      phase_ = Phase::Settling;
      settleEnd_ = engine.time().time() + kPeakSettleSeconds;
      [[fallthrough]];
    case Phase::Settling:
      // The player looks at the start screen for a moment while the crowd settles (the soldiers
      // start on one spot and spread out), then taps.
      if (engine.time().time() + 1e-9 < settleEnd_) return;
      TapToStart();
      phase_ = Phase::Tapped;
      return;
    case Phase::Tapped:
      Start(engine);
      [[fallthrough]];
    case Phase::Fighting:
      HoldHeadCount();
      ++frame_;
      return;
  }
}

void PeakFight::Start(Engine& engine) {
  phase_ = Phase::Fighting;
  // Whatever the run start did, every soldier runs and fires and the spawners release (the peak
  // fight is about load, not about how the run got there).
  if (CharacterParent* crowd = CharacterParent::instance.Get()) {
    if (!crowd->isMoving) crowd->StartMovement();
    for (const Ref<CharacterController>& r : crowd->charList)
      if (CharacterController* c = r.Get(); c && !c->isMoving) c->StartSystem(crowd->activeGunIndex, false);
  }
  for (EnemySpawner* s : engine.scene().FindObjectsOfType<EnemySpawner>())
    if (s == EnemySpawner::instance.Get() && !s->isMove) s->StartSpawn();
  for (EnemyGroupSpawner* g : engine.scene().FindObjectsOfType<EnemyGroupSpawner>())
    if (!g->isTriggered) g->StartSpawn();
}

void PeakFight::HoldHeadCount() {
  if (CharacterParent* crowd = CharacterParent::instance.Get())
    if (crowd->characterCount > soldiers_ || (frame_ % 60 == 59 && crowd->characterCount < soldiers_))
      crowd->CharacterSpawner(soldiers_ - crowd->characterCount, false);
}

}  // namespace hc::app
