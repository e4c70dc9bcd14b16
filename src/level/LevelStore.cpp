/*
 * Maps level ids to files in two folders, and saves and loads single levels there. FileFor decides
 * which folder wins on reading, while Save writes to the player's folder alone. Failures come back
 * as text in `message`, and the filesystem calls that touch the disk take an error_code so that
 * they report through it instead of throwing.
 */
#include "level/LevelStore.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/GameContent.h"
#include "core/LaunchOptions.h"
#include "level/LevelJson.h"
#include "platform/Engine.h"

namespace hc {
namespace {
namespace fs = std::filesystem;

// An empty folder stays empty, since callers read that as "no folder"; adding a '/' would turn it
// into the root of the file system.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string FileName(int id) { return "Level " + std::to_string(id) + ".json"; }

}  // namespace

std::string LevelStore::PlayerFolder() {
  if (const std::string& asked = LaunchOptions::Get().levelsDir; !asked.empty()) return WithSlash(asked);
  if (!Engine::Exists() || Engine::Get().options().dataDir.empty()) return {};
  return WithSlash((fs::path(Engine::Get().options().dataDir) / "levels").string());
}

std::string LevelStore::ShippedFolder() { return WithSlash(GameContent::Path("GameData/Levels/")); }

// The shipped path is returned without a look at the disk, so the file may not exist; Load checks
// that itself.
std::string LevelStore::FileFor(int id) {
  if (const std::string own = PlayerFolder(); !own.empty()) {
    std::error_code ec;
    if (fs::is_regular_file(own + FileName(id), ec)) return own + FileName(id);
  }
  return ShippedFolder() + FileName(id);
}

std::string LevelStore::CheckLevel(int id, const NewLevelData& level) {
  if (id < 1 || id > kMaxLevelId)
    return "level number " + std::to_string(id) + " is out of range (1 to " + std::to_string(kMaxLevelId) + ")";
  const auto& points = level.pathPointsData.points;
  if (points.empty()) return "the level has no road";
  if (points.size() < 2) return "the road needs at least two anchors";
  // A road of 4 anchors passes and one of 3 is refused.
  if (points.size() % 2 != 0)
    return "the road has " + std::to_string(points.size()) +
           " anchors; it needs an even number (a straight and a bend in turn)";
  // JSON has no way to write NaN or infinity as a number, so such an anchor must be stopped before
  // the file is written.
  for (const Vec3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return "the road has an anchor that is not a point";
  return {};
}

bool LevelStore::Save(int id, const NewLevelData& level, std::string& message) {
  if (std::string why = CheckLevel(id, level); !why.empty()) {
    message = "Level " + std::to_string(id) + " not saved: " + why;
    return false;
  }
  const std::string folder = PlayerFolder();
  if (folder.empty()) {
    message = "Level " + std::to_string(id) + " not saved: there is no folder for saved levels (give --levels-dir)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Asks for the result instead of judging by the error from create_directories: what counts is
  // that a folder is there now, whether it was just made or existed before.
  if (!fs::is_directory(folder, ec)) {
    message = "Level " + std::to_string(id) + " not saved: cannot make the folder " + folder;
    return false;
  }
  const std::string path = folder + FileName(id);
  std::string why;
  if (!WriteLevelFile(path, level, &why)) {
    message = "Level " + std::to_string(id) + " not saved: " + why;
    return false;
  }
  message = path;
  return true;
}

// Does not run CheckLevel, so a stored level with a road that Save would refuse can still be
// opened. The existence test comes before the read to give a missing level its own message, apart
// from a file that cannot be parsed.
std::optional<NewLevelData> LevelStore::Load(int id, std::string& message) {
  if (id < 1 || id > kMaxLevelId) {
    message = "level number " + std::to_string(id) + " is out of range (1 to " + std::to_string(kMaxLevelId) + ")";
    return std::nullopt;
  }
  const std::string path = FileFor(id);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    message = "there is no level " + std::to_string(id);
    return std::nullopt;
  }
  LevelReadResult read = ReadLevelFile(path);
  if (!read.level) {
    message = path + " is not a level file (see the log)";
    return std::nullopt;
  }
  message = path;
  return std::move(read.level);
}

}  // namespace hc
