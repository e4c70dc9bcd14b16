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

class GunSpawner;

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
// Where a point lies on the road: the piece it stands on (-1 with no road), and its place in that
// piece's frame (along its run from its start, across to the right of it, height). A bend's frame
// runs along the direction the road comes into it.
struct RoadSpot {
  int piece = -1;
  float along = 0.f, across = 0.f, height = 0.f;
};
RoadSpot FindRoadSpot(const std::vector<RoadPiece>& road, const Vec3& point);

// Edits of a level that keep every item on its own piece. Each is false (the level untouched) when
// it cannot be made.
namespace RoadEdits {
// A straight piece's new length, 4 to 400; what lies beyond it moves with the road's end.
bool Resize(EditorLevel& level, int piece, float length);
// Piece `from` moves to place `to` in the road; every item goes along with the piece under it. A
// road must not start with a bend nor have two bends in a row.
bool Move(EditorLevel& level, int from, int to);
// The item moves to the other side of the road's centre line and turns the mirrored way.
bool Mirror(EditorLevel& level, int item);
}  // namespace RoadEdits

// The next kind of an item's family (an axe and a hanging axe, the three spikes, a lava or a spike
// pool, a half or a full merge gate, the two enemy spawners, the weapons, ...), -1 for none. An
// arithmetic gate's variants are its panels' operations.
int NextVariant(int levelItemId);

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
  // A weapon point: the gun spawner's pick-up of that weapon number (0 to 12), named "Gun_" + number
  // and registered with the spawner; -1 (nothing placed) for a number it has no template for.
  int PlaceWeaponPoint(int weaponId);
  void MirrorSelected();
  // The selected item becomes the next kind of its family (a gate: the next operation on both panels).
  void SwapSelectedVariant();
  // The scale field, typed: the selected item's scale (0.1 to 10), else the selected road piece's
  // length in road lengths. False (with the reason in `message`) for text that is no such number.
  bool SetSelectedScale(const std::string& text);
  // The level's gun spawner: weapon templates and the weapon points placed (rebuilt with the level).
  GunSpawner* gunSpawner() const;

  // Pointer drags: the scene follows the pointer while it is held, and the whole drag is one edit
  // (one undo step), made when it ends with the level changed.
  void BeginDrag();
  void DragItemTo(int item, const Vec3& ground);       // snapped to the grid
  void DragPieceTo(int piece, const Vec3& ground);     // into the road's place nearest the pointer
  void DragPieceEndTo(int piece, const Vec3& ground);  // the far end's handle: resize, whole units
  void EndDrag();
  bool dragging() const { return dragging_; }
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
  // During a drag: the level as at its start with `edit` made, shown but not yet an undo step.
  void DragPreview(const std::string& what, const std::function<bool(EditorLevel&)>& edit);
  void Changed();
  Vec3 DropPoint(int piece) const;

  EditorLevel level_;
  std::vector<EditorLevel> undo_, redo_;
  std::vector<Ref<GameObject>> itemObjects_;
  Ref<GunSpawner> gunSpawner_;
  bool dragging_ = false, dragChanged_ = false;
  int dragPlace_ = -1;  // the place a dragged road piece is shown in
  EditorLevel dragStart_;
  std::string dragWhat_;
};

}  // namespace hc
