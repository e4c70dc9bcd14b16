/*
 * Turns a folder of level files into shared records by id, parsing a file again once its time or
 * size has changed. The constructor and Rescan list the folder to find the highest id; Get,
 * Problem and RejectedItems check an id against it and then go through Load. The cache that Load
 * fills is keyed by path and shared by the libraries of the process, so calls must come from one
 * thread at a time.
 */
#include "level/LevelLibrary.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "level/LevelJson.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// `rejected` doubles as a marker: -1 means the file was read and gave no level. That tells a known
// bad file from a fresh slot, which also has no level but has `rejected` at 0.
struct CachedLevel {
  fs::file_time_type stamp{};
  uintmax_t size = 0;
  std::shared_ptr<const NewLevelData> level;
  int rejected = 0;
  std::string problem;  // why there is no level
};

std::map<std::string, CachedLevel>& Cache() {
  static std::map<std::string, CachedLevel> cache;
  return cache;
}

// "Level 12.json" -> 12; anything else -> 0.
int IdFromFileName(const std::string& name) {
  static const std::string prefix = "Level ", suffix = ".json";
  if (name.size() <= prefix.size() + suffix.size()) return 0;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size() - suffix.size();
  // "Level 07.json" gives 0, because FileName(7) builds "Level 7.json" and would not find it.
  if (*first == '0') return 0;
  int id = 0;
  auto [ptr, ec] = std::from_chars(first, last, id);
  if (ec != std::errc() || ptr != last || id < 1 || id > 100000) return 0;
  return id;
}

// Null when the path has no readable file time. The entry stays in place in the map, but a later
// Load of the same path may overwrite it, so Get hands out the shared_ptr, which keeps a record
// alive for its holder.
const CachedLevel* Load(const std::string& path) {
  std::error_code ec;
  const auto stamp = fs::last_write_time(path, ec);
  if (ec) return nullptr;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    // A folder or something else that is not a file under a level's name.
    static CachedLevel notAFile;
    notAFile.problem = "is not a file";
    return &notAFile;
  }
  CachedLevel& slot = Cache()[path];
  if (slot.level && slot.stamp == stamp && slot.size == size) return &slot;
  if (!slot.level && slot.stamp == stamp && slot.size == size && slot.rejected < 0) return &slot;  // known bad
  LevelReadResult read = ReadLevelFile(path);
  slot.stamp = stamp;
  slot.size = size;
  slot.rejected = read.level ? read.itemsRejected : -1;
  slot.level = read.level ? std::make_shared<const NewLevelData>(std::move(*read.level)) : nullptr;
  slot.problem = std::move(read.problem);
  return &slot;
}

}  // namespace

LevelLibrary::LevelLibrary(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  Rescan();
}

void LevelLibrary::Rescan() {
  count_ = 0;
  problem_.clear();
  std::error_code ec;
  fs::directory_iterator it(folder_.empty() ? "." : folder_, ec);
  if (ec) {
    problem_ = "The levels folder \"" + folder_ + "\" cannot be read (" + ec.message() + ")";
    return;
  }
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind)) continue;
    const int id = IdFromFileName(it->path().filename().string());
    // Keeps the highest id, not a number of files: with levels 1 and 3, count_ is 3, and Get(2)
    // passes the range check but finds no file.
    if (id > count_) count_ = id;
  }
  if (ec) problem_ = "The levels folder \"" + folder_ + "\" could not be listed to the end (" + ec.message() + ")";
}

std::string LevelLibrary::FileName(int id) const { return folder_ + "Level " + std::to_string(id) + ".json"; }

std::shared_ptr<const NewLevelData> LevelLibrary::Get(int id) const {
  if (id < 1 || id > count_) return nullptr;
  const CachedLevel* c = Load(FileName(id));
  return c ? c->level : nullptr;
}

std::string LevelLibrary::Problem(int id) const {
  if (id < 1 || id > count_) return "has no file";
  const CachedLevel* c = Load(FileName(id));
  if (!c) return "has no file";
  return c->level ? std::string() : c->problem;
}

int LevelLibrary::RejectedItems(int id) const {
  if (id < 1 || id > count_) return 0;
  const CachedLevel* c = Load(FileName(id));
  return (c && c->rejected > 0) ? c->rejected : 0;
}

}  // namespace hc
