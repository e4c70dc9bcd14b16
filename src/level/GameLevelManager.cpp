#include "level/GameLevelManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "level/LevelFunnel.h"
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
  levelsFolder = library.folder();
  if (!library.FolderProblem().empty()) Log::Error(library.FolderProblem());
  Levels.assign(static_cast<size_t>(library.Count()), nullptr);
  rejectedItems.assign(static_cast<size_t>(library.Count()), 0);
  levelProblems.assign(static_cast<size_t>(library.Count()), std::string());
  for (int id = 1; id <= library.Count(); ++id) {
    Levels[static_cast<size_t>(id - 1)] = library.Get(id);
    rejectedItems[static_cast<size_t>(id - 1)] = library.RejectedItems(id);
    if (!Levels[static_cast<size_t>(id - 1)]) levelProblems[static_cast<size_t>(id - 1)] = library.Problem(id);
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

std::string GameLevelManager::Unplayable(int levelId) const {
  const int count = static_cast<int>(Levels.size());
  if (levelId < 1 || levelId > count) return "does not exist";
  const NewLevelData* level = Levels[static_cast<size_t>(levelId - 1)].get();
  if (!level) {
    const size_t i = static_cast<size_t>(levelId - 1);
    return i < levelProblems.size() && !levelProblems[i].empty() ? levelProblems[i] : "has no record";
  }
  // A road needs two points to run along; a level without a single usable item has no finish.
  if (level->pathPointsData.points.size() < 2)
    return "has " + std::to_string(level->pathPointsData.points.size()) + " road points, fewer than 2";
  if (level->levelItemDatas.empty()) return "has no usable item";
  return {};
}

std::string GameLevelManager::LevelName(int levelId) const {
  std::string name = "Level " + std::to_string(levelId);
  if (!levelsFolder.empty()) name += " (" + levelsFolder + "Level " + std::to_string(levelId) + ".json)";
  return name;
}

int GameLevelManager::NearestPlayable(int levelId) const {
  const int count = static_cast<int>(Levels.size());
  const int from = std::clamp(levelId, 1, std::max(count, 1));
  // The nearest below first: a level the player has likely seen rather than one far ahead.
  for (int d = 0; d < count; ++d) {
    if (from - d >= 1 && Unplayable(from - d).empty()) return from - d;
    if (d > 0 && from + d <= count && Unplayable(from + d).empty()) return from + d;
  }
  return 0;
}

int GameLevelManager::GetLevel(int n) {
  // A designer's level past the shipped ones is played by its own number.
  if (n > shippedCount_ && n <= static_cast<int>(Levels.size()) && Levels[static_cast<size_t>(n - 1)]) return n;
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  const std::string funnel = remote ? remote->levelIndexes : RemoteConfigManager::DefaultLevelFunnel();
  const int pivot = remote ? remote->loopStartIndex : RemoteConfigManager::kDefaultLoopStartIndex;
  const FunnelPick pick = PickFromFunnel(funnel, pivot, n, static_cast<int>(Levels.size()));
  for (const std::string& line : pick.warnings) Log::Warning(line);
  if (pick.funnelError) {
    GameManager* gm = GameManager::Instance.Get();
    EventManager::Log("level_funnel_error", gm ? gm->activeLevel : 0, {{"level_funnel", funnel}});
  }
  return pick.levelId;
}

void GameLevelManager::LoadLevel(int levelId) {
  Scene& scene = Engine::Get().scene();
  const int count = static_cast<int>(Levels.size());
  // Ids past the end wrap; the wrap is kept within 1..count (a plain remainder would name no level
  // for a multiple of the count).
  if (count > 0 && levelId > count) levelId = (levelId - 1) % count + 1;
  // A level that cannot be played would leave the crowd on an empty road for ever: the nearest
  // playable one stands in, and with none at all the game says so.
  bool noPlayable = false;
  if (const std::string why = Unplayable(levelId); !why.empty()) {
    Log::Info("LEVEL DOESN'T EXIST");
    if (const int stand = NearestPlayable(levelId); stand > 0) {
      Log::Warning(LevelName(levelId) + " " + why + "; playing level " + std::to_string(stand) + " instead");
      levelId = stand;
    } else {
      Log::Error(LevelName(levelId) + " " + why + ", and no level in \"" + levelsFolder + "\" can be played");
      noPlayable = true;
    }
  }
  activeLevelId = levelId;
  lastBuild_ = LevelBuildReport{};
  lastBuild_.levelId = levelId;
  lastBuild_.noPlayableLevel = noPlayable;

  if (GameObject* old = levelParent.Get()) scene.Destroy(old);
  GameObject* parent = scene.CreateObject("LevelParent");
  levelParent = parent;
  if (noPlayable) return;

  const NewLevelData* level = Levels[static_cast<size_t>(levelId - 1)].get();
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

// Repeats the placing step on the level already standing, without rebuilding it or moving its
// parent.
void GameLevelManager::InitializeRotateControllers() {
  GameObject* parent = levelParent.Get();
  if (!parent) return;
  LevelBuilder builder(levelPrefabs, &parent->transform(), lastBuild_);
  builder.PlaceBendsAndSpawners(kFirstSpawnerAhead);
}

void GameLevelManager::AddNavMesh(INavMeshSurface* surface) {
  // The list holds component references, so a surface that is not a Component is ignored.
  if (auto* c = dynamic_cast<Component*>(surface)) navMeshSurfaces.emplace_back(c);
}

void GameLevelManager::BakeAllNavMeshes() {
  // Entries whose component is gone are passed over; the first live surface is built and the loop
  // ends there.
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
