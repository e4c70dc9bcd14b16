/*
 * Reads level records from JSON and writes them back under the same keys. Reading is strict: small
 * typed readers check each value and throw BadField with the full key path. ParseLevelJson catches
 * it at two depths, so a bad item costs only that item while a bad road or top-level structure
 * costs the whole level. Writing mirrors this with one WriteRecord per ReadRecord, in stored order
 * and with floats shortened by F. The key strings appear once in each half and must be changed
 * together.
 */
#include "level/LevelJson.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace hc {
namespace {

using nlohmann::ordered_json;
using Json = nlohmann::json;

// A field that is missing, mistyped or out of range; names the key path.
struct BadField {
  // Full path from the root, such as "levelItemDatas[3].transformSaveData.spawnPoint.x".
  std::string key;
  // Printed straight after the key in the log, so it starts with a verb, as in "is missing".
  std::string problem;
};

// Applies to every float read here, speeds, percentages and scales as well as positions. The limit
// itself is accepted.
constexpr float kWorldLimit = 1e6f;

// The path argument is either empty or ends in a dot, so path + key is the full name. The result
// refers into obj and must not outlive it.
const Json& Field(const Json& obj, const std::string& key, const std::string& path) {
  auto it = obj.find(key);
  if (it == obj.end()) throw BadField{path + key, "is missing"};
  return *it;
}

float ReadFloat(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  // Integers count as numbers too, so a plain 2 is accepted for a float field.
  if (!v.is_number()) throw BadField{path + key, "is not a number"};
  const double d = v.get<double>();
  // Tested as a double, before narrowing: 1e300 is reported as out of range rather than becoming
  // an infinite float.
  if (!std::isfinite(d) || std::fabs(d) > kWorldLimit) throw BadField{path + key, "is out of range"};
  return static_cast<float>(d);
}

int ReadInt(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  // A number written with a fraction part fails here, even 3.0, so whole-number fields must be
  // written without a decimal point.
  if (!v.is_number_integer()) throw BadField{path + key, "is not an integer"};
  const auto i = v.get<int64_t>();
  if (i < -1000000 || i > 1000000) throw BadField{path + key, "is out of range"};
  return static_cast<int>(i);
}

bool ReadBool(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  // Only the JSON literals true and false pass; 0 and 1 are refused.
  if (!v.is_boolean()) throw BadField{path + key, "is not true or false"};
  return v.get<bool>();
}

std::string ReadString(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  if (!v.is_string()) throw BadField{path + key, "is not a text"};
  return v.get<std::string>();
}

const Json& ReadObject(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  // null is not an object either, so a required object cannot be nulled out the way a per-item
  // record can.
  if (!v.is_object()) throw BadField{path + key, "is not an object"};
  return v;
}

Vec3 ReadVec3(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = ReadObject(obj, key, path);
  const std::string p = path + key + ".";
  // Braced initialisers are evaluated from left to right, so with several bad components x is
  // named before y and z.
  return {ReadFloat(v, "x", p), ReadFloat(v, "y", p), ReadFloat(v, "z", p)};
}

Quat ReadQuat(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = ReadObject(obj, key, path);
  const std::string p = path + key + ".";
  const float x = ReadFloat(v, "x", p);
  const float y = ReadFloat(v, "y", p);
  const float z = ReadFloat(v, "z", p);
  const float w = ReadFloat(v, "w", p);
  // The file stores x, y, z, w, but the constructor takes w first; swapping them would silently
  // give another rotation.
  const Quat q(w, x, y, z);
  const float len = glm::length(q);
  // A near-zero quaternion has no direction to normalise, so it is refused before the division
  // below. As an example of rescaling, (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1), while a
  // length of 1.00005 is left as it is.
  if (len < 1e-4f) throw BadField{path + key, "is not a rotation (zero quaternion)"};
  // Stored rotations are unit length to the precision written; only a visibly off one is rescaled,
  // so reading and writing a record gives the same text.
  return std::fabs(len - 1.f) > 1e-4f ? q / len : q;
}

template <typename E>
E ReadEnum(const Json& obj, const std::string& key, const std::string& path, int count) {
  // count is the number of enumerators, which must be numbered from 0 without gaps. With count 4
  // the value 4 is refused as "is not one of 0..3". Adding an enumerator means raising the count
  // at the call.
  const int i = ReadInt(obj, key, path);
  if (i < 0 || i >= count) throw BadField{path + key, "is not one of 0.." + std::to_string(count - 1)};
  return static_cast<E>(i);
}

// A per-item record: null or absent means the item does not carry it.
template <typename T, typename Fn>
void ReadRecord(const Json& item, const std::string& key, const std::string& path, std::optional<T>& out, Fn read) {
  auto it = item.find(key);
  if (it == item.end() || it->is_null()) return;
  if (!it->is_object()) throw BadField{path + key, "is neither null nor an object"};
  // Assigned only after read returns, so a BadField thrown inside leaves the optional empty. The
  // callback gets the extended prefix, such as "levelItemDatas[3].doorData.", for its own
  // messages.
  out = read(*it, path + key + ".");
}

LevelItemData ReadItem(const Json& j, const std::string& path) {
  // The path ends in a dot for joining; it is cut off here so the message names
  // "levelItemDatas[3]".
  if (!j.is_object()) throw BadField{path.substr(0, path.size() - 1), "is not an object"};
  LevelItemData d;
  // Only the general integer range is checked here. Whether the id has a template is decided at
  // build time by LevelBuilder::HasTemplate.
  d.levelItemID = ReadInt(j, "levelItemID", path);
  {
    const Json& t = ReadObject(j, "transformSaveData", path);
    const std::string p = path + "transformSaveData.";
    // One after the other, so the first bad field is the one named.
    const Vec3 point = ReadVec3(t, "spawnPoint", p);
    const Quat rotation = ReadQuat(t, "spawnRotation", p);
    const Vec3 scale = ReadVec3(t, "spawnScale", p);
    d.transformSaveData = TransformSaveData(point, rotation, scale);
  }
  ReadRecord(j, "obstacleData", path, d.obstacleData,
             [](const Json& r, const std::string& p) { return ObstacleData{ReadInt(r, "obstacleId", p)}; });
  ReadRecord(j, "doorData", path, d.doorData, [](const Json& r, const std::string& p) {
    // A door record must have its list, but the list may be empty, which gives a gate without
    // panels.
    const Json& arr = Field(r, "singleDoors", p);
    if (!arr.is_array()) throw BadField{p + "singleDoors", "is not a list"};
    Door door;
    for (size_t i = 0; i < arr.size(); ++i) {
      // Panels are indexed in the path as well, for example
      // "levelItemDatas[0].doorData.singleDoors[1].doorValue".
      const std::string q = p + "singleDoors[" + std::to_string(i) + "].";
      if (!arr[i].is_object()) throw BadField{q.substr(0, q.size() - 1), "is not an object"};
      SingleDoor s;
      s.doorType = ReadEnum<DoorType>(arr[i], "doorType", q, 4);
      s.doorValue = ReadFloat(arr[i], "doorValue", q);
      // The glyph is taken from the file as it stands and is not derived again from doorType.
      s.operatorString = ReadString(arr[i], "operatorString", q);
      door.singleDoors.push_back(std::move(s));
    }
    return door;
  });
  // Once a record is present, all its fields are required; the defaults in the struct do not fill
  // gaps. One missing key rejects the entire item, so a new field read this way also rejects items
  // stored before it existed.
  ReadRecord(j, "enemySpawnerData", path, d.enemySpawnerData, [](const Json& r, const std::string& p) {
    EnemySpawnerData e;
    e.enemySpawnRate = ReadFloat(r, "enemySpawnRate", p);
    e.enemySpeed = ReadFloat(r, "enemySpeed", p);
    e.bigEnemyPercent = ReadFloat(r, "bigEnemyPercent", p);
    e.bossPercent = ReadFloat(r, "bossPercent", p);
    e.bomberPercent = ReadFloat(r, "bomberPercent", p);
    e.ninjaPercent = ReadFloat(r, "ninjaPercent", p);
    e.maxEnemyCount = ReadInt(r, "maxEnemyCount", p);
    e.enemyLifeCount = ReadInt(r, "enemyLifeCount", p);
    return e;
  });
  ReadRecord(j, "groupEnemySpawnerData", path, d.groupEnemySpawnerData, [](const Json& r, const std::string& p) {
    GroupEnemySpawnerData e;
    e.enemySpeed = ReadFloat(r, "enemySpeed", p);
    e.bigEnemyPercent = ReadFloat(r, "bigEnemyPercent", p);
    e.bossPercent = ReadFloat(r, "bossPercent", p);
    e.maxEnemyCount = ReadInt(r, "maxEnemyCount", p);
    e.enemyLifeCount = ReadInt(r, "enemyLifeCount", p);
    return e;
  });
  ReadRecord(j, "gunData", path, d.gunData, [](const Json& r, const std::string& p) {
    // The values are matched to GunData's members by position, so this order must follow the
    // struct's declaration.
    return GunData{ReadBool(r, "isRotating", p), ReadInt(r, "gunIndex", p)};
  });
  ReadRecord(j, "movingObstacleData", path, d.movingObstacleData,
             [](const Json& r, const std::string& p) { return MovingObstacleData{ReadBool(r, "isMovingRight", p)}; });
  ReadRecord(j, "rotateObject", path, d.rotateObject, [](const Json& r, const std::string& p) {
    return RotateObjectData{ReadFloat(r, "rotateSpeed", p), ReadVec3(r, "rotateVector", p)};
  });
  ReadRecord(j, "rotaterData", path, d.rotaterData, [](const Json& r, const std::string& p) {
    RotaterData e;
    e.pos = ReadVec3(r, "pos", p);
    e.rot = ReadQuat(r, "rot", p);
    e.scale = ReadVec3(r, "scale", p);
    return e;
  });
  ReadRecord(j, "gameSystemData", path, d.gameSystemData, [](const Json& r, const std::string& p) {
    GameSystemData e;
    e.triggerPos = ReadVec3(r, "triggerPos", p);
    e.triggerRot = ReadQuat(r, "triggerRot", p);
    e.triggerScale = ReadVec3(r, "triggerScale", p);
    return e;
  });
  // Members are assigned by name here, so the order of reads matters only for which bad field gets
  // reported first.
  ReadRecord(j, "metalBallData", path, d.metalBallData, [](const Json& r, const std::string& p) {
    MetalBallData e;
    e.ballSpeed = ReadFloat(r, "ballSpeed", p);
    e.rotateSpeed = ReadFloat(r, "rotateSpeed", p);
    e.metalBallPos = ReadVec3(r, "metalBallPos", p);
    e.metalBallScale = ReadVec3(r, "metalBallScale", p);
    e.metalBallRot = ReadQuat(r, "metalBallRot", p);
    e.triggerPos = ReadVec3(r, "triggerPos", p);
    e.triggerRot = ReadQuat(r, "triggerRot", p);
    e.triggerScale = ReadVec3(r, "triggerScale", p);
    return e;
  });
  ReadRecord(j, "enemyTruckData", path, d.enemyTruckData, [](const Json& r, const std::string& p) {
    EnemyTruckData e;
    e.enemyCount = ReadInt(r, "enemyCount", p);
    e.truckPos = ReadVec3(r, "truckPos", p);
    e.truckScale = ReadVec3(r, "truckScale", p);
    e.truckRot = ReadQuat(r, "truckRot", p);
    e.triggerPos = ReadVec3(r, "triggerPos", p);
    e.triggerRot = ReadQuat(r, "triggerRot", p);
    e.triggerScale = ReadVec3(r, "triggerScale", p);
    return e;
  });
  ReadRecord(j, "poolSystemData", path, d.poolSystemData, [](const Json& r, const std::string& p) {
    PoolSystemData e;
    e.maxDropCount = ReadFloat(r, "maxDropCount", p);
    // The 2 is the number of PoolType values.
    e.poolType = ReadEnum<PoolType>(r, "poolType", p, 2);
    e.triggerPos = ReadVec3(r, "triggerPos", p);
    e.triggerRot = ReadQuat(r, "triggerRot", p);
    e.triggerScale = ReadVec3(r, "triggerScale", p);
    return e;
  });
  // JSON keys are case-sensitive: spelled with a small s, the record would count as absent and be
  // dropped without a message.
  ReadRecord(j, "SquashBallData", path, d.SquashBallData,
             [](const Json& r, const std::string& p) { return SquashBallData{ReadFloat(r, "firstTimeDelay", p)}; });
  ReadRecord(j, "enemyBridgeData", path, d.enemyBridgeData,
             [](const Json& r, const std::string& p) { return EnemyBridgeData{ReadInt(r, "spawnCount", p)}; });
  // Keys that no reader asks for are ignored, so they disappear when the level is written again.
  return d;
}

// ---- writing ------------------------------------------------------------------------------------

// A float as the shortest decimal that reads back as the same float ("0.70710677", not the 17 digits
// of its double).
double F(float v) {
  // Ample room for the shortest text of any float.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return static_cast<double>(v);
  // Casting 0.1f straight to double would print as 0.10000000149011612. Going through the text
  // "0.1" gives the double nearest to 0.1, which prints as 0.1.
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}
// ordered_json keeps the keys in insertion order; the plain json type would sort them by name.
ordered_json V3(const Vec3& v) { return ordered_json{{"x", F(v.x)}, {"y", F(v.y)}, {"z", F(v.z)}}; }
// w is written last, while the constructor in ReadQuat takes it first. Both sides go by key, so
// the order in the file is only presentation.
ordered_json Q4(const Quat& q) { return ordered_json{{"x", F(q.x)}, {"y", F(q.y)}, {"z", F(q.z)}, {"w", F(q.w)}}; }

template <typename T, typename Fn>
void WriteRecord(ordered_json& j, const char* key, const std::optional<T>& rec, Fn write) {
  // An absent record is written as an explicit null, so each item lists the full set of keys.
  // ReadRecord treats null and a missing key alike.
  j[key] = rec ? write(*rec) : ordered_json(nullptr);
}

// The order of statements is the order of keys in the file. A record key that differs from the one
// in ReadItem would not fail on reading; the record would simply come back absent.
ordered_json WriteItem(const LevelItemData& d) {
  ordered_json j;
  j["levelItemID"] = d.levelItemID;
  j["transformSaveData"] = ordered_json{{"spawnPoint", V3(d.transformSaveData.spawnPoint)},
                                        {"spawnRotation", Q4(d.transformSaveData.spawnRotation)},
                                        {"spawnScale", V3(d.transformSaveData.spawnScale)}};
  WriteRecord(j, "obstacleData", d.obstacleData, [](const ObstacleData& r) {
    return ordered_json{{"obstacleId", r.obstacleId}};
  });
  WriteRecord(j, "doorData", d.doorData, [](const Door& r) {
    // Starts as an explicit array so that a gate without panels is written as []. A default value
    // would be written as null, which the reader refuses as "is not a list".
    ordered_json arr = ordered_json::array();
    for (const SingleDoor& s : r.singleDoors)
      arr.push_back(ordered_json{{"doorType", static_cast<int>(s.doorType)},
                                 {"doorValue", F(s.doorValue)},
                                 {"operatorString", s.operatorString}});
    return ordered_json{{"singleDoors", arr}};
  });
  // The two counts bypass F and go out as integers: F returns a double, 10 would be written as
  // 10.0 and ReadInt would refuse it.
  WriteRecord(j, "enemySpawnerData", d.enemySpawnerData, [](const EnemySpawnerData& r) {
    return ordered_json{{"enemySpawnRate", F(r.enemySpawnRate)},   {"enemySpeed", F(r.enemySpeed)},
                        {"bigEnemyPercent", F(r.bigEnemyPercent)}, {"bossPercent", F(r.bossPercent)},
                        {"bomberPercent", F(r.bomberPercent)},     {"ninjaPercent", F(r.ninjaPercent)},
                        {"maxEnemyCount", r.maxEnemyCount},        {"enemyLifeCount", r.enemyLifeCount}};
  });
  WriteRecord(j, "groupEnemySpawnerData", d.groupEnemySpawnerData, [](const GroupEnemySpawnerData& r) {
    return ordered_json{{"enemySpeed", F(r.enemySpeed)},
                        {"bigEnemyPercent", F(r.bigEnemyPercent)},
                        {"bossPercent", F(r.bossPercent)},
                        {"maxEnemyCount", r.maxEnemyCount},
                        {"enemyLifeCount", r.enemyLifeCount}};
  });
  WriteRecord(j, "gunData", d.gunData, [](const GunData& r) {
    return ordered_json{{"isRotating", r.isRotating}, {"gunIndex", r.gunIndex}};
  });
  WriteRecord(j, "movingObstacleData", d.movingObstacleData, [](const MovingObstacleData& r) {
    return ordered_json{{"isMovingRight", r.isMovingRight}};
  });
  WriteRecord(j, "rotateObject", d.rotateObject, [](const RotateObjectData& r) {
    return ordered_json{{"rotateSpeed", F(r.rotateSpeed)}, {"rotateVector", V3(r.rotateVector)}};
  });
  WriteRecord(j, "rotaterData", d.rotaterData, [](const RotaterData& r) {
    return ordered_json{{"pos", V3(r.pos)}, {"rot", Q4(r.rot)}, {"scale", V3(r.scale)}};
  });
  WriteRecord(j, "gameSystemData", d.gameSystemData, [](const GameSystemData& r) {
    return ordered_json{
        {"triggerPos", V3(r.triggerPos)}, {"triggerRot", Q4(r.triggerRot)}, {"triggerScale", V3(r.triggerScale)}};
  });
  WriteRecord(j, "metalBallData", d.metalBallData, [](const MetalBallData& r) {
    return ordered_json{{"ballSpeed", F(r.ballSpeed)},        {"rotateSpeed", F(r.rotateSpeed)},
                        {"metalBallPos", V3(r.metalBallPos)}, {"metalBallScale", V3(r.metalBallScale)},
                        {"metalBallRot", Q4(r.metalBallRot)}, {"triggerPos", V3(r.triggerPos)},
                        {"triggerRot", Q4(r.triggerRot)},     {"triggerScale", V3(r.triggerScale)}};
  });
  WriteRecord(j, "enemyTruckData", d.enemyTruckData, [](const EnemyTruckData& r) {
    return ordered_json{{"enemyCount", r.enemyCount},        {"truckPos", V3(r.truckPos)},
                        {"truckScale", V3(r.truckScale)},    {"truckRot", Q4(r.truckRot)},
                        {"triggerPos", V3(r.triggerPos)},    {"triggerRot", Q4(r.triggerRot)},
                        {"triggerScale", V3(r.triggerScale)}};
  });
  // The pool type is stored as its number, so reordering the enumerators would change the meaning
  // of stored levels. maxDropCount is a float in spite of being a count.
  WriteRecord(j, "poolSystemData", d.poolSystemData, [](const PoolSystemData& r) {
    return ordered_json{{"maxDropCount", F(r.maxDropCount)},
                        {"poolType", static_cast<int>(r.poolType)},
                        {"triggerPos", V3(r.triggerPos)},
                        {"triggerRot", Q4(r.triggerRot)},
                        {"triggerScale", V3(r.triggerScale)}};
  });
  // Must keep the capital S that ReadItem looks for.
  WriteRecord(j, "SquashBallData", d.SquashBallData, [](const SquashBallData& r) {
    return ordered_json{{"firstTimeDelay", F(r.firstTimeDelay)}};
  });
  WriteRecord(j, "enemyBridgeData", d.enemyBridgeData, [](const EnemyBridgeData& r) {
    return ordered_json{{"spawnCount", r.spawnCount}};
  });
  return j;
}

}  // namespace

LevelReadResult ParseLevelJson(std::string_view text, const std::string& source) {
  LevelReadResult result;
  // The last argument turns parse exceptions off; broken text yields a discarded value, which is
  // tested next.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    Log::Warning("Level file " + source + ": not valid JSON; the level is treated as missing");
    return result;
  }
  // Filled locally and moved into the result only at the end, so a failure halfway never hands out
  // a partial level.
  NewLevelData level;
  try {
    if (!root.is_object()) throw BadField{"(top level)", "is not an object"};
    const Json& items = Field(root, "levelItemDatas", "");
    if (!items.is_array()) throw BadField{"levelItemDatas", "is not a list"};
    const Json& path = ReadObject(root, "pathPointsData", "");
    const Json& points = Field(path, "points", "pathPointsData.");
    if (!points.is_array()) throw BadField{"pathPointsData.points", "is not a list"};
    // The road is read before the items and any bad point rejects the level: leaving out one
    // anchor would change the road's shape. An empty list is accepted.
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string key = "pathPointsData.points[" + std::to_string(i) + "]";
      if (!points[i].is_object()) throw BadField{key, "is not an object"};
      level.pathPointsData.points.push_back({ReadFloat(points[i], "x", key + "."), ReadFloat(points[i], "y", key + "."),
                                             ReadFloat(points[i], "z", key + ".")});
    }
    for (size_t i = 0; i < items.size(); ++i) {
      // i is the position in the file, not in the finished list. If item 1 of three is rejected,
      // item 2 of the file ends up at index 1.
      const std::string prefix = "levelItemDatas[" + std::to_string(i) + "].";
      // This inner handler keeps a bad item from reaching the outer one, which would discard the
      // whole level.
      try {
        // ReadItem has to return before push_back runs, so a rejected item leaves no trace in the
        // list.
        level.levelItemDatas.push_back(ReadItem(items[i], prefix));
      } catch (const BadField& bad) {
        Log::Warning("Level file " + source + ": " + bad.key + " " + bad.problem + "; item " + std::to_string(i) +
                     " skipped");
        ++result.itemsRejected;
      }
    }
  } catch (const BadField& bad) {
    Log::Warning("Level file " + source + ": " + bad.key + " " + bad.problem + "; the level is treated as missing");
    result.itemsRejected = 0;
    return result;
  }
  // The only place where level is set; on the early returns it keeps its default, and that is how
  // callers see a missing level.
  result.level = std::move(level);
  return result;
}

LevelReadResult ReadLevelFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty result without a log line, whereas a file with bad
  // content is reported by ParseLevelJson. An empty file counts as bad content, since empty text
  // is not valid JSON.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  // The path doubles as the source name in the log messages.
  return ParseLevelJson(text.str(), path);
}

// Values must be finite and within the reader's limits for the text to be read back.
std::string LevelToJson(const NewLevelData& level) {
  ordered_json root;
  // An explicit array here and for the points below, so that an empty level still has two lists
  // that ParseLevelJson accepts.
  ordered_json items = ordered_json::array();
  for (const LevelItemData& d : level.levelItemDatas) items.push_back(WriteItem(d));
  root["levelItemDatas"] = std::move(items);
  ordered_json points = ordered_json::array();
  for (const Vec3& p : level.pathPointsData.points) points.push_back(V3(p));
  root["pathPointsData"] = ordered_json{{"points", points}};
  // Two-space indentation with a closing newline. dump throws on text that is not valid UTF-8, so
  // operatorString must be UTF-8, as the two-byte divide glyph is.
  return root.dump(2) + "\n";
}

bool WriteLevelFile(const std::string& path, const NewLevelData& level) {
  // trunc empties an existing file as soon as it is opened; binary keeps line ends as "\n" on
  // every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Warning("Level file " + path + ": cannot be written");
    return false;
  }
  out << LevelToJson(level);
  // A failure during writing shows only in this return value; just the failed open is logged.
  return static_cast<bool>(out);
}

}  // namespace hc
