#pragma once
// The game scene's level loader: maps the player's level number through the level funnel to a level
// id, builds that level's record under a fresh "LevelParent" (road, items and, for newer levels, the
// bends and spawners the road implies) and bakes the navigation mesh.

#include <memory>
#include <string>
#include <vector>

#include "core/SessionHooks.h"
#include "level/LevelBuilder.h"
#include "level/LevelData.h"
#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class GameLevelManager : public Component, public ILevelLoader {
 public:
  static inline Ref<GameLevelManager> instance;
  // Levels from this id on derive their spawners and bends from the road and are moved forward.
  static constexpr int kFirstNewLevelId = 51;
  static constexpr float kNewLevelOffset = 19.72f;
  // Where a newer level's first spawner stands, ahead of the crowd. Spawners keep pace with the
  // crowd (they drift down the road as fast as it runs), so this is the distance the first enemies
  // are released at for the whole first run: at 10 units the first enemy reached a lone soldier in
  // under a second, before a single gate. The same head start the stored first spawners of the
  // older levels have.
  static constexpr float kFirstSpawnerAhead = 55.f;

  // Level id N is entry N - 1; an empty entry is a level that does not exist.
  std::vector<std::shared_ptr<const NewLevelData>> Levels;
  // Items of each record (same order as Levels) that its file's reader dropped for bad fields; a
  // build of that level counts them as skipped.
  std::vector<int> rejectedItems;
  std::vector<std::string> levelProblems;  // by id - 1: why a level has no record
  std::string levelsFolder;                // where the records came from ("" when set in code)
  std::vector<std::string> levelPrefabs;   // template recipes by level item id
  std::string roadPrefab = "Road";
  Ref<GameObject> levelParent;
  std::vector<Ref<Component>> navMeshSurfaces;
  std::vector<int> notLoadIds;
  std::vector<int> notLoadNewLevelsIds{9, 13, 57};
  int activeLevelId = 0;

  GameLevelManager();

  // Fills Levels from the "Level N.json" records of a folder.
  void LoadLevelsFrom(const std::string& folder);
  // Then the player's saved levels: each "Level N.json" of that folder replaces level N (a file that
  // is not a level keeps the shipped one); ids past the shipped ones are added.
  void OverlayLevelsFrom(const std::string& folder);
  // Level number (1 for the first level) to level id through the remote level funnel.
  int GetLevel(int activeLevel);
  // Builds the level, or the nearest playable one when it cannot be played (logged, naming its
  // file and the reason); with none playable it builds nothing and the build report says so.
  void LoadLevel(int levelId);
  // Why a level id cannot be played (no record, a file that cannot be read or is not a level,
  // fewer than 2 road points, no usable item); empty when it can.
  std::string Unplayable(int levelId) const;
  // The playable id nearest to `levelId` (the lower one on a tie); 0 when there is none.
  int NearestPlayable(int levelId) const;
  void StartLevel(int activeLevel) override { LoadLevel(GetLevel(activeLevel + 1)); }
  void BakeAllNavMeshes();
  void AddNavMesh(INavMeshSurface* surface);
  void InitializeRotateControllers();
  int GetActiveLevelID() const { return activeLevelId; }
  std::string LevelName(int levelId) const;  // "Level N (folder/Level N.json)"

  // What the last LoadLevel built.
  const LevelBuildReport& lastBuild() const { return lastBuild_; }
  LevelSummary LastBuildSummary() const override;

 protected:
  void Awake() override;

 private:
  LevelBuildReport lastBuild_;
  int shippedCount_ = 0;
};

}  // namespace hc
