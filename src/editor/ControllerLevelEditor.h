#pragma once
// The level editor's model and commands. A level being edited is an EditorLevel: the road as a
// list of pieces laid end to end from the origin (straights and quarter-turn bends), and the placed
// items as level item records. Every edit is a command that keeps the level before it for undo; the
// scene (road, items, waypoint markers, the finish at the road's end) is rebuilt from the model after
// each one, and the items' records are read back from their components so that the properties shown
// are the ones the game will load.
//
// The road always runs forward (+Z) first; a bend on a Z run turns left (-X) or right (+X), a bend on
// an X run turns back to +Z. Each straight piece is one road length (39.99) until resized.

#include <functional>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

struct RoadPiece {
  enum class Kind { Straight, Bend };
  Kind kind = Kind::Straight;
  int side = 1;                              // a bend on a Z run: -1 turns left, +1 right
  float length = 39.99f;                     // straights
  static constexpr float kBendReach = 10.f;  // a bend's run along each of its two directions
};

struct EditorLevel {
  std::vector<RoadPiece> road;
  std::vector<LevelItemData> items;
};

// Where each road piece starts and which way it runs, and the road's anchors.
struct RoadLayout {
  std::vector<Vec3> pieceStart;
  std::vector<Vec3> pieceDirection;
  std::vector<Vec3> anchors;  // start, then two per bend, then the end
  Vec3 end{0.f};
  Vec3 endDirection{0.f, 0.f, 1.f};
};
RoadLayout LayOutRoad(const std::vector<RoadPiece>& road);

// One number of an item's records that the properties panel edits ("doorData.singleDoors.1.doorValue").
struct EditableField {
  std::string path;
  double value = 0;
  double step = 1;
  bool isEnum = false;
  int enumCount = 0;
};
// The editable numbers of a record, in field order (placement and id excluded).
std::vector<EditableField> EditableFields(LevelItemData& item);
// Sets the field of that path; false when the item has no such field.
bool SetEditableField(LevelItemData& item, const std::string& path, double value);

class ControllerLevelEditor : public Component {
 public:
  static inline Ref<ControllerLevelEditor> Instance;
  // Kept across scene loads: the level being edited comes back after a try-out.
  static inline EditorLevel lastLevel;
  static inline int lastLevelNumber = 200;

  enum class Mode { Select, Add };
  Mode mode = Mode::Select;
  int selectedItem = -1;  // index into items, -1 none
  int selectedPiece = -1;
  Ref<GameObject> levelParent;
  // Told after every change of the level or the selection (the interface redraws its panels).
  std::function<void()> onChanged;
  std::string message;  // the last command's outcome, shown in the status line

  // The palette: item ids the designer can drop, by group, in menu order.
  static const std::vector<int>& Palette();

  const EditorLevel& level() const { return level_; }
  // Replaces the whole level (load); undoable.
  void SetLevel(EditorLevel level, const std::string& what);

  // Road.
  void AddPlane(RoadPiece::Kind kind, int side = 1);
  void RemoveLastPlane();
  void ResizePanel(int piece, float length);
  // Items.
  int Place(int levelItemId);  // at the next free spot of the selected (else the last) piece; selected
  void RemoveSelectedItems();
  void RotateSelectedObjects(float degrees = 90.f);
  void DuplicateSelected();
  void MoveSelected(const Vec3& delta);
  bool SetField(const std::string& path, double value);
  void Select(int item);
  // Places the finish area at the road's end facing along it (added when the level has none).
  void AlignFinishSystems();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Undo();
  void Redo();

  // The level record as it would be saved: the scene captured (items and road), the road checked.
  NewLevelData CaptureLevel();
  // Empty when the road can be played, else why not.
  std::string CheckRoad() const;

  GameObject* itemObject(int item) const;
  void Rebuild();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Commit(const std::string& what, const std::function<bool(EditorLevel&)>& edit);
  void Changed();
  Vec3 DropPoint(int piece) const;

  EditorLevel level_;
  std::vector<EditorLevel> undo_, redo_;
  std::vector<Ref<GameObject>> itemObjects_;
};

}  // namespace hc
