/*
 * Ends the level by win or loss and passes living enemies from one spawner to the next. Both
 * endings stop the follower, tell the GameManager and finish by sending the obstacle tally that
 * SetDeadCharacters gathered during the run. The army and the follower are looked up in the scene
 * at each use, and either may be absent.
 */
#include "core/LevelController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/SessionHooks.h"
#include "platform/Engine.h"
#include "platform/PathCreator.h"

namespace hc {
namespace {
int SessionLevel() { return GameManager::ShownLevel(); }
IArmy* Army() { return Engine::Get().scene().FindObjectOfType<IArmy>(true); }
IPathFollower* Follower() { return Engine::Get().scene().FindObjectOfType<IPathFollower>(true); }
}  // namespace

void LevelController::Awake() {
  transitionCharCount = 0;
  handover_.reserve(512);
  obstacleKillValues.reserve(256);
  instance = this;
}

void LevelController::Start() {
  if (isNewLevelSystem) return;
  pathCreator = Engine::Get().scene().FindObjectOfType<PathCreator>();
  if (IPathFollower* follower = Follower()) follower->SetPathCreator(pathCreator.Get());
}

void LevelController::StopFollower() {
  if (IPathFollower* follower = Follower()) follower->SetMoving(false);
}

void LevelController::LevelSuccess() {
  if (isFail || isSuccess) return;
  // Set before the calls below, so that an ending triggered from inside them returns at once.
  isSuccess = true;
  IArmy* army = Army();
  const int count = army ? army->CharacterCount() : 0;
  EventManager::Log("finishing_man_number", SessionLevel(), {{"Count_", count}});
  transitionCharCount = count;
  StopFollower();
  if (army) army->StopFireSystem();
  if (GameManager* gm = GameManager::Instance.Get()) gm->FinishGame();
  SendEvents();
}

void LevelController::LevelFail() {
  if (isFail || isSuccess) return;
  isFail = true;
  StopFollower();
  if (GameManager* gm = GameManager::Instance.Get()) gm->GameOver();
  for (const Ref<GameObject>& ref : enemySpawners) {
    GameObject* spawner = ref.Get();
    if (!spawner || !spawner->activeSelf()) continue;
    if (auto* s = spawner->GetComponent<IEnemySpawner>()) s->ResetAnimations();
    spawner->SetActive(false);
  }
  SendEvents();
}

// enemySpawnerCount is the index of the spawner whose turn it is. With three spawners and index 0,
// a call copies the enemies of spawner 0, switches it off and starts spawner 1; at index 2 it
// switches the last one off and leaves the index at 3, with nothing to start.
void LevelController::ChangeSpawner() {
  // The hand-over list keeps its room from bend to bend.
  std::vector<Ref<GameObject>>& living = handover_;
  living.clear();
  if (enemySpawnerCount >= 0 && enemySpawnerCount < static_cast<int>(enemySpawners.size())) {
    if (GameObject* old = enemySpawners[static_cast<size_t>(enemySpawnerCount)].Get()) {
      // EnemyList() is called twice, so it must return a reference to one list; iterators from two
      // temporary copies would not form a range.
      if (auto* s = old->GetComponent<IEnemySpawner>()) living.assign(s->EnemyList().begin(), s->EnemyList().end());
      old->SetActive(false);
    }
  }
  enemySpawnerCount += 1;
  if (enemySpawnerCount < 0 || enemySpawnerCount >= static_cast<int>(enemySpawners.size())) return;
  GameObject* next = enemySpawners[static_cast<size_t>(enemySpawnerCount)].Get();
  if (!next) return;
  next->SetActive(true);
  if (auto* s = next->GetComponent<IEnemySpawner>()) {
    s->AddOldEnemies(living, false);
    s->StartSpawn();
  }
}

void LevelController::SetDeadCharacters(int oID) {
  // The binary search relies on the list staying sorted by id. With ids 3 and 7 stored, oID 5
  // finds the entry for 7, and {5, 0} goes in before it and is then raised to 1. The iterator is
  // taken from insert because inserting invalidates the old one.
  auto it = std::lower_bound(obstacleKillValues.begin(), obstacleKillValues.end(), oID,
                             [](const std::pair<int, int>& e, int id) { return e.first < id; });
  if (it == obstacleKillValues.end() || it->first != oID) it = obstacleKillValues.insert(it, {oID, 0});
  it->second += 1;
}

// The tally is not cleared here, so calling this again logs the same events again.
void LevelController::SendEvents() {
  for (const auto& [id, count] : obstacleKillValues)
    EventManager::Log("obstacle_hit", SessionLevel(), {{"obstacle_ID", id}, {"lost_man", count}});
}

}  // namespace hc
