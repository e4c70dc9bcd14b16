/*
 * Hands the finish area's places to the level controller and wins the level if the crowd stands at
 * a finish without enemies. OnEnable makes this the active area and subscribes to the crowd's
 * arrival, which starts WatchEmptyFinish; that routine asks NoEnemyLeft at intervals and calls
 * LevelSuccess. `active_` is shared by all areas, so an arrival is ignored by those that are not
 * the last to hand over.
 */
#include "finish/FinishSystemController.h"

#include <algorithm>

#include "army/CharacterParent.h"
#include "core/LevelController.h"
#include "core/SessionHooks.h"

namespace hc {
namespace {

// An enemy that is merely switched off counts as gone, just like a destroyed one.
bool Living(const Ref<GameObject>& ref) {
  const GameObject* go = ref.Get();
  return go && !go->isDestroying() && go->activeInHierarchy();
}

}  // namespace

void FinishSystemController::LoadData() {
  LevelController* controller = LevelController::instance.Get();
  if (!controller) return;
  controller->finishTs = finishTs;
  controller->enemyFinishT = enemyFinishT;
  // Reached only with a level controller; an area that found none does not become active and so
  // ignores the arrival.
  active_ = this;
}

void FinishSystemController::OnEnable() {
  LoadData();
  finishToken_ = CharacterParent::OnFinishReached().Subscribe([this] { OnCrowdAtFinish(); });
}

void FinishSystemController::OnDisable() { CharacterParent::OnFinishReached().Unsubscribe(finishToken_); }

void FinishSystemController::Start() {
  LevelController* controller = LevelController::instance.Get();
  if (!controller || !controller->isNewLevelSystem) return;
  Vec3 p = transform().position();
  p.y = 0.f;
  transform().SetPosition(p);
}

bool FinishSystemController::NoEnemyLeft() {
  LevelController* controller = LevelController::instance.Get();
  if (!controller || controller->enemySpawners.empty()) return true;
  // Past the last spawner the last one still counts its enemies (they report their deaths to it).
  const int last = static_cast<int>(controller->enemySpawners.size()) - 1;
  // With three spawners and a count of 3, index 2 is used.
  const int index = std::clamp(controller->enemySpawnerCount, 0, last);
  GameObject* spawner = controller->enemySpawners[static_cast<size_t>(index)].Get();
  const IEnemySpawner* s = spawner ? spawner->GetComponent<IEnemySpawner>() : nullptr;
  if (!s) return true;
  const std::vector<Ref<GameObject>> enemies = s->EnemyList();
  return std::none_of(enemies.begin(), enemies.end(), Living);
}

void FinishSystemController::OnCrowdAtFinish() {
  // A second arrival while the watch runs must not start another one beside it.
  if (active_.Get() != this || watch_.IsRunning()) return;
  watch_ = StartRoutine(WatchEmptyFinish());
}

Routine FinishSystemController::WatchEmptyFinish() {
  co_await Wait(kEmptyFinishGrace);
  while (true) {
    LevelController* controller = LevelController::instance.Get();
    // Checked on each pass because the level may have ended another way during the wait; a
    // finished level must not be won again.
    if (!controller || controller->isFail || controller->isSuccess) co_return;
    if (NoEnemyLeft()) {
      controller->LevelSuccess();
      co_return;
    }
    co_await Wait(kEmptyFinishPoll);
  }
}

}  // namespace hc
