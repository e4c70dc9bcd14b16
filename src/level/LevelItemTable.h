#pragma once
// The one table that maps a level item id (levelItemID of a level record) to the template recipe
// the loaders instantiate. Ids that the loaders and the level capture rely on are fixed: 9 enemy
// wave spawner, 11 side building, 13 bend, 16 + n gun pick-up n, 37 metal ball system, 54 ground,
// 55 barrier, 56 ground edge (54-56 are left out when a level is opened for editing) and 57 the
// mirrored bend (left out, with 9 and 13, when a newer level derives them from its road).
// docs/levels.md lists every id.

#include <string>
#include <vector>

namespace hc {

enum class LevelItemGroup {
  EditorRoad,  // road pieces and markers of the level editor; never built in a played level
  Enemies,
  Surroundings,
  Army,  // gates, pick-ups, collectable soldiers
  Road,  // bends and ground
  Hazard,
  LevelSystem,
  Finish,
  Reserved,  // no item uses this id yet
};

struct LevelItemKind {
  int id;
  std::string name;    // kind name, e.g. "Hammer"
  std::string recipe;  // template recipe name, "LevelItem.Hammer"; empty for reserved ids
  LevelItemGroup group;
};

namespace LevelItemIds {
inline constexpr int kEnemySpawner = 9;
inline constexpr int kEnemyGroupSpawner = 10;
inline constexpr int kSideBuilding = 11;
inline constexpr int kCollectableStickman = 12;
inline constexpr int kBend = 13;
inline constexpr int kArithmeticGate = 14;
inline constexpr int kHalfMergeGate = 15;
inline constexpr int kFirstGun = 16;  // gun pick-up n is kFirstGun + n
inline constexpr int kGunCount = 13;  // weapons 0 to 12
inline constexpr int kGunSlots = 21;  // ids 16 to 36 are kept for gun pick-ups
inline constexpr int kMetalBallSystem = 37;
inline constexpr int kAxe = 38;
inline constexpr int kHammer = 39;
inline constexpr int kThorn = 40;
inline constexpr int kHangerAxe = 41;
inline constexpr int kThornPlatform = 42;
inline constexpr int kTurningChopper = 43;
inline constexpr int kHorizontalFirst = 44;
inline constexpr int kHorizontalSecond = 45;
inline constexpr int kMovedSpike = 46;
inline constexpr int kMovingSaw = 47;
inline constexpr int kMovingSpike = 48;
inline constexpr int kWaypoint = 51;
inline constexpr int kFinishArea = 53;
inline constexpr int kGround = 54;
inline constexpr int kBarrier = 55;
inline constexpr int kGroundEdge = 56;
inline constexpr int kBendMirrored = 57;
inline constexpr int kSaw = 58;
inline constexpr int kSpikedRotatePlatform = 59;
inline constexpr int kSpike = 60;
inline constexpr int kSquashBall = 61;
inline constexpr int kBallCylinder = 62;
inline constexpr int kWhirligig = 63;
inline constexpr int kEnemyBridge = 64;
inline constexpr int kEnemyTruck = 65;
inline constexpr int kLavaPool = 66;
inline constexpr int kFireWall = 67;
inline constexpr int kSpikePool = 68;
inline constexpr int kSpikeBridge = 69;
inline constexpr int kSpikeRoad = 70;
inline constexpr int kBoiler = 71;
inline constexpr int kVacuum = 72;
inline constexpr int kFullMergeGate = 73;
inline constexpr int kMine = 74;
inline constexpr int kSpikePoolWithButton = 75;
inline constexpr int kCount = 76;  // ids 0 .. kCount - 1
}  // namespace LevelItemIds

// Every id from 0 to LevelItemIds::kCount - 1, in id order.
const std::vector<LevelItemKind>& LevelItemTable();
// The kind of an id, or null when the id is outside the table.
const LevelItemKind* FindLevelItemKind(int id);
// Template recipe names indexed by id (empty for reserved ids): the loaders' template list.
std::vector<std::string> LevelItemRecipes();

}  // namespace hc
