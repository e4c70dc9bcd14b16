#include "enemies/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "army/CharacterParent.h"
#include "combat/PoolController.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyLinks.h"
#include "level/GameLevelManager.h"
#include "level/PathFollower.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace hc {
namespace {

CharacterParent* Crowd() { return CharacterParent::instance.Get(); }

// Null covers both a destroyed object and one without an Enemy component, so callers handle the
// two alike.
Enemy* EnemyOf(const Ref<GameObject>& ref) {
  GameObject* go = ref.Get();
  return go ? go->GetComponent<Enemy>() : nullptr;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
  for (const Ref<GameObject>& r : list)
    if (r.Get() == go) return true;
  return false;
}

void Erase(std::vector<Ref<GameObject>>& list, const GameObject* go) {
  std::erase_if(list, [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

}  // namespace

// The template's authored values; a level record replaces them.
EnemySpawner::EnemySpawner() { WriteData(EnemyRules::DefaultSpawnerData()); }

void EnemySpawner::Awake() {
  ReserveLists();
  EnemyLinks::Install();
  instance = this;
}

// A spawner enabled later takes over as the current one, so links that look up instance reach it
// from then on.
void EnemySpawner::OnEnable() { instance = this; }

void EnemySpawner::Start() { FillPoolsForLevel(); }

std::array<int, 6> EnemySpawner::EnemiesToFill(const std::vector<const EnemySpawner*>& spawners, int soldiers) {
  constexpr int kKinds = 6;
  std::array<float, kKinds> most{};
  for (const EnemySpawner* s : spawners) {
    if (!s) continue;
    const EnemyRules::ReleasePlan plan = EnemyRules::ReleaseCapAndWait(soldiers, s->maxEnemyCount, s->enemySpawnRate);
    // The dead stay out a moment (the pool delay and the shrink) while the stream goes on, one
    // release a frame at most.
    const float wait = std::max(plan.wait, 1.f / 60.f);
    const float dying = std::ceil((Enemy::kPoolDelay + Enemy::kShrinkSeconds) / wait);
    const float out = static_cast<float>(plan.cap) + std::min(dying, static_cast<float>(plan.cap));
    // Each kind's share of the draws, over the kind scale in steps of a quarter.
    const EnemyRules::KindThresholds t{s->bigEnemyPercent, s->bossPercent, s->bomberPercent, s->ninjaPercent};
    std::array<int, kKinds> hits{};
    constexpr int kSteps = static_cast<int>(EnemyRules::kKindScale) * 4;
    for (int i = 0; i < kSteps; ++i) {
      const int k = static_cast<int>(EnemyRules::WaveKind((static_cast<float>(i) + 0.5f) / 4.f, t));
      if (k >= 0 && k < kKinds) ++hits[static_cast<size_t>(k)];
    }
    for (size_t k = 0; k < kKinds; ++k)
      most[k] = std::max(most[k], out * static_cast<float>(hits[k]) / static_cast<float>(kSteps));
  }
  std::array<int, kKinds> fill{};
  // A random stream runs above its share for a while: half again, and a few more.
  for (size_t k = 0; k < kKinds; ++k)
    if (most[k] > 0.f) fill[k] = static_cast<int>(std::ceil(most[k] * 1.5f)) + 4;
  return fill;
}

void EnemySpawner::FillPoolsForLevel() {
  PoolController* pool = PoolController::instance.Get();
  const LevelController* lc = LevelController::instance.Get();
  if (!pool || !lc || pool->enemiesFilled || !Engine::Exists()) return;
  pool->enemiesFilled = true;
  std::vector<const EnemySpawner*> spawners;
  Vec3 where(0.f);
  for (const Ref<GameObject>& r : lc->enemySpawners)
    if (const GameObject* go = r.Get())
      if (const EnemySpawner* s = go->GetComponent<EnemySpawner>()) {
        if (spawners.empty()) where = go->transform().position();
        spawners.push_back(s);
      }
  const std::array<int, 6> fill = EnemiesToFill(spawners, pool->StartingCrowd());
  Enemy* sample = nullptr;
  size_t total = 0;
  for (size_t k = 0; k < fill.size(); ++k) {
    if (fill[k] == 0) continue;
    GameObject* go = pool->FillEnemies(static_cast<int>(k), fill[k], fill[k], where);
    Enemy* kind = go ? go->GetComponent<Enemy>() : nullptr;
    if (kind) kind->ReserveEffects(static_cast<size_t>(fill[k]), pool->StartingCrowd());
    if (!sample) sample = kind;
    total += static_cast<size_t>(fill[k]);
  }
  if (!sample) return;
  // Each enemy brings its colliders and body into the physics world when it first comes out.
  const GameObject& made = sample->gameObject();
  Engine::Get().physics().Reserve(total * std::max<size_t>(made.GetComponentsInChildren<Collider>(true).size(), 1),
                                  total * std::max<size_t>(made.GetComponentsInChildren<Rigidbody>(true).size(), 1));
  FrameReservation frames;
  sample->ReserveRoutines(frames, total);
  // An enemy's scale-in, hit flashes and death tweens.
  pool->ReserveRoom(frames, 4 * total);
}

void EnemySpawner::Update() {
  if (!isMove) return;
  // A spawner faces the army (its enemies run the way it faces) and drifts the other way, down the
  // road ahead of the army, so the stream keeps coming from ahead instead of the spawner running
  // into the army and releasing enemies behind it. It stops where its stretch of road ends, so it
  // never leaves the road.
  if (glideLeft < 0.f) glideLeft = MeasureGlide();
  const float step = std::min(kMoveSpeed * Engine::Get().time().deltaTime(), glideLeft);
  if (step <= 0.f) return;
  transform().Translate(-transform().forward() * step);
  glideLeft -= step;
}

float EnemySpawner::MeasureGlide() const {
  Vec3 dir = -transform().forward();
  dir.y = 0.f;
  if (glm::dot(dir, dir) < 1e-8f) return 0.f;
  dir = glm::normalize(dir);
  const Vec3 here = transform().position();
  float best = std::numeric_limits<float>::infinity();
  bool road = false;  // the level told where its stretches end
  // A point ahead on the glide line ends the glide `offset` units from it (negative: before it).
  auto consider = [&](const Vec3& point, float offset) {
    Vec3 d = point - here;
    d.y = 0.f;
    road = true;
    const float along = glm::dot(d, dir);
    const float lateral = glm::length(d - along * dir);
    if (along + offset < -kStopBeforeBend || lateral > kGlideLineWidth) return;
    best = std::min(best, std::max(0.f, along + offset));
  };
  // The bend points are the road's own, in the level's frame (the spawner's parent).
  const Transform* level = transform().parent();
  if (const PathFollower* follower = PathFollower::instance.Get())
    for (const Vec3& turn : follower->turnPoints)
      consider(level ? level->TransformPoint(turn) : turn, -kStopBeforeBend);
  if (const LevelController* lc = LevelController::instance.Get())
    if (const GameObject* gathering = lc->enemyFinishT.Get())
      consider(gathering->transform().position(), kStopPastGathering);
  // A spawner with no stretch end ahead on its line stands off the road's stretches: it stays put.
  return road && !std::isfinite(best) ? 0.f : best;
}

void EnemySpawner::Prune(std::vector<Ref<GameObject>>& list) {
  std::erase_if(list, [](const Ref<GameObject>& r) { return r.Get() == nullptr; });
}

// Counts references that still resolve, without pruning, so it can stay const.
int EnemySpawner::LivingEnemyCount() const {
  int n = 0;
  for (const Ref<GameObject>& r : enemyList) n += r.Get() != nullptr;
  return n;
}

// ---- Spawning -------------------------------------------------------------------------------------

void EnemySpawner::ReserveLists() {
  // Room for the most enemies ever out, taken once, so the lists do not grow during the fight.
  const size_t room = 2 * static_cast<size_t>(EnemyRules::kMaxLiveEnemies);
  enemyList.reserve(room);
  myEnemiesList.reserve(room);
  spawnersEnemiesList.reserve(room);
}

void EnemySpawner::StartSpawn() {
  ReserveLists();
  isMove = true;
  glideLeft = MeasureGlide();
  if (GameManager* gm = GameManager::Instance.Get()) gameDifficulty = gm->SetGameDifficultyFromRemote();
  gameDifficulty = EnemyRules::SafeDifficulty(gameDifficulty);
  StopRoutine(spawnSystemCor);
  StopRoutine(distanceControlSystemCor);
  spawnSystemCor = StartRoutine(SpawnSystem());
  distanceControlSystemCor = StartRoutine(DistanceControlSystem());
}

Routine EnemySpawner::SpawnSystem() {
  while (true) {
    const CharacterParent* crowd = Crowd();
    const int soldiers = crowd ? crowd->characterCount : 0;
    // Worked out anew on each turn, so cap and wait follow the army as it grows or shrinks.
    const EnemyRules::ReleasePlan plan = EnemyRules::ReleaseCapAndWait(soldiers, maxEnemyCount, enemySpawnRate);
    // Entries of destroyed enemies would otherwise count towards the cap and hold back releases.
    Prune(enemyList);
    if (static_cast<int>(enemyList.size()) < plan.cap) ReleaseOne();
    // A wait of zero still gives the frame back: one release attempt per frame at most.
    co_await Wait(plan.wait);
  }
}

GameObject* EnemySpawner::ReleaseOne() {
  const float r = Random::Range(0.f, EnemyRules::kKindScale);
  const EnemyRules::KindThresholds thresholds{bigEnemyPercent, bossPercent, bomberPercent, ninjaPercent};
  const EnemyType kind = EnemyRules::WaveKind(r, thresholds);
  GameObject* go = nullptr;
  if (PoolController* pool = PoolController::instance.Get()) {
    go = pool->GetZombie(static_cast<int>(kind), transform().position(), transform().rotation());
  } else {
    // Without a pool keeper (editor try-outs, tests) the enemy is made from its template.
    go = gameObject().scene().Instantiate(PoolController::kEnemyTemplates[static_cast<int>(kind)],
                                          transform().position(), transform().rotation());
  }
  if (!go) return nullptr;
  Enemy* enemy = go->GetComponent<Enemy>();
  if (!enemy) {
    Log::Warning("EnemySpawner: the enemy template of kind " + std::string(EnemyRules::EnemyTypeName(kind)) +
                 " has no Enemy component; nothing is released");
    go->SetActive(false);
    return nullptr;
  }
  go->SetActive(false);
  go->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  go->SetActive(true);
  const float shift = Random::Range(0, 2) == 0 ? Random::Range(-4.f, 4.f) : Random::Range(-2.f, 2.f);
  go->transform().Translate(transform().right() * shift);
  enemyList.emplace_back(go);
  myEnemiesList.emplace_back(go);
  spawnersEnemiesList.emplace_back(go);
  enemy->SetDefaults(enemyLifeCount, enemySpeed, true, true);
  return go;
}

// ---- Speed control --------------------------------------------------------------------------------

Routine EnemySpawner::DistanceControlSystem() {
  while (true) {
    co_await Wait(1.f);
    SpeedControlPass();
  }
}

void EnemySpawner::SpeedControlPass() {
  const CharacterParent* crowd = Crowd();
  if (!crowd) return;
  const Vec3 army = crowd->transform().position();
  const int soldiers = crowd->characterCount;
  // The sample is taken from the front of the list, where the earliest releases still listed
  // stand.
  const size_t n = std::min<size_t>(kSpeedControlEntries, spawnersEnemiesList.size());
  for (size_t i = 0; i < n; ++i) {
    const GameObject* go = spawnersEnemiesList[i].Get();
    if (!go) continue;
    const float d = glm::distance(go->transform().position(), army);
    const EnemyRules::StreamSpeed s = EnemyRules::StreamSpeedFor(d, soldiers, gameDifficulty);
    // Each sampled enemy overwrites the speed of the whole stream, so the last one looked at
    // decides. With 30 soldiers and difficulty 1, a first enemy at 20 units sets 9 and the scan
    // goes on; a second at 15 sets 7 and ends it, leaving everyone at 7.
    enemySpeed = s.speed;
    ApplySpeed();
    if (s.stop) break;
  }
}

void EnemySpawner::ApplySpeed() {
  bool pruned = false;
  for (const Ref<GameObject>& r : enemyList) {
    Enemy* e = EnemyOf(r);
    if (!e) {
      Log::Warning("Nullreference");
      // Erasing here would invalidate the range loop, so the clean-up waits until it has finished.
      pruned = true;
      continue;
    }
    e->SetSpeed(enemySpeed);
  }
  // An entry whose enemy is gone is reported once.
  if (pruned) std::erase_if(enemyList, [](const Ref<GameObject>& r) { return EnemyOf(r) == nullptr; });
}

// ---- Bookkeeping ----------------------------------------------------------------------------------

void EnemySpawner::RemoveEnemy(GameObject* enemy) {
  // A null enemy is allowed: the call then just prunes the lists and checks for the win.
  if (enemy) {
    Erase(enemyList, enemy);
    Erase(myEnemiesList, enemy);
    Erase(spawnersEnemiesList, enemy);
  }
  // Stale references have to go before CheckWin, because a single one would keep enemyList from
  // being empty and hold back the win.
  Prune(enemyList);
  Prune(myEnemiesList);
  Prune(spawnersEnemiesList);
  CheckWin();
}

void EnemySpawner::CheckWin() {
  if (!enemyList.empty()) return;
  const CharacterParent* crowd = Crowd();
  // Only an army standing at the finish wins; one still running (or not yet started) does not.
  if (!crowd || crowd->isMoving || !crowd->isFinishReached) return;
  if (LevelController* lc = LevelController::instance.Get()) lc->LevelSuccess();
}

void EnemySpawner::AddOldEnemies(const std::vector<Ref<GameObject>>& oldEnemies, bool isGroupSpawner) {
  ReserveLists();
  for (const Ref<GameObject>& r : oldEnemies) {
    GameObject* go = r.Get();
    // Skipping known enemies makes repeated hand-overs harmless; a duplicate entry would count
    // twice towards the cap.
    if (!go || Contains(enemyList, go)) continue;
    enemyList.emplace_back(go);
    // Neither kind of hand-over enters myEnemiesList, so KillSystem does not pick these enemies.
    if (!isGroupSpawner) spawnersEnemiesList.emplace_back(go);
  }
}

void EnemySpawner::AddCollectableEnemy(GameObject* go) {
  if (!go) return;
  Enemy* enemy = go->GetComponent<Enemy>();
  go->transform().SetRotation(transform().rotation());
  // Each list is checked on its own, since an enemy handed over earlier may be in some of them and
  // not in others.
  if (!Contains(enemyList, go)) enemyList.emplace_back(go);
  if (!Contains(myEnemiesList, go)) myEnemiesList.emplace_back(go);
  if (!Contains(spawnersEnemiesList, go)) spawnersEnemiesList.emplace_back(go);
  if (enemy) enemy->SetDefaults(enemyLifeCount, enemySpeed, false, true);
}

void EnemySpawner::SetFinishSettings() {
  // Releases end before the list is walked, so no new enemy joins after the others have had
  // pooling disabled. Speed control keeps running.
  StopRoutine(spawnSystemCor);
  StopRoutine(killCor);
  for (const Ref<GameObject>& r : enemyList) {
    Enemy* e = EnemyOf(r);
    if (!e) {
      Log::Warning("Something went wrong!");
      continue;
    }
    e->DisablePooling();
  }
  // Every enemy fell before the army arrived: nobody is left to remove, so the finish wins now.
  Prune(enemyList);
  CheckWin();
}

void EnemySpawner::ResetAnimations() {
  for (const Ref<GameObject>& r : enemyList)
    if (Enemy* e = EnemyOf(r)) e->SetFinish();
}

// ---- Kill routine ---------------------------------------------------------------------------------

void EnemySpawner::StartEnemyKillSystem(int killAmount, float duration, const std::string& killParticle) {
  if (killAmount <= 0) return;
  // A new request replaces the running one, and kills still outstanding from it are dropped.
  StopRoutine(killCor);
  killCor = StartRoutine(KillSystem(killAmount, duration, killParticle));
}

Routine EnemySpawner::KillSystem(int killAmount, float duration, std::string killParticle) {
  co_await Wait(0.2f);
  const float step = std::isfinite(duration) && duration > 0.f ? duration / static_cast<float>(killAmount) : 0.f;
  for (int i = 0; i < killAmount; ++i) {
    Prune(myEnemiesList);
    if (!myEnemiesList.empty()) {
      GameObject* go = myEnemiesList.front().Get();
      if (!killParticle.empty() && Templates::Has(killParticle))
        gameObject().scene().Instantiate(killParticle, go->transform().position(), Quat(1, 0, 0, 0));
      Enemy* e = go->GetComponent<Enemy>();
      if (e) e->Die(false, EnemyDeathCause::AirStrike);
      // One that cannot die (frozen by a lost level) or has no enemy part is not picked again.
      if (!e || !e->isDie) Erase(myEnemiesList, go);
    }
    co_await Wait(step);
  }
}

// ---- Records --------------------------------------------------------------------------------------

// The spawner's fields carry the record's names, so the record's field list copies both ways.
void EnemySpawner::WriteData(const EnemySpawnerData& data) {
  EnemySpawnerData::Fields([](const char*, auto& mine, const auto& stored) { mine = stored; }, *this, data);
}

EnemySpawnerData EnemySpawner::ReadData() const {
  EnemySpawnerData d;
  EnemySpawnerData::Fields([](const char*, auto& stored, const auto& mine) { stored = mine; }, d, *this);
  return d;
}

void EnemySpawner::LoadData(const LevelItemData& data) {
  ReserveLists();  // a later spawner takes over at a bend, in the middle of the fight
  if (data.enemySpawnerData) {
    EnemySpawnerData record = *data.enemySpawnerData;
    const std::string problems = EnemyRules::Sanitize(record);
    if (!problems.empty()) {
      const GameLevelManager* lm = GameLevelManager::instance.Get();
      const std::string level = lm ? "Level " + std::to_string(lm->GetActiveLevelID()) : std::string("a level");
      Log::Warning(level + ": enemy spawner record: " + problems);
    }
    WriteData(record);
  }
  if (LevelController* controller = LevelController::instance.Get()) {
    // The first spawner of a level is the live one; the others wait for their bend.
    if (controller->enemySpawners.empty()) gameObject().SetActive(true);
    controller->enemySpawners.emplace_back(&gameObject());
  }
}

void EnemySpawner::SaveData(LevelItemData& data) { data.enemySpawnerData = ReadData(); }

}  // namespace hc
