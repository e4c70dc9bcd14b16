/*
 * Chooses the folder for the game's saved files from an override or the environment, creates it on
 * request and builds file paths inside it. Resolving touches no disk.
 */
#include "platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace hc {
namespace fs = std::filesystem;

namespace {
// An unset variable and an empty one both come back as an empty string, so callers need one test.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}
}  // namespace

std::string DataFolder::Resolve(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules ask.
  const std::string xdg = Env("XDG_DATA_HOME");
  // With /data the result is /data/headcount; with the relative path data, HOME is tried instead.
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "headcount").string();
  const std::string home = Env("HOME");
  if (!home.empty()) return (fs::path(home) / ".local" / "share" / "headcount").string();
  return {};
}

bool DataFolder::Create() const {
  if (path_.empty()) return false;
  std::error_code ec;
  fs::create_directories(path_, ec);
  if (ec) {
    Log::Error("Data folder: cannot create \"" + path_ + "\" (" + ec.message() + "); nothing is saved this session");
    return false;
  }
  // Also false when the folder's status cannot be read.
  if (!fs::is_directory(path_, ec)) {
    Log::Error("Data folder: \"" + path_ + "\" is not a folder; nothing is saved this session");
    return false;
  }
  return true;
}

std::string DataFolder::Join(const char* name) const { return (fs::path(path_) / name).string(); }

}  // namespace hc
