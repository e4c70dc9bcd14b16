#pragma once
// Where level files live. The shipped levels are "Level N.json" under the game's content folder;
// levels a designer saves from the editor go to the player's own folder ("levels" in the data
// folder), or to the folder named with --levels-dir. The game and the editor read a level from the
// player's folder before the shipped one, so a saved level 5 replaces the shipped level 5 for that
// player only, and the shipped files are never written unless --levels-dir names their folder.
//
// Saving checks the level first (a road of an even number of at least two finite anchors, an id
// in range) and writes atomically: the text goes to a temporary file next to the target that is
// renamed over it, so a crash or a full disk never leaves half a level and an old file stays whole.

#include <optional>
#include <string>

#include "level/LevelData.h"

namespace hc {

class LevelStore {
 public:
  static constexpr int kMaxLevelId = 9999;

  // The folder saved levels go to and are read from first; empty when the game has no data folder
  // (tests) and no --levels-dir.
  static std::string PlayerFolder();
  // The shipped records' folder (with a final '/').
  static std::string ShippedFolder();
  // The file a level id is read from: the player's when it exists there, else the shipped one.
  static std::string FileFor(int id);

  // Empty when the level can be saved, else why not ("the level has no road", ...).
  static std::string CheckLevel(int id, const NewLevelData& level);
  // Saves as "Level <id>.json" in the player's folder. False with the reason in `message` (the old
  // file, if any, is untouched); true with the path written in `message`.
  static bool Save(int id, const NewLevelData& level, std::string& message);
  // The level of that id (player's first); empty with the reason in `message`.
  static std::optional<NewLevelData> Load(int id, std::string& message);
};

}  // namespace hc
