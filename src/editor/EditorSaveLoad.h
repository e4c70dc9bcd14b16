#pragma once
// The editor's level number field and its three commands: save the level as "Level N.json" in the
// player's folder (or --levels-dir), load a stored level for editing (the player's own first, then
// the shipped one), and try it: save, then play it as the game would.

#include <string>

#include "editor/ControllerLevelEditor.h"
#include "platform/Component.h"

namespace hc {

class EditorSaveLoad : public Component {
 public:
  std::string levelIdInputField = "200";

  // The number in the field; 0 when it is not a level number (logged in the status line).
  int LevelNumber();
  bool Save();
  bool Load();
  bool Try();

  // A stored level as the editor edits it: its road as pieces, its items as they are.
  static EditorLevel FromRecord(const NewLevelData& level);
};

}  // namespace hc
