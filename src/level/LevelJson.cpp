/*
 * Converts a NewLevelData to and from JSON text and moves that text between memory and disk.
 * Reading goes from ReadLevelFile, which caps the size, to ParseLevelJson and on to ReadValue
 * overloads picked by field type; writing mirrors it with WriteLevelFile, LevelToJson and
 * WriteValue. Both directions walk a record through its static Fields function, so one list
 * supplies the keys, their order and the types. Bad input is thrown as BadField and caught in
 * ParseLevelJson: inside an item it costs that item, elsewhere the whole level.
 */
#include "level/LevelJson.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/Log.h"

namespace hc {
namespace {

using nlohmann::ordered_json;
using Json = nlohmann::json;

// A field that is missing, mistyped or out of range; names the key path.
struct BadField {
  // Full path from the top of the document, such as
  // "levelItemDatas[2].doorData.singleDoors[0].doorValue". The problem text follows it directly in
  // the log, so it must read on as "is ...".
  std::string key;
  std::string problem;
};

// Largest magnitude ReadFloat accepts. It covers vector and quaternion components too, but not
// spawner tuning, which goes through ReadTuningFloat.
constexpr float kWorldLimit = 1e6f;

// The path argument is either empty or already ends in a dot, because the key is appended to it as
// it stands. The returned reference points into the parsed document and is valid only as long as
// that document is.
const Json& Field(const Json& obj, const std::string& key, const std::string& path) {
  auto it = obj.find(key);
  if (it == obj.end()) throw BadField{path + key, "is missing"};
  return *it;
}

float ReadFloat(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  if (!v.is_number()) throw BadField{path + key, "is not a number"};
  const double d = v.get<double>();
  // Checked as a double, before the narrowing, so a value too large for a float is refused here
  // and never converted.
  if (!std::isfinite(d) || std::fabs(d) > kWorldLimit) throw BadField{path + key, "is out of range"};
  return static_cast<float>(d);
}

int ReadInt(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  if (!v.is_number_integer()) throw BadField{path + key, "is not an integer"};
  const auto i = v.get<int64_t>();
  if (i < -1000000 || i > 1000000) throw BadField{path + key, "is out of range"};
  return static_cast<int>(i);
}

// A tuning value of a spawner record: any finite number is read as it is (held within the range
// of the type), so that the spawner clamps one out-of-range value with a log line instead of the
// whole item being dropped.
float ReadTuningFloat(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  if (!v.is_number()) throw BadField{path + key, "is not a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw BadField{path + key, "is out of range"};
  // The bound of 1e30 lies well inside the range of a float, so the cast cannot overflow: a stored
  // 1e35 becomes 1e30.
  return static_cast<float>(std::clamp(d, -1e30, 1e30));
}

int ReadTuningInt(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
  if (!v.is_number_integer()) throw BadField{path + key, "is not an integer"};
  // The parser keeps non-negative integers as unsigned. Reading one above the int64 range as
  // signed would turn it negative and clamp it to the wrong end, so this branch only caps from
  // above: 3000000000 becomes 2147483647.
  if (v.is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(v.get<uint64_t>(), INT32_MAX));
  return static_cast<int>(std::clamp<int64_t>(v.get<int64_t>(), INT32_MIN, INT32_MAX));
}

bool ReadBool(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = Field(obj, key, path);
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
  if (!v.is_object()) throw BadField{path + key, "is not an object"};
  return v;
}

Vec3 ReadVec3(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = ReadObject(obj, key, path);
  const std::string p = path + key + ".";
  // Braced initialisation evaluates left to right, so when several components are bad it is the
  // first of x, y, z that gets named.
  return {ReadFloat(v, "x", p), ReadFloat(v, "y", p), ReadFloat(v, "z", p)};
}

Quat ReadQuat(const Json& obj, const std::string& key, const std::string& path) {
  const Json& v = ReadObject(obj, key, path);
  const std::string p = path + key + ".";
  // The components are read into locals in stored order, x first, because the Quat constructor
  // takes w first and reading inside its argument list would leave the order of the checks open.
  const float x = ReadFloat(v, "x", p);
  const float y = ReadFloat(v, "y", p);
  const float z = ReadFloat(v, "z", p);
  const float w = ReadFloat(v, "w", p);
  const Quat q(w, x, y, z);
  const float len = glm::length(q);
  // A length this close to zero gives no direction to normalise, and dividing by it would yield
  // huge or non-finite components. A quaternion of 0, 0, 0, 2 passes and is scaled to 0, 0, 0, 1
  // below.
  if (len < 1e-4f) throw BadField{path + key, "is not a rotation (zero quaternion)"};
  // Stored rotations are unit length to the precision written; only a visibly off one is rescaled,
  // so reading and writing a record gives the same text.
  return std::fabs(len - 1.f) > 1e-4f ? q / len : q;
}

// ---- reading ------------------------------------------------------------------------------------
// One overload per kind of stored value; records read field by field through their Fields list, in
// stored order, so the first bad field is the one named.

template <typename T>
concept Record = requires(T& r) {
  // A type counts as a record when its static Fields function accepts a visitor taking a key and a
  // field reference, followed by the object. Giving a new struct such a function is enough for the
  // templates below to read and write it, provided each field's type has an overload.
  T::Fields([](const char*, auto&) {}, r);
};

void ReadValue(const Json& obj, const std::string& key, const std::string& path, float& out) {
  out = ReadFloat(obj, key, path);
}
void ReadValue(const Json& obj, const std::string& key, const std::string& path, int& out) {
  out = ReadInt(obj, key, path);
}
void ReadValue(const Json& obj, const std::string& key, const std::string& path, bool& out) {
  out = ReadBool(obj, key, path);
}
void ReadValue(const Json& obj, const std::string& key, const std::string& path, std::string& out) {
  out = ReadString(obj, key, path);
}
void ReadValue(const Json& obj, const std::string& key, const std::string& path, Vec3& out) {
  out = ReadVec3(obj, key, path);
}
void ReadValue(const Json& obj, const std::string& key, const std::string& path, Quat& out) {
  out = ReadQuat(obj, key, path);
}
template <typename E>
requires std::is_enum_v<E>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, E& out) {
  // Relies on the enum's values running from 0 without gaps. With a count of 4, a stored 3 is
  // accepted and 4 is refused, so the cast yields a listed value.
  const int count = EnumCount(E{});
  const int i = ReadInt(obj, key, path);
  if (i < 0 || i >= count) throw BadField{path + key, "is not one of 0.." + std::to_string(count - 1)};
  out = static_cast<E>(i);
}

// Declared ahead of ReadFields so that its visitor can find these overloads when a record holds
// another record, an optional one or a list.
template <Record T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, T& out);
template <Record T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, std::optional<T>& out);
template <Record T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, std::vector<T>& out);

// Spawner records hold tuning a designer types in: any finite number is read as it is (held within
// the range of its type), so that the spawner clamps one out-of-range value with a log line naming
// the level instead of the whole item being dropped.
template <typename T>
concept SpawnerRecord = Record<T> &&(std::is_same_v<T, EnemySpawnerData> || std::is_same_v<T, GroupEnemySpawnerData>);
// ReadTuning exists for float and int only, so a spawner record that gains a field of another type
// stops compiling until an overload is added here.
void ReadTuning(const Json& obj, const std::string& key, const std::string& path, float& out) {
  out = ReadTuningFloat(obj, key, path);
}
void ReadTuning(const Json& obj, const std::string& key, const std::string& path, int& out) {
  out = ReadTuningInt(obj, key, path);
}
// For the two spawner records both optional overloads fit, and this one is chosen because
// SpawnerRecord includes Record and so is the more constrained. Dropping Record from that concept
// would make the call ambiguous.
template <SpawnerRecord T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, std::optional<T>& out) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return;
  if (!it->is_object()) throw BadField{path + key, "is neither null nor an object"};
  out.emplace();
  const std::string p = path + key + ".";
  T::Fields([&](const char* field, auto& value) { ReadTuning(*it, field, p, value); }, *out);
}

// Visits the fields in the order Fields lists them; the first bad one throws and leaves out partly
// filled. ReadItem fills a local object, so such a half-read item never reaches the level.
template <Record T>
void ReadFields(const Json& obj, const std::string& path, T& out) {
  T::Fields([&](const char* key, auto& field) { ReadValue(obj, key, path, field); }, out);
}
// A record every item carries.
template <Record T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, T& out) {
  ReadFields(ReadObject(obj, key, path), path + key + ".", out);
}
// A per-item record: null or absent means the item does not carry it.
template <Record T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, std::optional<T>& out) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return;
  if (!it->is_object()) throw BadField{path + key, "is neither null nor an object"};
  out.emplace();
  ReadFields(*it, path + key + ".", *out);
}
// Unlike an optional record, a list must be present, though it may be empty. Elements are
// appended, so the caller passes an empty vector, and one bad element rejects the whole item that
// holds the list.
template <Record T>
void ReadValue(const Json& obj, const std::string& key, const std::string& path, std::vector<T>& out) {
  const Json& arr = Field(obj, key, path);
  if (!arr.is_array()) throw BadField{path + key, "is not a list"};
  for (size_t i = 0; i < arr.size(); ++i) {
    const std::string q = path + key + "[" + std::to_string(i) + "]";
    if (!arr[i].is_object()) throw BadField{q, "is not an object"};
    ReadFields(arr[i], q + ".", out.emplace_back());
  }
}

LevelItemData ReadItem(const Json& j, const std::string& path) {
  // The prefix arrives with its trailing dot, which is cut off here so that the message names
  // "levelItemDatas[3]" and not "levelItemDatas[3].".
  if (!j.is_object()) throw BadField{path.substr(0, path.size() - 1), "is not an object"};
  LevelItemData d;
  ReadFields(j, path, d);
  // A negative factor would wipe the crowd out at a gate that reads like a multiplier.
  if (d.doorData)
    for (size_t i = 0; i < d.doorData->singleDoors.size(); ++i) {
      // Only the sign on multiply and divide panels is checked: a value of -2 on one of them drops
      // the item, while the same value on another door type passes.
      const SingleDoor& s = d.doorData->singleDoors[i];
      if ((s.doorType == DoorType::Multiply || s.doorType == DoorType::Divide) && s.doorValue < 0.f)
        throw BadField{path + "doorData.singleDoors[" + std::to_string(i) + "].doorValue",
                       "is negative (" + ShortestNumberText(s.doorValue) + ") on a " +
                           (s.doorType == DoorType::Multiply ? "multiply" : "divide") + " panel"};
    }
  return d;
}

// ---- writing ------------------------------------------------------------------------------------

// A float as the shortest decimal that reads back as the same float ("0.70710677", not the 17 digits
// of its double).
double F(float v) {
  // Widening 0.1f directly would print as 0.10000000149011612. Going through its shortest text,
  // "0.1", gives the double that prints as 0.1 and still narrows to the same float.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return static_cast<double>(v);
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}
ordered_json V3(const Vec3& v) { return ordered_json{{"x", F(v.x)}, {"y", F(v.y)}, {"z", F(v.z)}}; }
ordered_json Q4(const Quat& q) { return ordered_json{{"x", F(q.x)}, {"y", F(q.y)}, {"z", F(q.z)}, {"w", F(q.w)}}; }

ordered_json WriteValue(float v) { return F(v); }
ordered_json WriteValue(int v) { return v; }
ordered_json WriteValue(bool v) { return v; }
ordered_json WriteValue(const std::string& v) { return v; }
ordered_json WriteValue(const Vec3& v) { return V3(v); }
ordered_json WriteValue(const Quat& v) { return Q4(v); }
// Enums are stored as their number, so reordering or inserting enumerators changes the meaning of
// levels already saved.
template <typename E>
requires std::is_enum_v<E> ordered_json WriteValue(E v) { return static_cast<int>(v); }
template <Record T>
ordered_json WriteValue(const std::optional<T>& r);
template <Record T>
ordered_json WriteValue(const std::vector<T>& list);

template <Record T>
ordered_json WriteValue(const T& r) {
  ordered_json j = ordered_json::object();
  // The ordered JSON type keeps keys in insertion order, so the text follows the Fields list and
  // equal records give equal text.
  T::Fields([&](const char* key, const auto& field) { j[key] = WriteValue(field); }, r);
  return j;
}
template <Record T>
ordered_json WriteValue(const std::optional<T>& r) {
  // An absent record is written as null instead of being left out, and the reader takes null as
  // not carried, so the state survives a round trip.
  return r ? WriteValue(*r) : ordered_json(nullptr);
}
template <Record T>
ordered_json WriteValue(const std::vector<T>& list) {
  ordered_json arr = ordered_json::array();
  for (const T& r : list) arr.push_back(WriteValue(r));
  return arr;
}

}  // namespace

LevelReadResult ParseLevelJson(std::string_view text, const std::string& source) {
  LevelReadResult result;
  // The last argument turns parser exceptions off: malformed text comes back as a discarded value,
  // which the next check catches.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    Log::Warning("Level file " + source + ": not valid JSON; the level is treated as missing");
    result.problem = "is not valid JSON";
    return result;
  }
  NewLevelData level;
  try {
    if (!root.is_object()) throw BadField{"(top level)", "is not an object"};
    const Json& items = Field(root, "levelItemDatas", "");
    if (!items.is_array()) throw BadField{"levelItemDatas", "is not a list"};
    const Json& path = ReadObject(root, "pathPointsData", "");
    const Json& points = Field(path, "points", "pathPointsData.");
    if (!points.is_array()) throw BadField{"pathPointsData.points", "is not a list"};
    // The road is read before the items and outside the inner try, so one bad point refuses the
    // whole level. Skipping a point would change the road that the items are placed along.
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string key = "pathPointsData.points[" + std::to_string(i) + "]";
      if (!points[i].is_object()) throw BadField{key, "is not an object"};
      level.pathPointsData.points.push_back({ReadFloat(points[i], "x", key + "."), ReadFloat(points[i], "y", key + "."),
                                             ReadFloat(points[i], "z", key + ".")});
    }
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string prefix = "levelItemDatas[" + std::to_string(i) + "].";
      // This inner try confines a fault to one item. If the second of three items is bad, the
      // level keeps two and itemsRejected is 1; later items move up, so an index in the record can
      // differ from the index in the file.
      try {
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
    // Worded to follow the file's name, for example "has pathPointsData.points[2].y that is
    // missing".
    result.problem = "has " + bad.key + " that " + bad.problem;
    return result;
  }
  // Reached only when the top level and the road were read in full; the earlier returns leave
  // result.level as it was constructed.
  result.level = std::move(level);
  return result;
}

LevelReadResult ReadLevelFile(const std::string& path) {
  LevelReadResult refused;
  std::error_code ec;
  const uintmax_t bytes = std::filesystem::file_size(path, ec);
  // Refuses by size before anything is allocated. When the size cannot be found out, the code goes
  // on, so that opening the file supplies the reason.
  if (!ec && bytes > kMaxLevelFileBytes) {
    refused.problem = "holds " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMaxLevelFileBytes) +
                      " a level may hold";
    Log::Warning("Level file " + path + ": " + refused.problem + "; the level is treated as missing");
    return refused;
  }
  // Cleared first so that an error left by an earlier call is not reported as the reason this file
  // failed to open.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int err = errno;
    refused.problem = std::string("cannot be read (") + (err ? std::strerror(err) : "no such file") + ")";
    Log::Warning("Level file " + path + ": " + refused.problem + "; the level is treated as missing");
    return refused;
  }
  // One byte past the size found (or the cap): a file that grew since is still caught.
  std::string text(static_cast<size_t>(ec ? kMaxLevelFileBytes : bytes) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Asking for more bytes than the file holds sets the stream's end and fail flags, which is
  // expected here. The count read gives the true length, and only bad() is taken as a read error.
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad() || text.size() > kMaxLevelFileBytes) {
    refused.problem = in.bad() ? "cannot be read" : "is larger than a level may be";
    Log::Warning("Level file " + path + ": " + refused.problem + "; the level is treated as missing");
    return refused;
  }
  return ParseLevelJson(text, path);
}

std::string LevelToJson(const NewLevelData& level) {
  ordered_json root;
  ordered_json items = ordered_json::array();
  for (const LevelItemData& d : level.levelItemDatas) items.push_back(WriteValue(d));
  root["levelItemDatas"] = std::move(items);
  ordered_json points = ordered_json::array();
  for (const Vec3& p : level.pathPointsData.points) points.push_back(V3(p));
  root["pathPointsData"] = ordered_json{{"points", points}};
  // Indented by two spaces and closed with a newline, with the items before the road.
  return root.dump(2) + "\n";
}

bool WriteLevelFile(const std::string& path, const NewLevelData& level, std::string* why) {
  // The text goes to a temporary file beside the target, reaches the disk, and is then renamed over
  // the target: a crash or a full disk leaves either the old file or the new one, never half a level.
  const std::string temp = path + ".saving-" + std::to_string(::getpid());
  // Common exit for failures: removes the temporary file, logs, fills why if the caller passed
  // one, and returns false so that callers can return its result. The reason is built from errno
  // before the call, since unlink may change errno.
  auto fail = [&](const std::string& reason) {
    ::unlink(temp.c_str());
    Log::Warning("Level file " + path + ": cannot be written (" + reason + ")");
    if (why) *why = "cannot write " + path + " (" + reason + ")";
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  const std::string text = LevelToJson(level);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal arrived before any byte was written, so the same stretch is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Copied before close, which may overwrite errno.
      const std::string reason = std::strerror(errno);
      ::close(fd);
      return fail(reason);
    }
    // A write may take only part of the text: if 4096 of 10000 bytes go out, the next turn starts
    // at byte 4096 with 5904 left.
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return fail(std::strerror(errno));
  // The temporary file sits in the target's own directory because rename replaces a file in one
  // step only within a single file system.
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(std::strerror(errno));
  return true;
}

}  // namespace hc
