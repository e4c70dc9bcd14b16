#pragma once
// Level records: a level is a list of placed items (which template, where, and the settings of the
// item's components) plus the road's anchor points. The records are stored as JSON whose keys are
// exactly the field names below, so renaming a field loses it in every stored level. A per-item
// record that the item does not carry is absent (null in the file).
//
// Each record lists its fields once, with their stored names, in stored order:
// `Fields(f, r...)` calls f(name, r.field...) for every field. The level file's reader and writer
// (LevelJson.cpp) and the components that copy a record to and from their own fields of the same
// names (EnemySpawner) all go through it, so a new field is one line of the record and one of its
// list.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace hc {

class GameObject;
class Transform;

struct TransformSaveData {
  Vec3 spawnPoint{0.f};                    // world position
  Quat spawnRotation{1.f, 0.f, 0.f, 0.f};  // world rotation
  Vec3 spawnScale{1.f};                    // local scale

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("spawnPoint", r.spawnPoint...);
    f("spawnRotation", r.spawnRotation...);
    f("spawnScale", r.spawnScale...);
  }

  TransformSaveData() = default;
  TransformSaveData(const Vec3& point, const Quat& rotation, const Vec3& scale)
      : spawnPoint(point), spawnRotation(rotation), spawnScale(scale) {}
  // World position, then world rotation, then local scale.
  void SetTransform(GameObject& gameObject) const;
};

struct ObstacleData {
  int obstacleId = 0;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("obstacleId", r.obstacleId...);
  }
};

enum class DoorType { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };
// How many kinds a stored enumeration has (the reader rejects others).
constexpr int EnumCount(DoorType) { return 4; }

// One panel of an arithmetic gate.
struct SingleDoor {
  // Glyphs indexed by DoorType; not stored with the level.
  static constexpr std::array<const char*, 4> kOperators{"+", "-", "x", "\xC3\xB7"};

  DoorType doorType = DoorType::Add;
  float doorValue = 0.f;
  std::string operatorString;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("doorType", r.doorType...);
    f("doorValue", r.doorValue...);
    f("operatorString", r.operatorString...);
  }

  SingleDoor() = default;
  SingleDoor(DoorType type, float value);
  // From a panel's name such as "Multiply_2": the first part chooses the operation, the second is
  // the operand. An unknown operation keeps Add with an empty glyph.
  static SingleDoor FromName(const std::string& panelName);
  explicit SingleDoor(const Transform& panel);

  std::string ToDoorName() const;  // "Divide_2"
  std::string ToDoorText() const;  // "÷2"
};
const char* DoorTypeName(DoorType type);
// Shortest decimal text of a gate operand ("2", "0.5").
std::string ShortestNumberText(float value);

struct Door {
  std::vector<SingleDoor> singleDoors;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("singleDoors", r.singleDoors...);
  }
  Door() = default;
  // One panel per child of the gate, in child order.
  explicit Door(const Transform& gate);
};

struct EnemySpawnerData {
  float enemySpawnRate = 0.f;
  float enemySpeed = 0.f;
  float bigEnemyPercent = 0.f;
  float bossPercent = 0.f;
  float bomberPercent = 0.f;
  float ninjaPercent = 0.f;
  int maxEnemyCount = 0;
  int enemyLifeCount = 0;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("enemySpawnRate", r.enemySpawnRate...);
    f("enemySpeed", r.enemySpeed...);
    f("bigEnemyPercent", r.bigEnemyPercent...);
    f("bossPercent", r.bossPercent...);
    f("bomberPercent", r.bomberPercent...);
    f("ninjaPercent", r.ninjaPercent...);
    f("maxEnemyCount", r.maxEnemyCount...);
    f("enemyLifeCount", r.enemyLifeCount...);
  }
};

struct GroupEnemySpawnerData {
  float enemySpeed = 0.f;
  float bigEnemyPercent = 0.f;
  float bossPercent = 0.f;
  int maxEnemyCount = 0;
  int enemyLifeCount = 0;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("enemySpeed", r.enemySpeed...);
    f("bigEnemyPercent", r.bigEnemyPercent...);
    f("bossPercent", r.bossPercent...);
    f("maxEnemyCount", r.maxEnemyCount...);
    f("enemyLifeCount", r.enemyLifeCount...);
  }
};

// Part of the format; nothing fills or reads it.
struct GunData {
  bool isRotating = false;
  int gunIndex = 0;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("isRotating", r.isRotating...);
    f("gunIndex", r.gunIndex...);
  }
};

struct MovingObstacleData {
  bool isMovingRight = false;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("isMovingRight", r.isMovingRight...);
  }
};

struct RotateObjectData {
  float rotateSpeed = 0.f;
  Vec3 rotateVector{0.f};

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("rotateSpeed", r.rotateSpeed...);
    f("rotateVector", r.rotateVector...);
  }
};

// A bend: the local placement of its rotate transform.
struct RotaterData {
  Vec3 pos{0.f};
  Quat rot{1.f, 0.f, 0.f, 0.f};
  Vec3 scale{1.f};

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("pos", r.pos...);
    f("rot", r.rot...);
    f("scale", r.scale...);
  }
  RotaterData() = default;
  explicit RotaterData(const Transform& t);  // local position, rotation, scale
};

// The trigger volume of a fire wall or a spike bridge.
struct GameSystemData {
  Vec3 triggerPos{0.f};
  Quat triggerRot{1.f, 0.f, 0.f, 0.f};
  Vec3 triggerScale{1.f};

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("triggerPos", r.triggerPos...);
    f("triggerRot", r.triggerRot...);
    f("triggerScale", r.triggerScale...);
  }
  GameSystemData() = default;
  explicit GameSystemData(const Transform& trigger);  // world position, world rotation, local scale
};

struct MetalBallData {
  float ballSpeed = 0.f;
  float rotateSpeed = 0.f;
  Vec3 metalBallPos{0.f};
  Vec3 metalBallScale{1.f};
  Quat metalBallRot{1.f, 0.f, 0.f, 0.f};
  Vec3 triggerPos{0.f};
  Quat triggerRot{1.f, 0.f, 0.f, 0.f};
  Vec3 triggerScale{1.f};

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("ballSpeed", r.ballSpeed...);
    f("rotateSpeed", r.rotateSpeed...);
    f("metalBallPos", r.metalBallPos...);
    f("metalBallScale", r.metalBallScale...);
    f("metalBallRot", r.metalBallRot...);
    f("triggerPos", r.triggerPos...);
    f("triggerRot", r.triggerRot...);
    f("triggerScale", r.triggerScale...);
  }
};

struct EnemyTruckData {
  int enemyCount = 0;
  Vec3 truckPos{0.f};
  Vec3 truckScale{1.f};
  Quat truckRot{1.f, 0.f, 0.f, 0.f};
  Vec3 triggerPos{0.f};
  Quat triggerRot{1.f, 0.f, 0.f, 0.f};
  Vec3 triggerScale{1.f};

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("enemyCount", r.enemyCount...);
    f("truckPos", r.truckPos...);
    f("truckScale", r.truckScale...);
    f("truckRot", r.truckRot...);
    f("triggerPos", r.triggerPos...);
    f("triggerRot", r.triggerRot...);
    f("triggerScale", r.triggerScale...);
  }
};

enum class PoolType { LavaPool = 0, SpikePool = 1 };
constexpr int EnumCount(PoolType) { return 2; }

struct PoolSystemData {
  float maxDropCount = 0.f;
  PoolType poolType = PoolType::LavaPool;
  Vec3 triggerPos{0.f};
  Quat triggerRot{1.f, 0.f, 0.f, 0.f};
  Vec3 triggerScale{1.f};

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("maxDropCount", r.maxDropCount...);
    f("poolType", r.poolType...);
    f("triggerPos", r.triggerPos...);
    f("triggerRot", r.triggerRot...);
    f("triggerScale", r.triggerScale...);
  }
};

struct SquashBallData {
  float firstTimeDelay = 0.f;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("firstTimeDelay", r.firstTimeDelay...);
  }
};

struct EnemyBridgeData {
  int spawnCount = 0;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("spawnCount", r.spawnCount...);
  }
};

// One placed item. Fields in stored order.
struct LevelItemData {
  int levelItemID = 0;  // index of the item's template in the loader's template list
  TransformSaveData transformSaveData;
  std::optional<ObstacleData> obstacleData;
  std::optional<Door> doorData;
  std::optional<EnemySpawnerData> enemySpawnerData;
  std::optional<GroupEnemySpawnerData> groupEnemySpawnerData;
  std::optional<GunData> gunData;
  std::optional<MovingObstacleData> movingObstacleData;
  std::optional<RotateObjectData> rotateObject;
  std::optional<RotaterData> rotaterData;
  std::optional<GameSystemData> gameSystemData;
  std::optional<MetalBallData> metalBallData;
  std::optional<EnemyTruckData> enemyTruckData;
  std::optional<PoolSystemData> poolSystemData;
  std::optional<::hc::SquashBallData> SquashBallData;  // stored with a capital letter
  std::optional<EnemyBridgeData> enemyBridgeData;

  template <typename F, typename... R>
  static void Fields(F&& f, R&... r) {
    f("levelItemID", r.levelItemID...);
    f("transformSaveData", r.transformSaveData...);
    f("obstacleData", r.obstacleData...);
    f("doorData", r.doorData...);
    f("enemySpawnerData", r.enemySpawnerData...);
    f("groupEnemySpawnerData", r.groupEnemySpawnerData...);
    f("gunData", r.gunData...);
    f("movingObstacleData", r.movingObstacleData...);
    f("rotateObject", r.rotateObject...);
    f("rotaterData", r.rotaterData...);
    f("gameSystemData", r.gameSystemData...);
    f("metalBallData", r.metalBallData...);
    f("enemyTruckData", r.enemyTruckData...);
    f("poolSystemData", r.poolSystemData...);
    f("SquashBallData", r.SquashBallData...);
    f("enemyBridgeData", r.enemyBridgeData...);
  }
};

struct PathPointsData {
  std::vector<Vec3> points;  // road anchors in world coordinates, in road order
};

struct NewLevelData {
  std::vector<LevelItemData> levelItemDatas;
  PathPointsData pathPointsData;
  void AddLevelItem(LevelItemData item) { levelItemDatas.push_back(std::move(item)); }
};

}  // namespace hc
