#pragma once
// The shipped level records: files named "Level N.json" in one folder, level id N. Records are read
// when first asked for and kept (re-read when the file changes), so reloading the game scene does not
// parse every level again.

#include <memory>
#include <string>

#include "level/LevelData.h"

namespace hc {

class LevelLibrary {
 public:
  // Folder of the records, e.g. "data/GameData/Levels/".
  explicit LevelLibrary(std::string folder);

  const std::string& folder() const { return folder_; }
  // The highest level id that has a file (ids without a file in between are empty entries).
  int Count() const { return count_; }
  // The record of a level id; null when there is no file or the file is not a level (logged).
  std::shared_ptr<const NewLevelData> Get(int id) const;
  // Why a level id has no record ("has no file", "cannot be read (...)", "is not valid JSON");
  // empty when it has one.
  std::string Problem(int id) const;
  // Set when the folder itself cannot be read: one line naming it and the reason.
  const std::string& FolderProblem() const { return problem_; }
  // Items of that level that were dropped because of bad fields.
  int RejectedItems(int id) const;

  std::string FileName(int id) const;  // folder + "Level " + id + ".json"
  // Re-reads the folder listing (after a level was written).
  void Rescan();

 private:
  std::string folder_;
  int count_ = 0;
  std::string problem_;
};

}  // namespace hc
