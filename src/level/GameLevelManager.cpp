#include "level/GameLevelManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "core/TextParse.h"
#include "level/LevelItemTable.h"
#include "level/LevelLibrary.h"
#include "level/PathFollower.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {
namespace {
bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

GameLevelManager::GameLevelManager() : levelPrefabs(LevelItemRecipes()) {}

void GameLevelManager::Awake() { instance = this; }

void GameLevelManager::LoadLevelsFrom(const std::string& folder) {
  LevelLibrary library(folder);
  Levels.assign(static_cast<size_t>(library.Count()), nullptr);
  rejectedItems.assign(static_cast<size_t>(library.Count()), 0);
  for (int id = 1; id <= library.Count(); ++id) {
    Levels[static_cast<size_t>(id - 1)] = library.Get(id);
    rejectedItems[static_cast<size_t>(id - 1)] = library.RejectedItems(id);
  }
  shippedCount_ = library.Count();
}

void GameLevelManager::OverlayLevelsFrom(const std::string& folder) {
  if (folder.empty()) return;
  LevelLibrary library(folder);
  if (library.Count() > static_cast<int>(Levels.size())) {
    Levels.resize(static_cast<size_t>(library.Count()));
    rejectedItems.resize(static_cast<size_t>(library.Count()), 0);
  }
  for (int id = 1; id <= library.Count(); ++id) {
    auto own = library.Get(id);
    if (!own) continue;  // no file of that id (a broken one is logged by the reader): the shipped level stays
    Levels[static_cast<size_t>(id - 1)] = std::move(own);
    rejectedItems[static_cast<size_t>(id - 1)] = library.RejectedItems(id);
  }
}

int GameLevelManager::GetLevel(int n) {
  // A designer's level past the shipped ones is played by its own number.
  if (n > shippedCount_ && n <= static_cast<int>(Levels.size()) && Levels[static_cast<size_t>(n - 1)]) return n;
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  const std::string funnel = remote ? remote->levelIndexes : RemoteConfigManager::DefaultLevelFunnel();
  int pivot = remote ? remote->loopStartIndex : RemoteConfigManager::kDefaultLoopStartIndex;
  const std::vector<std::string> entries = TextParse::Split(funnel, ',');
  const int c = static_cast<int>(entries.size());
  // A pivot at or past the end of the funnel would never bring the level back into it.
  if (pivot >= c) {
    Log::Warning("Remote setting \"level_funnel_loop_start_pivot\" " + std::to_string(pivot) +
                 " is not below the funnel's " + std::to_string(c) + " entries; looping from entry " +
                 std::to_string(c - 1) + " instead");
    pivot = c - 1;
  }
  while (n > c) n = (n % c) + (n / c) * pivot;
  if (n < 1 || n > c) {
    GameManager* gm = GameManager::Instance.Get();
    EventManager::Log("level_funnel_error", gm ? gm->activeLevel : 0, {{"level_funnel", funnel}});
    n = c;
  }
  const std::string& entry = entries[static_cast<size_t>(n - 1)];
  if (auto id = TextParse::Int(entry)) return *id;
  const int count = static_cast<int>(Levels.size());
  const int fallback = count > 0 ? n % count : 0;
  Log::Warning("Remote setting \"level_funnel_v1\": entry " + std::to_string(n) + " (\"" + entry +
               "\") is not a level id; using level " + std::to_string(fallback));
  return fallback;
}

void GameLevelManager::LoadLevel(int levelId) {
  Scene& scene = Engine::Get().scene();
  const int count = static_cast<int>(Levels.size());
  // Ids past the end wrap; the wrap is kept within 1..count (a plain remainder would name no level
  // for a multiple of the count).
  if (count > 0 && levelId > count) levelId = (levelId - 1) % count + 1;
  activeLevelId = levelId;
  lastBuild_ = LevelBuildReport{};
  lastBuild_.levelId = levelId;

  if (GameObject* old = levelParent.Get()) scene.Destroy(old);
  GameObject* parent = scene.CreateObject("LevelParent");
  levelParent = parent;

  const NewLevelData* level =
      (levelId >= 1 && levelId <= count) ? Levels[static_cast<size_t>(levelId - 1)].get() : nullptr;
  if (!level) {
    Log::Info("LEVEL DOESN'T EXIST");
    return;
  }
  lastBuild_.built = true;
  // Items the file's reader already dropped are skipped items of this build too.
  if (static_cast<size_t>(levelId - 1) < rejectedItems.size())
    lastBuild_.itemsSkipped += rejectedItems[static_cast<size_t>(levelId - 1)];
  const bool newer = levelId >= kFirstNewLevelId;
  if (newer) Log::Info("Loading new level");
  LevelBuilder builder(levelPrefabs, &parent->transform(), lastBuild_);
  builder.BuildRoad(roadPrefab, *level);
  const std::vector<int>& skip = newer ? notLoadNewLevelsIds : notLoadIds;
  for (const LevelItemData& record : level->levelItemDatas) {
    if (Contains(skip, record.levelItemID)) {
      ++lastBuild_.itemsSkipped;
      continue;
    }
    builder.BuildItem(record);
  }
  if (newer) {
    builder.PlaceBendsAndSpawners(kFirstSpawnerAhead);
    parent->transform().SetPosition(Vec3(0.f, 0.f, kNewLevelOffset));
    // The road moved with its level: the crowd waits at its new start.
    if (PathFollower* follower = PathFollower::instance.Get()) follower->PlaceOnRoad();
  }
  BakeAllNavMeshes();
}

void GameLevelManager::InitializeRotateControllers() {
  GameObject* parent = levelParent.Get();
  if (!parent) return;
  LevelBuilder builder(levelPrefabs, &parent->transform(), lastBuild_);
  builder.PlaceBendsAndSpawners(kFirstSpawnerAhead);
}

void GameLevelManager::AddNavMesh(INavMeshSurface* surface) {
  if (auto* c = dynamic_cast<Component*>(surface)) navMeshSurfaces.emplace_back(c);
}

void GameLevelManager::BakeAllNavMeshes() {
  for (const Ref<Component>& ref : navMeshSurfaces) {
    if (auto* surface = dynamic_cast<INavMeshSurface*>(ref.Get())) {
      surface->BuildNavMesh();
      return;
    }
  }
}

LevelSummary GameLevelManager::LastBuildSummary() const {
  LevelSummary s = lastBuild_;
  s.hasLevel = true;
  return s;
}

}  // namespace hc
