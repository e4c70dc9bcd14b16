#pragma once
// The current level's enemy spawners, finish places and end-of-level rules. The flags isFail and
// isSuccess make a win and a loss mutually exclusive, each at most once per scene.

#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class PathCreator;

class LevelController : public Component {
 public:
  static inline Ref<LevelController> instance;

  Ref<PathCreator> pathCreator;
  std::vector<Ref<GameObject>> enemySpawners;  // in the order they take turns
  std::vector<Ref<GameObject>> finishTs;       // the soldiers' places at the finish
  Ref<GameObject> enemyFinishT;                // the enemies' target at the finish
  int enemySpawnerCount = 0;
  int transitionCharCount = 0;
  bool isFail = false;
  bool isSuccess = false;
  // Obstacle id -> soldiers lost to it, by id; a flat list that keeps its room, so the first
  // soldier an obstacle takes in the middle of a run allocates nothing.
  std::vector<std::pair<int, int>> obstacleKillValues;
  bool isNewLevelSystem = true;  // the level is built from level records at run time

  bool IsFail() const { return isFail; }
  void SetIsFail(bool value) { isFail = value; }

  void LevelSuccess();
  void LevelFail();
  void ChangeSpawner();
  void SetDeadCharacters(int oID);
  void SendEvents();

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The living enemies one spawner hands to the next at a bend.
  std::vector<Ref<GameObject>> handover_;
  static void StopFollower();
};

}  // namespace hc
