/*
 * Turns the typed level number into saving, loading and trying a level. Each command passes
 * through LevelNumber, which checks the text and remembers the number for the next editor scene.
 * Try goes through Save, so a level that fails the road check is never played.
 */
#include "editor/EditorSaveLoad.h"

#include <cmath>

#include "core/TextParse.h"
#include "editor/EditorGameManager.h"
#include "level/LevelStore.h"
#include "platform/Log.h"

namespace hc {
namespace {

ControllerLevelEditor* Editor() { return ControllerLevelEditor::Instance.Get(); }

void Say(const std::string& text) {
  Log::Info("Level editor: " + text);
  if (ControllerLevelEditor* e = Editor()) {
    e->message = text;
    if (e->onChanged) e->onChanged();
  }
}

}  // namespace

int EditorSaveLoad::LevelNumber() {
  const auto n = TextParse::Int(levelIdInputField);
  if (!n || *n < 1 || *n > LevelStore::kMaxLevelId) {
    Say("\"" + levelIdInputField + "\" is not a level number (1 to " + std::to_string(LevelStore::kMaxLevelId) + ")");
    return 0;
  }
  ControllerLevelEditor::lastLevelNumber = *n;
  return *n;
}

bool EditorSaveLoad::Save() {
  ControllerLevelEditor* editor = Editor();
  const int n = LevelNumber();
  if (!editor || n == 0) return false;
  // Checked before the level is captured, so a road that cannot be played never reaches the store.
  if (std::string why = editor->CheckRoad(); !why.empty()) {
    Say("Level " + std::to_string(n) + " not saved: " + why);
    return false;
  }
  std::string message;
  const bool saved = LevelStore::Save(n, editor->CaptureLevel(), message);
  // On success the store's message is used as the place saved to, on failure as the whole reason.
  Say(saved ? "Saved level " + std::to_string(n) + " to " + message : message);
  return saved;
}

bool EditorSaveLoad::Load() {
  ControllerLevelEditor* editor = Editor();
  const int n = LevelNumber();
  if (!editor || n == 0) return false;
  std::string message;
  auto level = LevelStore::Load(n, message);
  if (!level) {
    Say("Level " + std::to_string(n) + " not loaded: " + message);
    return false;
  }
  editor->SetLevel(FromRecord(*level), "Loaded level " + std::to_string(n) + " from " + message);
  return true;
}

bool EditorSaveLoad::Try() {
  if (!Save()) return false;
  if (EditorGameManager* game = EditorGameManager::instance.Get()) game->StartGame(LevelNumber());
  return true;
}

EditorLevel EditorSaveLoad::FromRecord(const NewLevelData& level) {
  EditorLevel out;
  const auto& a = level.pathPointsData.points;
  // Gaps between points alternate, straight first: (0,0,0), (0,0,40), (10,0,50), (50,0,50) give a
  // straight of 40, a bend right and a straight of 40. Comparing i + 1 with the size keeps an
  // empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    if (i % 2 == 0) {
      RoadPiece straight;
      straight.length = glm::distance(a[i], a[i + 1]);
      out.road.push_back(straight);
    } else {
      RoadPiece bend;
      bend.kind = RoadPiece::Kind::Bend;
      // Left only when x falls by more than half a unit, so rounding in stored points does not
      // turn a bend.
      bend.side = a[i + 1].x < a[i].x - 0.5f ? -1 : 1;
      out.road.push_back(bend);
    }
  }
  out.items = level.levelItemDatas;
  return out;
}

}  // namespace hc
