#include "app/lib/PeakFight.h"

#include <algorithm>

#include "app/lib/GameRegistry.h"
#include "army/CharacterParent.h"
#include "combat/PoolController.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/PrefConstants.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGroupSpawner.h"
#include "enemies/EnemyRules.h"
#include "enemies/EnemySpawner.h"
#include "level/GameLevelManager.h"
#include "level/LevelData.h"
#include "level/LevelItemTable.h"
#include "level/PathFollower.h"
#include "platform/Engine.h"
#include "platform/PathCreator.h"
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
  if (PoolController* pool = PoolController::instance.Get())
    c.bullets = pool->bulletBasesMade() - static_cast<int>(pool->bulletPool.size());
  // The active spawner lists every living enemy the level counts: its stream, the group packs and
  // those handed over from the spawners before it.
  if (const EnemySpawner* spawner = EnemySpawner::instance.Get())
    for (const Ref<GameObject>& r : spawner->enemyList)
      if (const GameObject* go = r.Get(); go && go->activeInHierarchy())
        if (const Enemy* e = go->GetComponent<Enemy>(); e && !e->isDie) ++c.enemies;
  return c;
}

int AddPeakPacks(Scene& scene) {
  const PathFollower* follower = PathFollower::instance.Get();
  const PathCreator* road = follower ? follower->pathCreator.Get() : nullptr;
  const LevelItemKind* kind = FindLevelItemKind(LevelItemIds::kEnemyGroupSpawner);
  if (!road || !kind) return -1;
  GroupEnemySpawnerData pack = EnemyRules::DefaultGroupSpawnerData();
  if (const LevelController* lc = LevelController::instance.Get())
    for (const Ref<GameObject>& r : lc->enemySpawners)
      if (const GameObject* go = r.Get())
        if (const EnemySpawner* s = go->GetComponent<EnemySpawner>()) {
          pack.enemySpeed = s->enemySpeed;
          pack.bigEnemyPercent = s->bigEnemyPercent;
          pack.bossPercent = s->bossPercent;
          pack.enemyLifeCount = s->enemyLifeCount;
          break;
        }
  pack.maxEnemyCount = kPeakPackSize;
  Transform* parent = nullptr;
  if (const GameLevelManager* lm = GameLevelManager::instance.Get())
    if (GameObject* level = lm->levelParent.Get()) parent = &level->transform();
  int placed = 0;
  for (int i = 0; i < kPeakPacks; ++i) {
    const float d = follower->distanceTravelled + kPeakFirstPackAhead + kPeakPackSpacing * static_cast<float>(i);
    if (d > road->length() - 10.f) break;  // not in the finish area
    const Vec3 at = road->GetPointAtDistance(d, EndOfPathInstruction::Stop);
    const Vec3 back = -road->GetDirectionAtDistance(d, EndOfPathInstruction::Stop);
    GameObject* go = scene.Instantiate(kind->recipe, at, LookRotation(Vec3(back.x, 0.f, back.z)), parent);
    EnemyGroupSpawner* g = go ? go->GetComponent<EnemyGroupSpawner>() : nullptr;
    if (!g) continue;
    g->WriteData(pack);
    go->SetActive(true);
    ++placed;
  }
  return placed;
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
      // start on one spot and spread out), then taps. The packs go up once the level is built.
      if (packs_ < 0) packs_ = AddPeakPacks(engine.scene());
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
  // Group packs form on their own when they are built and wake as the army comes near (starting
  // one again would form a second pack).
  for (EnemySpawner* s : engine.scene().FindObjectsOfType<EnemySpawner>())
    if (s == EnemySpawner::instance.Get() && !s->isMove) s->StartSpawn();
}

void PeakFight::HoldHeadCount() {
  if (CharacterParent* crowd = CharacterParent::instance.Get())
    if (crowd->characterCount > soldiers_ || (frame_ % 60 == 59 && crowd->characterCount < soldiers_))
      crowd->CharacterSpawner(soldiers_ - crowd->characterCount, false);
}

}  // namespace hc::app
