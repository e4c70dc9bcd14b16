/*
 * Places a pack of enemies around its own position and sets them on the army once it comes near.
 * SpawnSystem builds the whole pack in one go, hands it to the EnemySpawner and has the pools make
 * room for it. Meanwhile DistanceWatch looks once a second until DistanceCheck raises isTriggered,
 * which happens once. Pack size, kinds, life and speed come from the record, so LoadData has to
 * run before SpawnSystem does.
 */
#include "enemies/EnemyGroupSpawner.h"

#include <algorithm>
#include <array>

#include "army/CharacterParent.h"
#include "combat/PoolController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemySpawner.h"
#include "level/GameLevelManager.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace hc {

// Starts from the default record, so a spawner whose level data holds no group record still has
// usable values.
EnemyGroupSpawner::EnemyGroupSpawner() { WriteData(EnemyRules::DefaultGroupSpawnerData()); }

void EnemyGroupSpawner::Start() {
  if (EnemyLinks::Get().optimizedStickmanActive()) enemyPrefabs = newEnemyPrefabs;
  StartSpawn();
}

// Stopping both routines first keeps a repeated call from leaving two spawns or two watches
// running side by side.
void EnemyGroupSpawner::StartSpawn() {
  StopRoutine(spawnSystemCor);
  StopRoutine(watchCor_);
  spawnSystemCor = StartRoutine(SpawnSystem());
  watchCor_ = StartRoutine(DistanceWatch());
}

Routine EnemyGroupSpawner::SpawnSystem() {
  co_await NextFrame();
  Scene& scene = gameObject().scene();
  for (int i = 0; i < maxEnemyCount; ++i) {
    const EnemyType kind = EnemyRules::GroupKind(Random::Range(0, 150), bigEnemyPercent, bossPercent);
    if (enemyPrefabs.empty()) break;
    // The kind doubles as the template index. With 2 templates, kind 4 takes index 1, the last
    // one; the empty check above keeps size() - 1 from wrapping round.
    const size_t index = std::min(static_cast<size_t>(kind), enemyPrefabs.size() - 1);
    GameObject* go = scene.Instantiate(enemyPrefabs[index], &transform());
    if (!go) continue;
    go->transform().SetLocalPosition(Vec3(0.f));
    go->transform().SetRotation(transform().rotation());
    const Vec3 r = Random::OnUnitSphere();
    // Flattening a unit vector leaves a length of at most 1, so an enemy lands within 2 units of
    // the spawner: r = (0.6, 0.8, 0) moves it 1.2.
    go->transform().Translate(Vec3(r.x, 0.f, r.z) * 2.f);
    enemyList.emplace_back(go);
    // This second list is the one DistanceCheck wakes and prunes; enemyList keeps the full pack
    // for the spawner and the pools.
    myEnemiesList.emplace_back(go);
    if (NavMeshAgent* agent = go->GetComponent<NavMeshAgent>()) agent->SetRadius(0.4f);
    if (Enemy* e = go->GetComponent<Enemy>()) {
      // Animated but not moving: the pack stands in place until DistanceCheck gives it a target.
      e->SetDefaults(enemyLifeCount, enemySpeed, true, false);
      e->SetKinematicDefaults();
    }
  }
  if (EnemySpawner* spawner = EnemySpawner::instance.Get()) spawner->AddOldEnemies(enemyList, true);
  MakeRoomInPools();
}

void EnemyGroupSpawner::MakeRoomInPools() {
  PoolController* pool = PoolController::instance.Get();
  if (!pool || enemyList.empty()) return;
  // The pack's enemies join their kind lists when they die; their routines and tweens run meanwhile.
  std::array<int, 6> kinds{};
  // The first enemy found speaks for the whole pack when routine frames are counted, whatever its
  // kind.
  Enemy* sample = nullptr;
  for (const Ref<GameObject>& r : enemyList)
    if (GameObject* go = r.Get())
      if (Enemy* e = go->GetComponent<Enemy>()) {
        const int k = static_cast<int>(e->enemyType);
        if (k >= 0 && k < static_cast<int>(kinds.size())) ++kinds[static_cast<size_t>(k)];
        if (!sample) sample = e;
      }
  // A pack of 7 of kind 0 and 3 of kind 1 asks for 7 and 3, and for 0 of the other four kinds.
  for (size_t k = 0; k < kinds.size(); ++k) pool->RoomForEnemies(static_cast<int>(k), kinds[k]);
  if (!sample) return;
  FrameReservation frames;
  sample->ReserveRoutines(frames, enemyList.size());
  pool->ReserveRoom(frames, 4 * enemyList.size());
}

Routine EnemyGroupSpawner::DistanceWatch() {
  while (!isTriggered) {
    // Waiting comes first, so the army can be up to a second past the wake distance before the
    // pack reacts.
    co_await Wait(1.f);
    DistanceCheck();
  }
}

bool EnemyGroupSpawner::DistanceCheck() {
  if (isTriggered) return true;
  CharacterParent* crowd = CharacterParent::instance.Get();
  if (!crowd) return false;
  // Measured from the spawner itself, not from its nearest enemy, and height counts too.
  if (glm::distance(transform().position(), crowd->transform().position()) >= kWakeDistance) return false;
  isTriggered = true;
  // The dead leave the pack; the living, in pack order, start running. (Waking one touches only
  // that enemy, so the list is walked in place.)
  for (const Ref<GameObject>& r : myEnemiesList) {
    GameObject* go = r.Get();
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    if (!e || e->isDie) continue;
    if (NavMeshAgent* agent = go->GetComponent<NavMeshAgent>()) agent->SetRadius(0.15f);
    e->SetChaseTarget(&crowd->transform());
    e->EnablePositionDebug();
  }
  // Pruning waits until the walk is over, since erasing inside it would invalidate the loop's
  // iterators. Destroyed objects go along with the dead.
  std::erase_if(myEnemiesList, [](const Ref<GameObject>& m) {
    const GameObject* go = m.Get();
    const Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    return !e || e->isDie;
  });
  return true;
}

// The spawner's fields carry the record's names, so the record's field list copies both ways.
void EnemyGroupSpawner::WriteData(const GroupEnemySpawnerData& data) {
  GroupEnemySpawnerData::Fields([](const char*, auto& mine, const auto& stored) { mine = stored; }, *this, data);
}

GroupEnemySpawnerData EnemyGroupSpawner::ReadData() const {
  GroupEnemySpawnerData d;
  // The same field list with the roles swapped, so a field added to it is both saved and loaded,
  // provided the spawner has a member of that name.
  GroupEnemySpawnerData::Fields([](const char*, auto& stored, const auto& mine) { stored = mine; }, d, *this);
  return d;
}

void EnemyGroupSpawner::LoadData(const LevelItemData& data) {
  if (!data.groupEnemySpawnerData) return;
  // Sanitize works on a copy because the level data is const; the copy is written back whether or
  // not problems were reported.
  GroupEnemySpawnerData record = *data.groupEnemySpawnerData;
  const std::string problems = EnemyRules::Sanitize(record);
  if (!problems.empty()) {
    const GameLevelManager* lm = GameLevelManager::instance.Get();
    const std::string level = lm ? "Level " + std::to_string(lm->GetActiveLevelID()) : std::string("a level");
    Log::Warning(level + ": enemy group record: " + problems);
  }
  WriteData(record);
}

void EnemyGroupSpawner::SaveData(LevelItemData& data) { data.groupEnemySpawnerData = ReadData(); }

}  // namespace hc
