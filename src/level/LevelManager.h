#pragma once
// The level editor's loader: opens a stored level for editing, or builds it as the game would for a
// play-test (TryLevel), and places the bends of a road built in the editor's scene. Present only in
// the editor's scene.
//
// Hooks for the editor (all optional):
//  - editorPlaneObjects: the editor's list of grid road pieces; loading for editing clears it, fills
//    it with every loaded item that carries an IEditorPlane, and reverses it.
//  - OnTryLevelRoad: the play-test's road, to be handed to the editor's path follower.
//  - OnTryLevelStart: the play-test level id, once the level is built and baked.

#include <string>
#include <vector>

#include "level/LevelBuilder.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class PathCreator;

class LevelManager : public Component {
 public:
  static inline Ref<LevelManager> instance;
  static inline Notification<PathCreator*> OnTryLevelRoad;
  static inline Notification<int> OnTryLevelStart;
  static constexpr float kFirstSpawnerAhead = 30.f;

  std::vector<std::string> levelPrefabs;  // the editor's template list
  Ref<GameObject> levelParent;
  std::string roadPrefab = "Road";
  int levelIdToLoad = 1;
  static constexpr const char* kShippedLevels = "GameData/Levels/";
  // Under the game's content folder; the shipped folder also reads the player's saved levels first.
  std::string levelsPath = kShippedLevels;
  std::vector<int> notLoadIds{0, 1, 2, 3, 4, 5, 6, 7, 8, 49, 50, 51, 52, 9, 13};
  std::vector<Ref<GameObject>>* editorPlaneObjects = nullptr;

  LevelManager();

  void LoadLevel() { LoadLevelWithId(levelIdToLoad); }
  void LoadLevelWithId(int levelId);
  void TryLevel(int levelId);
  // Places a bend and a spawner at each turn point of the path follower (the first spawner 30 units
  // ahead of it), with the game's templates, under this loader's level parent.
  void InitializeRotateControllers();

  const LevelBuildReport& lastBuild() const { return lastBuild_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Replaces the level parent at once and reads the record; null (logged) when there is none.
  std::shared_ptr<const NewLevelData> Prepare(int levelId);
  std::vector<std::string> GamePrefabs() const;

  LevelBuildReport lastBuild_;
  Notification<>::Token turnToken_ = 0;
};

}  // namespace hc
