#pragma once
// The user's data folder: the preference store, the analytics file and the log live here.
//
// Resolve() picks the folder: the --data-dir override when one is given, else
// $XDG_DATA_HOME/headcount (when that is an absolute path), else $HOME/.local/share/headcount.

#include <string>
#include <utility>

namespace hc {

class DataFolder {
 public:
  // The folder to use; empty when none can be found (no override, no usable XDG_DATA_HOME and no
  // HOME), in which case the game keeps everything in memory.
  static std::string Resolve(const std::string& overrideDir = "");

  explicit DataFolder(std::string path) : path_(std::move(path)) {}

  // Creates the folder and its parents. False, with a log line naming the folder, when it cannot
  // be created or is not a folder.
  bool Create() const;

  const std::string& path() const { return path_; }
  std::string PrefsPath() const { return Join("prefs.sqlite"); }
  std::string AnalyticsPath() const { return Join("analytics.jsonl"); }
  std::string LogPath() const { return Join("headcount.log"); }

 private:
  std::string Join(const char* name) const;
  std::string path_;
};

}  // namespace hc
