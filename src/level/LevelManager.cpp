/*
 * Rebuilds one level under a fresh parent object, for editing or for a play-test. Both ways run
 * Prepare, which swaps the parent and reads the record, then let a LevelBuilder lay the road
 * before the items. They differ in the template list, in the item ids they leave out and in what
 * follows the build: the editor's plane list, or the shift, nav mesh bake and notifications of a
 * play-test. Both record skipped items in lastBuild_, which Prepare resets.
 */
#include "level/LevelManager.h"

#include <algorithm>

#include "core/GameContent.h"
#include "level/GameLevelManager.h"
#include "level/LevelItemScript.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/LevelStore.h"
#include "level/PathFollower.h"
#include "level/PathGenerator.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {

LevelManager::LevelManager() : levelPrefabs(LevelItemRecipes()) {}

void LevelManager::Awake() { instance = this; }

void LevelManager::OnEnable() {
  turnToken_ = PathFollower::OnTurnPointsSet.Subscribe([this] { InitializeRotateControllers(); });
}

void LevelManager::OnDisable() { PathFollower::OnTurnPointsSet.Unsubscribe(turnToken_); }

std::vector<std::string> LevelManager::GamePrefabs() const {
  if (GameLevelManager* game = GameLevelManager::instance.Get()) return game->levelPrefabs;
  return LevelItemRecipes();
}

// The parent and the report are replaced before the file is read, so a failed read leaves an empty
// LevelParent and a report that names the level but is not marked as built.
std::shared_ptr<const NewLevelData> LevelManager::Prepare(int levelId) {
  Scene& scene = Engine::Get().scene();
  if (GameObject* old = levelParent.Get()) scene.DestroyImmediate(old);
  levelParent = scene.CreateObject("LevelParent");
  lastBuild_ = LevelBuildReport{};
  lastBuild_.levelId = levelId;
  // The player's saved level first, then the shipped one (a loader pointed at its own folder reads
  // only there).
  std::string folder = levelsPath;
  // A path that starts with '/' is taken as it stands, any other is resolved under the content
  // folder. The file name is joined on directly, so an absolute levelsPath needs its final '/'.
  if (!folder.empty() && folder.front() != '/') folder = GameContent::Path(folder);
  const std::string file = levelsPath == kShippedLevels ? LevelStore::FileFor(levelId)
                                                        : folder + "Level " + std::to_string(levelId) + ".json";
  LevelReadResult read = ReadLevelFile(file);
  if (!read.level) {
    Log::Info("LEVEL DOESN'T EXIST");
    return nullptr;
  }
  lastBuild_.built = true;
  lastBuild_.itemsSkipped += read.itemsRejected;
  return std::make_shared<const NewLevelData>(std::move(*read.level));
}

void LevelManager::LoadLevelWithId(int levelId) {
  // Stands in for the editor's list when none is set, so the code below needs no second path.
  std::vector<Ref<GameObject>> ownPlanes;
  std::vector<Ref<GameObject>>& planes = editorPlaneObjects ? *editorPlaneObjects : ownPlanes;
  // The old level goes first (at once), then the plane list.
  if (GameObject* old = levelParent.Get()) Engine::Get().scene().DestroyImmediate(old);
  planes.clear();
  auto level = Prepare(levelId);
  if (!level) return;
  LevelBuilder builder(levelPrefabs, &levelParent->transform(), lastBuild_);
  builder.BuildRoad(roadPrefab, *level);
  for (const LevelItemData& record : level->levelItemDatas) {
    if (record.levelItemID == LevelItemIds::kGround || record.levelItemID == LevelItemIds::kBarrier ||
        record.levelItemID == LevelItemIds::kGroundEdge) {
      ++lastBuild_.itemsSkipped;
      continue;
    }
    GameObject* item = builder.BuildItem(record);
    if (item && item->GetComponent<IEditorPlane>()) planes.emplace_back(item);
  }
  // Items loaded in the order A, B, C end up in the list as C, B, A.
  std::reverse(planes.begin(), planes.end());
}

void LevelManager::TryLevel(int levelId) {
  auto level = Prepare(levelId);
  if (!level) return;
  const std::vector<std::string> prefabs = GamePrefabs();
  LevelBuilder builder(prefabs, &levelParent->transform(), lastBuild_);
  PathGenerator* road = builder.BuildRoad(roadPrefab, *level);
  for (const LevelItemData& record : level->levelItemDatas) {
    if (std::find(notLoadIds.begin(), notLoadIds.end(), record.levelItemID) != notLoadIds.end()) {
      ++lastBuild_.itemsSkipped;
      continue;
    }
    builder.BuildItem(record);
  }
  // The whole level moves through its parent, after the items are built and before the bake, so
  // the nav meshes are baked with the level at its final place.
  if (levelId >= GameLevelManager::kFirstNewLevelId)
    levelParent->transform().SetPosition(Vec3(0.f, 0.f, GameLevelManager::kNewLevelOffset));
  if (road) OnTryLevelRoad.Raise(&road->pathCreator());
  if (GameLevelManager* game = GameLevelManager::instance.Get()) game->BakeAllNavMeshes();
  OnTryLevelStart.Raise(levelId);
}

// Runs whenever a follower raises OnTurnPointsSet while this loader is enabled. Without a level
// parent there is nothing to hang the bends on, so the call does nothing.
void LevelManager::InitializeRotateControllers() {
  GameObject* parent = levelParent.Get();
  if (!parent) return;
  const std::vector<std::string> prefabs = GamePrefabs();
  LevelBuilder builder(prefabs, &parent->transform(), lastBuild_);
  builder.PlaceBendsAndSpawners(kFirstSpawnerAhead);
}

}  // namespace hc
