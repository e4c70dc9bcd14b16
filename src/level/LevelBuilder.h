#pragma once
// The steps the game's and the editor's level loaders share: building one item from its record,
// building the road, and placing the bends and enemy spawners that a newer level derives from its
// road. Counts of what was built go into a LevelBuildReport.

#include <set>
#include <string>
#include <vector>

#include "core/SessionHooks.h"
#include "level/LevelData.h"
#include "platform/GameObject.h"

namespace hc {

class PathGenerator;

// What a build made of a level record (the session flow's run summary reads it as it is).
using LevelBuildReport = LevelSummary;

class LevelBuilder {
 public:
  LevelBuilder(const std::vector<std::string>& prefabs, Transform* parent, LevelBuildReport& report)
      : prefabs_(prefabs), parent_(parent), report_(report) {}

  // Instantiates the template of the record's id under the parent and loads the record into it.
  // A bad id or a template that is not built yet skips the item (one log line per id).
  GameObject* BuildItem(const LevelItemData& record);
  // Instantiates the road template under the parent and generates the road from the record.
  PathGenerator* BuildRoad(const std::string& roadTemplate, const NewLevelData& level);
  // One spawner ahead of the follower, then a bend and a spawner at every turn point of the follower.
  // Spawners are appended to the level controller's list (the first active, the others inactive).
  void PlaceBendsAndSpawners(float firstSpawnerAhead);
  // How far along the stretch after a bend its spawner stands (the crowd sets it off on entering
  // the stretch; the stream then meets the crowd in view of the camera).
  static constexpr float kBendSpawnerAhead = 40.f;

  // Instantiates a template by id at a world placement (null, logged once, when there is none).
  GameObject* Spawn(int id, const Vec3& position, const Quat& rotation);

 private:
  bool HasTemplate(int id);

  const std::vector<std::string>& prefabs_;
  Transform* parent_;
  LevelBuildReport& report_;
  std::set<int> reported_;
};

// The rotate transform of a bend item: its IRotateController's, else its child "RotateTransform",
// else the bend itself.
Transform* BendRotateTransform(GameObject& bend);

}  // namespace hc
