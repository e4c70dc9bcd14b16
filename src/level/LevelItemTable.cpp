/*
 * Builds the fixed table that ties each level item id to a name, a template recipe and a group,
 * and serves it in three forms: the whole list, a checked lookup by id and a bare list of recipes.
 * The table is built on first use and is constant afterwards, so pointers into it stay valid while
 * the program runs. An entry's position is its id, and all lookups depend on that.
 */
#include "level/LevelItemTable.h"

namespace hc {
namespace {

std::vector<LevelItemKind> BuildTable() {
  using G = LevelItemGroup;
  // Sized up front so that entries can be set in any order; set does not check the id, which must
  // be below kCount.
  std::vector<LevelItemKind> t(LevelItemIds::kCount);
  // Setting an id again replaces its whole entry, which is how the named kinds below take over
  // from the reserved placeholders.
  auto set = [&](int id, const std::string& name, G group) {
    t[id] = LevelItemKind{id, name, group == G::Reserved ? std::string() : "LevelItem." + name, group};
  };
  // Must run before the named entries. Ids left unnamed afterwards, 29 to 36 and 52, stay Reserved
  // with an empty recipe; without this pass they would read as id 0 in group EditorRoad, the
  // enum's zero value.
  for (int id = 0; id < LevelItemIds::kCount; ++id) set(id, "Reserved" + std::to_string(id), G::Reserved);

  // Editor road pieces and markers (left out when the editor tries a level).
  set(0, "RoadStart", G::EditorRoad);
  set(1, "RoadFlatA", G::EditorRoad);
  set(2, "RoadFlatB", G::EditorRoad);
  set(3, "RoadJunctionA", G::EditorRoad);
  set(4, "RoadJunctionB", G::EditorRoad);
  set(5, "RoadJunctionC", G::EditorRoad);
  set(6, "RoadJunctionD", G::EditorRoad);
  set(7, "RoadCross", G::EditorRoad);
  set(8, "RoadEndA", G::EditorRoad);
  set(49, "RoadEndB", G::EditorRoad);
  set(50, "RoadEndC", G::EditorRoad);
  set(LevelItemIds::kWaypoint, "Waypoint", G::EditorRoad);

  set(LevelItemIds::kEnemySpawner, "EnemySpawner", G::Enemies);
  set(LevelItemIds::kEnemyGroupSpawner, "EnemyGroupSpawner", G::Enemies);
  set(LevelItemIds::kSideBuilding, "SideBuilding", G::Surroundings);
  set(LevelItemIds::kCollectableStickman, "CollectableStickman", G::Army);
  set(LevelItemIds::kBend, "Bend", G::Road);
  set(LevelItemIds::kArithmeticGate, "ArithmeticGate", G::Army);
  set(LevelItemIds::kHalfMergeGate, "HalfMergeGate", G::Army);
  // Fills ids 16 to 28 with GunPickup0 to GunPickup12. The slots end at 36: a gun with n = 21
  // would land on id 37 and be replaced by the MetalBallSystem line that follows.
  for (int n = 0; n < LevelItemIds::kGunCount; ++n)
    set(LevelItemIds::kFirstGun + n, "GunPickup" + std::to_string(n), G::Army);
  set(LevelItemIds::kMetalBallSystem, "MetalBallSystem", G::LevelSystem);
  set(LevelItemIds::kAxe, "Axe", G::Hazard);
  set(LevelItemIds::kHammer, "Hammer", G::Hazard);
  set(LevelItemIds::kThorn, "Thorn", G::Hazard);
  set(LevelItemIds::kHangerAxe, "HangerAxe", G::Hazard);
  set(LevelItemIds::kThornPlatform, "ThornPlatform", G::Hazard);
  set(LevelItemIds::kTurningChopper, "TurningChopper", G::Hazard);
  set(LevelItemIds::kHorizontalFirst, "HorizontalFirst", G::Hazard);
  set(LevelItemIds::kHorizontalSecond, "HorizontalSecond", G::Hazard);
  set(LevelItemIds::kMovedSpike, "MovedSpike", G::Hazard);
  set(LevelItemIds::kMovingSaw, "MovingSaw", G::Hazard);
  set(LevelItemIds::kMovingSpike, "MovingSpike", G::Hazard);
  set(LevelItemIds::kFinishArea, "FinishArea", G::Finish);
  set(LevelItemIds::kGround, "Ground", G::Road);
  set(LevelItemIds::kBarrier, "Barrier", G::Road);
  set(LevelItemIds::kGroundEdge, "GroundEdge", G::Road);
  set(LevelItemIds::kBendMirrored, "BendMirrored", G::Road);
  set(LevelItemIds::kSaw, "Saw", G::Hazard);
  set(LevelItemIds::kSpikedRotatePlatform, "SpikedRotatePlatform", G::Hazard);
  set(LevelItemIds::kSpike, "Spike", G::Hazard);
  set(LevelItemIds::kSquashBall, "SquashBall", G::Hazard);
  set(LevelItemIds::kBallCylinder, "BallCylinder", G::Hazard);
  set(LevelItemIds::kWhirligig, "Whirligig", G::Hazard);
  set(LevelItemIds::kEnemyBridge, "EnemyBridge", G::Enemies);
  set(LevelItemIds::kEnemyTruck, "EnemyTruck", G::Enemies);
  set(LevelItemIds::kLavaPool, "LavaPool", G::LevelSystem);
  set(LevelItemIds::kFireWall, "FireWall", G::LevelSystem);
  set(LevelItemIds::kSpikePool, "SpikePool", G::LevelSystem);
  set(LevelItemIds::kSpikeBridge, "SpikeBridge", G::LevelSystem);
  set(LevelItemIds::kSpikeRoad, "SpikeRoad", G::LevelSystem);
  set(LevelItemIds::kBoiler, "Boiler", G::LevelSystem);
  set(LevelItemIds::kVacuum, "Vacuum", G::LevelSystem);
  set(LevelItemIds::kFullMergeGate, "FullMergeGate", G::Army);
  set(LevelItemIds::kMine, "Mine", G::Hazard);
  set(LevelItemIds::kSpikePoolWithButton, "SpikePoolWithButton", G::LevelSystem);
  return t;
}

}  // namespace

const std::vector<LevelItemKind>& LevelItemTable() {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together.
  static const std::vector<LevelItemKind> table = BuildTable();
  return table;
}

const LevelItemKind* FindLevelItemKind(int id) {
  const auto& t = LevelItemTable();
  // The negative test has to come before the cast, which would turn -1 into a very large index.
  if (id < 0 || id >= static_cast<int>(t.size())) return nullptr;
  return &t[static_cast<size_t>(id)];
}

std::vector<std::string> LevelItemRecipes() {
  std::vector<std::string> out;
  // Empty recipes are kept on purpose: dropping them would shift every later recipe away from its
  // id. LevelBuilder treats an empty recipe as having no template.
  for (const LevelItemKind& k : LevelItemTable()) out.push_back(k.recipe);
  return out;
}

}  // namespace hc
