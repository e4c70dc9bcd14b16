/*
 * Edits a level held as plain data, a list of road pieces and a list of item records, and keeps a
 * scene built from it in step. An ordinary edit goes through Commit, which runs it on a copy,
 * stores the previous level for undo and calls Rebuild. Drags use DragPreview instead, which shows
 * the change at once and leaves the undo step to EndDrag. Positions along the road are not stored:
 * LayOutRoad works them out from the pieces whenever they are needed, and RoadEdits uses them to
 * carry items along when the road changes. Rebuild also writes back into the records what the
 * built objects report.
 */
#include "editor/ControllerLevelEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "combat/GunSpawner.h"
#include "core/TextParse.h"
#include "editor/GridManager.h"
#include "editor/PanelController.h"
#include "level/LevelBuilder.h"
#include "level/LevelDataCapturer.h"
#include "level/LevelItemScript.h"
#include "level/LevelItemTable.h"
#include "level/LevelStore.h"
#include "level/TransformSaver.h"
#include "level/WayPointObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {
namespace {

// Each undo entry is a complete level, so this also bounds the memory the history takes.
constexpr size_t kUndoDepth = 200;
// Both ends are allowed. The error text in SetSelectedScale spells these numbers out, so change
// the two together.
constexpr float kMinScale = 0.1f, kMaxScale = 10.f;

// %g drops trailing zeros, so 2 reads as "2" and 1.50 as "1.5".
std::string ShortNumber(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Degrees about the up axis, measured from +Z towards +X: (0,0,1) gives 0, (1,0,0) gives 90 and
// (-1,0,0) gives -90. AngleAxis takes its angle in this form throughout the editor.
float YawOf(const Vec3& dir) { return std::atan2(dir.x, dir.z) * 57.2957795f; }

// Lists (or sets) the numbers of a record through its field list.
struct FieldVisitor {
  // Set to list the fields. With out null and target set, the same walk over the record looks for
  // one field and changes it.
  std::vector<EditableField>* out = nullptr;
  const std::string* target = nullptr;
  double value = 0;
  bool found = false;
  // The path down to the record being visited, ending in a dot when not empty, such as "name.0."
  // for the first element of a list.
  std::string prefix;

  // The numeric overloads all end here, so listing and setting build a path in the same way and a
  // listed path can be handed back to set the field. The setter holds a reference to the field and
  // runs within this call, so it does not outlive the record.
  void Number(const char* name, double current, double step, bool isEnum, int count,
              const std::function<void(double)>& set) {
    const std::string path = prefix + name;
    if (out) out->push_back({path, current, step, isEnum, count});
    if (target && *target == path) {
      set(value);
      found = true;
    }
  }
  void operator()(const char* name, float& v) {
    Number(name, v, 1, false, 0, [&v](double x) { v = static_cast<float>(x); });
  }
  // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  void operator()(const char* name, int& v) {
    Number(name, v, 1, false, 0, [&v](double x) { v = static_cast<int>(std::lround(x)); });
  }
  // Offered as a choice of two values. Only odd or even counts when setting, so stepping up from
  // true (1) to 2 gives false, and stepping down from false to -1 gives true.
  void operator()(const char* name, bool& v) {
    Number(name, v ? 1 : 0, 1, true, 2, [&v](double x) { v = std::lround(x) % 2 != 0; });
  }
  // Values wrap round, so a stepper can run past either end: with a count of 4, 4 becomes 0 and -1
  // becomes (-1 + 4) % 4 = 3. This relies on the enumerators running from 0 without gaps and on
  // EnumCount being above zero.
  template <typename E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    const int count = EnumCount(E{});
    Number(name, static_cast<int>(v), 1, true, count,
           [&v, count](double x) { v = static_cast<E>(((static_cast<int>(std::lround(x)) % count) + count) % count); });
  }
  // Texts, vectors, rotations and transforms are accepted but ignored. The empty overloads let a
  // record pass its complete field list without these showing up as editable numbers.
  void operator()(const char*, std::string&) {}
  void operator()(const char*, Vec3&) {}
  void operator()(const char*, Quat&) {}
  void operator()(const char*, TransformSaveData&) {}
  // An absent part lists nothing and cannot be created by setting a path inside it.
  template <typename R>
  void operator()(const char* name, std::optional<R>& r) {
    if (!r) return;
    FieldVisitor inner = Nested(prefix + name + ".");
    R::Fields(inner, *r);
    found = found || inner.found;
  }
  // Elements are addressed by their index in the path. The list's length is not offered as a
  // field, so a set changes an element but never adds or removes one.
  template <typename R>
  void operator()(const char* name, std::vector<R>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      FieldVisitor inner = Nested(prefix + name + "." + std::to_string(i) + ".");
      R::Fields(inner, list[i]);
      found = found || inner.found;
    }
  }
  // The copy shares the out and target pointers, so nested fields land in the same list. Its found
  // flag is separate, which is why the callers have to merge it back after the visit.
  FieldVisitor Nested(std::string p) const {
    FieldVisitor v = *this;
    v.prefix = std::move(p);
    v.found = false;
    return v;
  }
};

// Walks the top-level record but leaves out its levelItemID, so a field edit cannot turn an item
// into another kind. The filter sits around the visitor for this level alone; nested records are
// visited by FieldVisitor directly.
template <typename R>
void VisitRecords(FieldVisitor& v, LevelItemData& item) {
  auto skipId = [&v](const char* name, auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int>) {
      if (std::string(name) == "levelItemID") return;
    }
    v(name, field);
  };
  R::Fields(skipId, item);
}

// A gate panel's glyph follows its operation.
void FixGlyphs(LevelItemData& item) {
  // Items without door data have no panels to fix. For the others the door type is the index into
  // kOperators, so that table has to keep the enum's order.
  if (!item.doorData) return;
  for (SingleDoor& d : item.doorData->singleDoors)
    d.operatorString = SingleDoor::kOperators[static_cast<size_t>(d.doorType)];
}

}  // namespace

// Walks the pieces from the origin, heading along +Z. Anchors mark the start, the entry and exit
// of each bend, and the end, so straights in a row add none between them. With a straight of 20
// and then a right bend of reach r, the anchors begin (0,0,0), (0,0,20), (r,0,20+r).
RoadLayout LayOutRoad(const std::vector<RoadPiece>& road) {
  RoadLayout out;
  Vec3 pos(0.f), dir(0.f, 0.f, 1.f);
  out.anchors.push_back(pos);
  for (const RoadPiece& piece : road) {
    out.pieceStart.push_back(pos);
    if (piece.kind == RoadPiece::Kind::Straight) {
      out.pieceDirection.push_back(dir);
      pos += dir * piece.length;
      continue;
    }
    // From a run along Z a bend goes to -X or +X by its side; from a run along X it goes back to
    // +Z whatever its side, so the road never heads towards -Z. The exact comparison with 0 works
    // because directions are built only from 0, 1 and -1.
    const Vec3 next = dir.z != 0.f ? Vec3(static_cast<float>(piece.side < 0 ? -1 : 1), 0.f, 0.f) : Vec3(0, 0, 1);
    // A bend is stored with its outgoing direction. Code that needs the incoming one has to go
    // through Frame.
    out.pieceDirection.push_back(next);
    out.anchors.push_back(pos);
    pos += (dir + next) * RoadPiece::kBendReach;
    out.anchors.push_back(pos);
    dir = next;
  }
  out.anchors.push_back(pos);
  out.end = pos;
  out.endDirection = dir;
  return out;
}

namespace {

// For a run along +Z this is +X, and for a run along +X it is -Z.
Vec3 RightOf(const Vec3& run) { return Vec3(run.z, 0.f, -run.x); }

bool IsBend(const std::vector<RoadPiece>& road, int piece) {
  return road[static_cast<size_t>(piece)].kind == RoadPiece::Kind::Bend;
}

// The piece's frame: bends run along their incoming run for kBendReach.
void Frame(const std::vector<RoadPiece>& road, const RoadLayout& layout, int piece, Vec3& start, Vec3& run,
           float& length) {
  // The piece must be a valid index; nothing here checks it. Since the layout holds a bend's
  // outgoing direction, the incoming run is read from the piece before, and kForward stands in
  // when there is none.
  const size_t p = static_cast<size_t>(piece);
  start = layout.pieceStart[p];
  if (IsBend(road, piece)) {
    run = p > 0 ? layout.pieceDirection[p - 1] : kForward;
    length = RoadPiece::kBendReach;
  } else {
    run = layout.pieceDirection[p];
    length = road[p].length;
  }
}

// A point's place on one piece, and how far outside the piece it lies (0 on it).
RoadSpot SpotOn(const std::vector<RoadPiece>& road, const RoadLayout& layout, int piece, const Vec3& point,
                float& outside) {
  Vec3 start, run;
  float length = 0.f;
  Frame(road, layout, piece, start, run, length);
  const Vec3 rel = point - start;
  // Along and across are measured in the piece's own frame, while the height is the point's own y.
  // Nothing is clamped, so a point beside the road keeps its true offset and PointAt can restore
  // it.
  RoadSpot spot{piece, glm::dot(rel, run), glm::dot(rel, RightOf(run)), point.y};
  const float halfWidth = IsBend(road, piece) ? RoadPiece::kBendReach : GridManager::kRoadHalfWidth;
  // The overshoots along and across are added: 5 past the end and 2 beyond the edge gives 7. A
  // bend counts as a square, kBendReach deep and twice that wide.
  outside = std::max({0.f, -spot.along, spot.along - length}) + std::max(0.f, std::abs(spot.across) - halfWidth);
  return spot;
}

// The reverse of SpotOn. Given another road's layout and a renumbered piece, it puts an item at
// the same place relative to the moved piece.
Vec3 PointAt(const std::vector<RoadPiece>& road, const RoadLayout& layout, const RoadSpot& spot) {
  Vec3 start, run;
  float length = 0.f;
  Frame(road, layout, spot.piece, start, run, length);
  Vec3 p = start + run * spot.along + RightOf(run) * spot.across;
  p.y = spot.height;
  return p;
}

// For a bend this is the yaw of the incoming run, the same frame SpotOn measures in, not the
// direction the layout stores.
float RunYaw(const std::vector<RoadPiece>& road, const RoadLayout& layout, int piece) {
  Vec3 start, run;
  float length = 0.f;
  Frame(road, layout, piece, start, run, length);
  return YawOf(run);
}

// A road that can be laid: it does not start with a bend and has no two bends in a row.
bool Layable(const std::vector<RoadPiece>& road) {
  // An empty road passes.
  for (size_t i = 0; i < road.size(); ++i)
    if (road[i].kind == RoadPiece::Kind::Bend && (i == 0 || road[i - 1].kind == RoadPiece::Kind::Bend)) return false;
  return true;
}

}  // namespace

// Gives the piece the point lies on or, for a point off the road, the one it is least outside of.
// An empty road gives a default RoadSpot, so callers that go on to use the piece index check the
// road first.
RoadSpot FindRoadSpot(const std::vector<RoadPiece>& road, const Vec3& point) {
  if (road.empty()) return {};
  const RoadLayout layout = LayOutRoad(road);
  RoadSpot best;
  float bestOutside = INFINITY;
  for (int i = 0; i < static_cast<int>(road.size()); ++i) {
    float outside = 0.f;
    const RoadSpot spot = SpotOn(road, layout, i, point, outside);
    if (outside < bestOutside) {  // ties keep the earlier piece
      bestOutside = outside;
      best = spot;
    }
  }
  return best;
}

namespace RoadEdits {

bool Resize(EditorLevel& l, int piece, float length) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(length >= 4.f && length <= 400.f)) return false;
  if (piece < 0 || piece >= static_cast<int>(l.road.size()) || l.road[piece].kind != RoadPiece::Kind::Straight)
    return false;
  // Reporting no change keeps an empty step out of the undo history.
  if (l.road[piece].length == length) return false;
  // Items further down the road move with it.
  const RoadLayout before = LayOutRoad(l.road);
  // Negative when the piece gets shorter. On a road of straights along +Z, growing the first from
  // 20 to 30 moves an item at z 25 to 35 and leaves one at z 15 in place.
  const float grow = length - l.road[piece].length;
  const Vec3 dir = before.pieceDirection[static_cast<size_t>(piece)];
  const Vec3 end = before.pieceStart[static_cast<size_t>(piece)] + dir * l.road[piece].length;
  for (LevelItemData& item : l.items) {
    Vec3& p = item.transformSaveData.spawnPoint;
    if (glm::dot(p - end, dir) >= 0.f || (piece + 1 < static_cast<int>(before.pieceStart.size()) &&
                                          glm::dot(p - before.pieceStart[static_cast<size_t>(piece) + 1],
                                                   before.pieceDirection[static_cast<size_t>(piece) + 1]) > 0.f))
      p += dir * grow;
  }
  l.road[piece].length = length;
  return true;
}

bool Move(EditorLevel& l, int from, int to) {
  const int n = static_cast<int>(l.road.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return false;
  std::vector<int> order(static_cast<size_t>(n));  // order[new place] = old place
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // The target is the piece's place in the finished order, so the same two steps serve moves in
  // both directions. Moving 0 to 2 in 0,1,2,3 leaves 1,2,3 and then gives 1,2,0,3.
  order.erase(order.begin() + from);
  order.insert(order.begin() + to, from);
  std::vector<RoadPiece> road;
  for (int old : order) road.push_back(l.road[static_cast<size_t>(old)]);
  // Refused before any item is touched, so a failed move leaves the level as it was.
  if (!Layable(road)) return false;
  std::vector<int> placeOf(static_cast<size_t>(n));
  // The inverse of order, from old place to new. For the order 1,2,0,3 it holds 2,0,1,3.
  for (int i = 0; i < n; ++i) placeOf[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
  const RoadLayout before = LayOutRoad(l.road), after = LayOutRoad(road);
  for (LevelItemData& item : l.items) {
    TransformSaveData& t = item.transformSaveData;
    // The spot is looked up on the old road, which is why l.road is replaced only after the loop.
    RoadSpot spot = FindRoadSpot(l.road, t.spawnPoint);
    // Takes the old run's yaw away here and adds the new one below, so an item keeps its angle to
    // the road: a piece that goes from yaw 0 to yaw 90 turns its items by 90.
    const float turn = -RunYaw(l.road, before, spot.piece);
    spot.piece = placeOf[static_cast<size_t>(spot.piece)];
    t.spawnPoint = PointAt(road, after, spot);
    t.spawnRotation = glm::normalize(AngleAxis(turn + RunYaw(road, after, spot.piece), kUp) * t.spawnRotation);
  }
  l.road = std::move(road);
  return true;
}

bool Mirror(EditorLevel& l, int item) {
  if (item < 0 || item >= static_cast<int>(l.items.size()) || l.road.empty()) return false;
  TransformSaveData& t = l.items[static_cast<size_t>(item)].transformSaveData;
  const RoadLayout layout = LayOutRoad(l.road);
  RoadSpot spot = FindRoadSpot(l.road, t.spawnPoint);
  // Only the side changes; the distance along the piece and the height stay.
  spot.across = -spot.across;
  t.spawnPoint = PointAt(l.road, layout, spot);
  // Mirrored through the upright plane along the run: M R M, in the run's own frame.
  const float yaw = RunYaw(l.road, layout, spot.piece);
  // The mirror matrix flips X, which is the sideways axis only when the run points along +Z. The
  // rotation is therefore brought into that frame first and taken back afterwards.
  const Quat toRun = AngleAxis(-yaw, kUp), fromRun = AngleAxis(yaw, kUp);
  glm::mat3 r = glm::mat3_cast(toRun * t.spawnRotation);
  const glm::mat3 m(-1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f);
  // One reflection would leave a matrix that is no rotation and has no quaternion. Applying it on
  // both sides restores the determinant to 1; an item turned 30 degrees from the run ends up at
  // -30.
  r = m * r * m;
  t.spawnRotation = glm::normalize(fromRun * glm::quat_cast(r));
  return true;
}

}  // namespace RoadEdits

// Steps to the next member of an item's family and wraps at the end, so repeated calls come back
// to the start: kSpike, kMovingSpike, kMovedSpike, kSpike. Returns -1 for an id without a family.
int NextVariant(int id) {
  namespace I = LevelItemIds;
  // Keep each id in one family only. The first match wins, so a shared id could lead the cycle
  // away from its start, and SwapSelectedVariant relies on coming back to it to end its loop.
  static const std::vector<std::vector<int>> families{
      {I::kAxe, I::kHangerAxe},
      {I::kThorn, I::kThornPlatform},
      {I::kHorizontalFirst, I::kHorizontalSecond},
      {I::kSpike, I::kMovingSpike, I::kMovedSpike},
      {I::kSaw, I::kMovingSaw},
      {I::kTurningChopper, I::kWhirligig, I::kSpikedRotatePlatform},
      {I::kSquashBall, I::kBallCylinder},
      {I::kLavaPool, I::kSpikePool, I::kSpikePoolWithButton},
      {I::kHalfMergeGate, I::kFullMergeGate},
      {I::kEnemySpawner, I::kEnemyGroupSpawner},
      {I::kEnemyBridge, I::kEnemyTruck},
  };
  if (id >= I::kFirstGun && id < I::kFirstGun + I::kGunCount)
    return I::kFirstGun + (id - I::kFirstGun + 1) % I::kGunCount;
  // The arithmetic gate is its own successor. SwapSelectedVariant takes this as the sign to step
  // the gate's operations instead of its kind.
  if (id == I::kArithmeticGate) return id;
  for (const std::vector<int>& family : families)
    for (size_t i = 0; i < family.size(); ++i)
      if (family[i] == id) return family[(i + 1) % family.size()];
  return -1;
}

// Takes the item by mutable reference because the field walk hands out references, but with no
// target set nothing is changed.
std::vector<EditableField> EditableFields(LevelItemData& item) {
  std::vector<EditableField> out;
  FieldVisitor v;
  v.out = &out;
  VisitRecords<LevelItemData>(v, item);
  return out;
}

// The value goes through the field's own rounding or wrapping, so what is stored may differ from
// what was passed. Glyphs are renewed afterwards because the field may have been a door's
// operation. Returns false for an unknown path.
bool SetEditableField(LevelItemData& item, const std::string& path, double value) {
  FieldVisitor v;
  v.target = &path;
  v.value = value;
  VisitRecords<LevelItemData>(v, item);
  FixGlyphs(item);
  return v.found;
}

const std::vector<int>& ControllerLevelEditor::Palette() {
  namespace I = LevelItemIds;
  // Built on the first call and kept. The most used kinds come first, then the remaining hazards,
  // level systems and enemies in id order; the two enemy spawners are skipped in the loop because
  // they already stand in the first group.
  static const std::vector<int> palette = [] {
    // Weapons are placed as weapon points, by number, beside the palette.
    std::vector<int> p{I::kArithmeticGate, I::kCollectableStickman, I::kEnemyGroupSpawner, I::kEnemySpawner,
                       I::kSideBuilding,   I::kHalfMergeGate,       I::kFullMergeGate};
    for (int id = 0; id < I::kCount; ++id) {
      const LevelItemKind* k = FindLevelItemKind(id);
      if (k && (k->group == LevelItemGroup::Hazard || k->group == LevelItemGroup::LevelSystem ||
                (k->group == LevelItemGroup::Enemies && id != I::kEnemySpawner && id != I::kEnemyGroupSpawner)))
        p.push_back(id);
    }
    return p;
  }();
  return palette;
}

void ControllerLevelEditor::Awake() {
  // The first live editor keeps the place. A later one destroys its own object and returns before
  // it can take over Instance.
  if (ControllerLevelEditor* other = Instance.Get(); other && other != this) {
    Engine::Get().scene().Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void ControllerLevelEditor::OnDestroy() {
  // A duplicate turned away in Awake is not the Instance, so its end does not overwrite lastLevel
  // with its own level.
  if (Instance.Get() == this) {
    lastLevel = level_;
    Instance = nullptr;
  }
}

void ControllerLevelEditor::Changed() {
  if (onChanged) onChanged();
}

// Runs the edit on a copy and takes the result only if the edit returns true. On false the level,
// both histories and the message stay as they are, but listeners are still notified so that an
// input field can show the old value again.
void ControllerLevelEditor::Commit(const std::string& what, const std::function<bool(EditorLevel&)>& edit) {
  EditorLevel next = level_;
  if (!edit(next)) {
    Changed();
    return;
  }
  undo_.push_back(std::move(level_));
  if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
  // The levels waiting for redo followed from the state before this edit, so they no longer fit.
  redo_.clear();
  level_ = std::move(next);
  // Set before Rebuild, which ends by notifying listeners, so they read the new message.
  message = what;
  Rebuild();
}

// Loading a level is an ordinary edit and can be undone. The selection is cleared afterwards
// because its indices belonged to the old level, and listeners are told once more.
void ControllerLevelEditor::SetLevel(EditorLevel level, const std::string& what) {
  Commit(what, [&](EditorLevel& l) {
    l = std::move(level);
    return true;
  });
  selectedItem = -1;
  selectedPiece = -1;
  Changed();
}

void ControllerLevelEditor::Undo() {
  if (undo_.empty()) {
    message = "Nothing to undo";
    return Changed();
  }
  // A step moves a level from one history to the other, so the two together stay within kUndoDepth
  // and neither Undo nor Redo has to trim.
  redo_.push_back(std::move(level_));
  level_ = std::move(undo_.back());
  undo_.pop_back();
  message = "Undone";
  Rebuild();
}

void ControllerLevelEditor::Redo() {
  if (redo_.empty()) {
    message = "Nothing to redo";
    return Changed();
  }
  undo_.push_back(std::move(level_));
  level_ = std::move(redo_.back());
  redo_.pop_back();
  message = "Redone";
  Rebuild();
}

void ControllerLevelEditor::AddPlane(RoadPiece::Kind kind, int side) {
  // Checked ahead of Commit because a refused edit sets no message. This keeps the rule Layable
  // applies to moved pieces.
  if (kind == RoadPiece::Kind::Bend && (level_.road.empty() || level_.road.back().kind == RoadPiece::Kind::Bend)) {
    message = "A bend needs a straight piece before it";
    return Changed();
  }
  Commit(kind == RoadPiece::Kind::Bend ? "Bend added" : "Road piece added", [&](EditorLevel& l) {
    RoadPiece piece;
    piece.kind = kind;
    piece.side = side < 0 ? -1 : 1;
    l.road.push_back(piece);
    return true;
  });
  // The new piece becomes the selected one, so the next item placed goes onto it.
  selectedPiece = static_cast<int>(level_.road.size()) - 1;
}

void ControllerLevelEditor::RemoveLastPlane() {
  Commit("Road piece removed", [](EditorLevel& l) {
    if (l.road.empty()) return false;
    l.road.pop_back();
    return true;
  });
  // Pulls the selection back to the new last piece, or to -1 when the road is now empty.
  selectedPiece = std::min(selectedPiece, static_cast<int>(level_.road.size()) - 1);
}

void ControllerLevelEditor::ResizePanel(int piece, float length) {
  // Resize applies the same limits but refuses silently; the check here is what gives the user a
  // reason.
  if (!(length >= 4.f && length <= 400.f)) {
    message = "A road piece is 4 to 400 long";
    return Changed();
  }
  Commit("Road piece resized", [&](EditorLevel& l) { return RoadEdits::Resize(l, piece, length); });
}

// An index outside the road, including -1 for no selection, means the last piece.
Vec3 ControllerLevelEditor::DropPoint(int piece) const {
  const RoadLayout layout = LayOutRoad(level_.road);
  if (layout.pieceStart.empty()) return Vec3(0.f);
  if (piece < 0 || piece >= static_cast<int>(layout.pieceStart.size()))
    piece = static_cast<int>(layout.pieceStart.size()) - 1;
  const Vec3 start = layout.pieceStart[static_cast<size_t>(piece)];
  const Vec3 dir = layout.pieceDirection[static_cast<size_t>(piece)];
  // A bend counts as having no length, so the search below is skipped and the result is its
  // snapped start.
  const float length = level_.road[static_cast<size_t>(piece)].kind == RoadPiece::Kind::Straight
                           ? level_.road[static_cast<size_t>(piece)].length
                           : 0.f;
  // The first grid point along the piece's centre line, eight units apart, that no item holds.
  for (float along = 8.f; along < length - 2.f; along += 8.f) {
    // On a piece of length 20 the distances tried are 8 and 16. A point counts as taken when an
    // item stands less than 4 units from it.
    const Vec3 p = GridManager::Snap(start + dir * along);
    bool taken = false;
    for (const LevelItemData& item : level_.items)
      taken = taken || glm::distance(item.transformSaveData.spawnPoint, p) < 4.f;
    if (!taken) return p;
  }
  // Used when each point is taken or the piece is 10 long or shorter, where not even the first
  // step fits. The middle is returned even if an item stands there.
  return GridManager::Snap(start + dir * (length * 0.5f));
}

int ControllerLevelEditor::Place(int levelItemId) {
  const LevelItemKind* kind = FindLevelItemKind(levelItemId);
  if (!kind || kind->recipe.empty()) {
    message = "No item with id " + std::to_string(levelItemId);
    Changed();
    return -1;
  }
  if (level_.road.empty()) {
    message = "Lay a road piece first";
    Changed();
    return -1;
  }
  const int piece = selectedPiece;
  const RoadLayout layout = LayOutRoad(level_.road);
  // Picks the same piece as DropPoint does, so the item faces along the piece it lands on.
  const size_t p = static_cast<size_t>(std::clamp(piece < 0 ? static_cast<int>(layout.pieceStart.size()) - 1 : piece, 0,
                                                  static_cast<int>(layout.pieceStart.size()) - 1));
  const Vec3 at = DropPoint(piece);
  int placed = -1;
  Commit(kind->name + " placed", [&](EditorLevel& l) {
    LevelItemData item;
    item.levelItemID = levelItemId;
    item.transformSaveData.spawnPoint = at;
    item.transformSaveData.spawnRotation = AngleAxis(YawOf(layout.pieceDirection[p]), kUp);
    // The finish stays the level's last item.
    placed = static_cast<int>(l.items.size());
    // With five items and the finish last, the new one goes in at index 4 and the finish moves to
    // 5.
    if (!l.items.empty() && l.items.back().levelItemID == LevelItemIds::kFinishArea) --placed;
    l.items.insert(l.items.begin() + placed, item);
    return true;
  });
  selectedItem = placed;
  Changed();
  return selectedItem;
}

int ControllerLevelEditor::PlaceWeaponPoint(int weaponId) {
  // The spawner that holds the weapon templates is created by Rebuild, so the scene has to be
  // built once before a weapon number can be checked.
  if (!gunSpawner()) Rebuild();
  GunSpawner* spawner = gunSpawner();
  const int count = spawner ? static_cast<int>(spawner->gunPrefabs.size()) : 0;
  if (weaponId < 0 || weaponId >= count || !Templates::Has(spawner->gunPrefabs[static_cast<size_t>(weaponId)])) {
    message = "No weapon " + std::to_string(weaponId) + " (weapons are 0 to " + std::to_string(count - 1) + ")";
    Changed();
    return -1;
  }
  // Place rebuilds the scene and destroys the spawner looked up above; do not use that pointer
  // after this call.
  const int placed = Place(LevelItemIds::kFirstGun + weaponId);
  if (placed >= 0) {
    message = "Weapon point " + std::to_string(weaponId) + " placed";
    Changed();
  }
  return placed;
}

GunSpawner* ControllerLevelEditor::gunSpawner() const { return gunSpawner_.Get(); }

void ControllerLevelEditor::MirrorSelected() {
  if (selectedItem < 0) {
    message = "Nothing selected";
    return Changed();
  }
  const int item = selectedItem;
  Commit("Item mirrored", [item](EditorLevel& l) { return RoadEdits::Mirror(l, item); });
}

void ControllerLevelEditor::SwapSelectedVariant() {
  if (selectedItem < 0 || selectedItem >= static_cast<int>(level_.items.size())) {
    message = "Nothing selected";
    return Changed();
  }
  const int item = selectedItem;
  const int id = level_.items[static_cast<size_t>(item)].levelItemID;
  // The next kind of the family that has a template.
  int next = NextVariant(id);
  // Passes over kinds without a template. It ends at the first usable one, at -1, or back at the
  // starting id, which means there is no other choice.
  while (next >= 0 && next != id) {
    const LevelItemKind* kind = FindLevelItemKind(next);
    if (kind && Templates::Has(kind->recipe)) break;
    next = NextVariant(next);
  }
  const LevelItemKind* from = FindLevelItemKind(id);
  const std::string name = from ? from->name : "Item " + std::to_string(id);
  if (next < 0 || (next == id && id != LevelItemIds::kArithmeticGate)) {
    message = name + " has no other kind";
    return Changed();
  }
  const LevelItemKind* to = FindLevelItemKind(next);
  Commit(id == next ? "Gate panels turned to the next operation" : name + " swapped for " + to->name,
         [&](EditorLevel& l) {
           LevelItemData& record = l.items[static_cast<size_t>(item)];
           if (record.levelItemID == LevelItemIds::kArithmeticGate) {
             // A gate without panels has no operation to step, so nothing is recorded.
             if (!record.doorData || record.doorData->singleDoors.empty()) return false;
             for (SingleDoor& d : record.doorData->singleDoors)
               d.doorType = static_cast<DoorType>((static_cast<int>(d.doorType) + 1) % EnumCount(DoorType{}));
             FixGlyphs(record);
             return true;
           }
           // The new kind starts from its template's settings, where the old one stood.
           LevelItemData fresh;
           // Only the kind and the transform carry over; the other settings belonged to the old
           // kind.
           fresh.levelItemID = next;
           fresh.transformSaveData = record.transformSaveData;
           record = std::move(fresh);
           return true;
         });
}

bool ControllerLevelEditor::SetSelectedScale(const std::string& text) {
  const std::optional<float> value = TextParse::Float(text);
  if (!value || !std::isfinite(*value)) {
    message = "\"" + text + "\" is not a scale";
    Changed();
    return false;
  }
  const float scale = *value;
  if (!(scale >= kMinScale && scale <= kMaxScale)) {
    message = "A scale is 0.1 to 10";
    Changed();
    return false;
  }
  // A selected item takes precedence; the road piece is scaled only when no valid item is
  // selected.
  if (selectedItem >= 0 && selectedItem < static_cast<int>(level_.items.size())) {
    const int item = selectedItem;
    Commit("Scale " + ShortNumber(scale), [&](EditorLevel& l) {
      Vec3& s = l.items[static_cast<size_t>(item)].transformSaveData.spawnScale;
      // An unchanged scale makes no undo step, yet the method still returns true because the text
      // itself was valid.
      if (s == Vec3(scale)) return false;
      s = Vec3(scale);
      return true;
    });
    return true;
  }
  const int piece = selectedPiece;
  if (piece >= 0 && piece < static_cast<int>(level_.road.size()) &&
      level_.road[piece].kind == RoadPiece::Kind::Straight) {
    // The scale is relative to a new piece's default length, not the current one, so entering 2
    // twice does not double the piece twice and 1 brings the default back.
    const float length = scale * RoadPiece{}.length;
    if (!(length >= 4.f && length <= 400.f)) {
      message = "A road piece is 4 to 400 long";
      Changed();
      return false;
    }
    Commit("Road piece resized", [&](EditorLevel& l) { return RoadEdits::Resize(l, piece, length); });
    return true;
  }
  message = "Select an item or a straight road piece to scale";
  Changed();
  return false;
}

// The snapshot serves two ends: previews are computed from it, and EndDrag stores it as the undo
// step.
void ControllerLevelEditor::BeginDrag() {
  dragging_ = true;
  dragChanged_ = false;
  dragPlace_ = -1;
  dragStart_ = level_;
  dragWhat_.clear();
}

void ControllerLevelEditor::DragPreview(const std::string& what, const std::function<bool(EditorLevel&)>& edit) {
  if (!dragging_) BeginDrag();
  // Starts from the snapshot each time, not from the last preview, so the many small moves of a
  // drag do not add up. An edit that returns false shows the starting level again.
  EditorLevel next = dragStart_;
  dragChanged_ = edit(next);
  level_ = dragChanged_ ? std::move(next) : dragStart_;
  dragWhat_ = what;
  Rebuild();
}

void ControllerLevelEditor::DragItemTo(int item, const Vec3& ground) {
  if (item < 0 || item >= static_cast<int>(level_.items.size())) return;
  const Vec3 to = GridManager::Snap(ground);
  // Pointer moves within the same grid point stop here and save a full rebuild.
  if (level_.items[static_cast<size_t>(item)].transformSaveData.spawnPoint == to) return;
  DragPreview("Item moved", [&](EditorLevel& l) {
    Vec3& p = l.items[static_cast<size_t>(item)].transformSaveData.spawnPoint;
    // Compared with the starting level, so an item dragged back to where it began counts as
    // unchanged and EndDrag records nothing.
    if (p == to) return false;
    p = to;
    return true;
  });
}

void ControllerLevelEditor::DragPieceTo(int piece, const Vec3& ground) {
  if (!dragging_) BeginDrag();
  const int n = static_cast<int>(dragStart_.road.size());
  if (piece < 0 || piece >= n) return;
  // Both the piece index and the target refer to the road as it was when the drag began. Looking
  // the pointer up on the previewed road would make the target shift as the pieces change places.
  const int to = FindRoadSpot(dragStart_.road, ground).piece;
  if (to < 0 || to == dragPlace_) return;
  dragPlace_ = to;
  // Stays true when the piece is back at its own place, so that case shows no error although the
  // preview reports no change.
  bool layable = true;
  DragPreview("Road piece " + std::to_string(piece + 1) + " moved to place " + std::to_string(to + 1),
              [&](EditorLevel& l) {
                if (to == piece) return false;
                layable = RoadEdits::Move(l, piece, to);
                return layable;
              });
  selectedPiece = layable ? to : piece;
  if (!layable) message = "A bend needs a straight piece before it";
  Changed();
}

void ControllerLevelEditor::DragPieceEndTo(int piece, const Vec3& ground) {
  if (!dragging_) BeginDrag();
  if (piece < 0 || piece >= static_cast<int>(dragStart_.road.size()) ||
      dragStart_.road[static_cast<size_t>(piece)].kind != RoadPiece::Kind::Straight)
    return;
  const RoadLayout layout = LayOutRoad(dragStart_.road);
  const float along = glm::dot(ground - layout.pieceStart[static_cast<size_t>(piece)],
                               layout.pieceDirection[static_cast<size_t>(piece)]);
  // The pointer's distance along the piece becomes a whole length within limits: 23.4 gives 23,
  // and a pointer 5 behind the start gives 4.
  const float length = std::clamp(std::round(along), 4.f, 400.f);
  if (level_.road[static_cast<size_t>(piece)].length == length) return;
  DragPreview("Road piece resized", [&](EditorLevel& l) { return RoadEdits::Resize(l, piece, length); });
}

void ControllerLevelEditor::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  dragPlace_ = -1;
  // Reflects the last preview alone: a drag that ends where it began, or on a refused place,
  // leaves no undo step.
  if (!dragChanged_) return Changed();
  // The level already holds the result, so only the snapshot is stored and the whole drag undoes
  // in one step.
  undo_.push_back(std::move(dragStart_));
  if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
  redo_.clear();
  message = dragWhat_;
  Changed();
}

void ControllerLevelEditor::Select(int item) {
  // An index outside the list clears the selection.
  selectedItem = (item >= 0 && item < static_cast<int>(level_.items.size())) ? item : -1;
  Changed();
}

void ControllerLevelEditor::RemoveSelectedItems() {
  if (selectedItem < 0) {
    message = "Nothing selected";
    return Changed();
  }
  const int item = selectedItem;
  Commit("Item deleted", [item](EditorLevel& l) {
    if (item >= static_cast<int>(l.items.size())) return false;
    l.items.erase(l.items.begin() + item);
    return true;
  });
  // After the removal the old index would name the item that followed.
  selectedItem = -1;
  Changed();
}

void ControllerLevelEditor::RotateSelectedObjects(float degrees) {
  if (selectedItem < 0) return;
  const int item = selectedItem;
  Commit("Item turned", [&](EditorLevel& l) {
    Quat& r = l.items[static_cast<size_t>(item)].transformSaveData.spawnRotation;
    // Multiplying from the left turns the item about the world's up axis even when it is tilted.
    // Normalizing keeps rounding errors from building up over many turns.
    r = glm::normalize(AngleAxis(degrees, kUp) * r);
    return true;
  });
}

void ControllerLevelEditor::DuplicateSelected() {
  if (selectedItem < 0) return;
  const int item = selectedItem;
  Commit("Item duplicated", [item](EditorLevel& l) {
    LevelItemData copy = l.items[static_cast<size_t>(item)];
    // The copy is set four cells along +Z, whichever way the road runs there.
    copy.transformSaveData.spawnPoint += Vec3(0.f, 0.f, GridManager::kCell * 4.f);
    l.items.push_back(copy);
    return true;
  });
  selectedItem = static_cast<int>(level_.items.size()) - 1;
  Changed();
}

void ControllerLevelEditor::MoveSelected(const Vec3& delta) {
  if (selectedItem < 0) return;
  const int item = selectedItem;
  Commit("Item moved", [&](EditorLevel& l) {
    Vec3& p = l.items[static_cast<size_t>(item)].transformSaveData.spawnPoint;
    // The sum is snapped, not the step, so an item that stood off the grid lands on it.
    p = GridManager::Snap(p + delta);
    return true;
  });
}

bool ControllerLevelEditor::SetField(const std::string& path, double value) {
  if (selectedItem < 0) return false;
  const int item = selectedItem;
  bool found = false;
  Commit("Changed " + path, [&](EditorLevel& l) {
    // An unknown path makes the edit return false, so no undo step is made and the caller learns
    // of it through the result.
    found = SetEditableField(l.items[static_cast<size_t>(item)], path, value);
    return found;
  });
  return found;
}

void ControllerLevelEditor::AlignFinishSystems() {
  if (level_.road.empty()) {
    message = "Lay a road piece first";
    return Changed();
  }
  const RoadLayout layout = LayOutRoad(level_.road);
  Commit("Finish aligned with the road's end", [&](EditorLevel& l) {
    auto it = std::find_if(l.items.begin(), l.items.end(),
                           [](const LevelItemData& i) { return i.levelItemID == LevelItemIds::kFinishArea; });
    if (it == l.items.end()) {
      LevelItemData finish;
      finish.levelItemID = LevelItemIds::kFinishArea;
      l.items.push_back(finish);
      // Adding to the list may move its storage, so the iterator has to be taken anew.
      it = l.items.end() - 1;
    }
    // The finish is the level's last item, at the last anchor, facing along the last run.
    LevelItemData finish = *it;
    // The record was copied first because erasing ends the iterator's use. Taking it out and
    // adding it again moves it to the end of the list.
    l.items.erase(it);
    finish.transformSaveData.spawnPoint = layout.end;
    finish.transformSaveData.spawnRotation = AngleAxis(YawOf(layout.endDirection), kUp);
    l.items.push_back(finish);
    return true;
  });
}

// An empty text means the road passes both checks.
std::string ControllerLevelEditor::CheckRoad() const {
  if (level_.road.empty()) return "the level has no road";
  if (level_.road.back().kind == RoadPiece::Kind::Bend) return "the road ends in a bend; add a straight piece";
  return {};
}

// The index matches the level's items as of the last Rebuild. Null means the index is out of range
// or the item has no live object.
GameObject* ControllerLevelEditor::itemObject(int item) const {
  return (item >= 0 && item < static_cast<int>(itemObjects_.size())) ? itemObjects_[static_cast<size_t>(item)].Get()
                                                                     : nullptr;
}

// Throws the built level away and makes it anew from the data, then notifies listeners. Pointers
// to objects under the old parent are invalid afterwards and have to be fetched again.
void ControllerLevelEditor::Rebuild() {
  Scene& scene = Engine::Get().scene();
  if (GameObject* old = levelParent.Get()) scene.DestroyImmediate(old);
  GameObject* parent = scene.CreateObject("LevelParent");
  levelParent = parent;
  itemObjects_.clear();
  const RoadLayout layout = LayOutRoad(level_.road);
  static const std::vector<std::string> prefabs = LevelItemRecipes();
  LevelBuildReport report;
  LevelBuilder builder(prefabs, &parent->transform(), report);
  // An empty road still yields two anchors, both at the origin, so the check is on the pieces.
  if (!level_.road.empty()) {
    NewLevelData road;
    road.pathPointsData.points = layout.anchors;
    builder.BuildRoad("Road", road);
  }
  // The pieces: each carries its panel (resizing, the grid) and, at its start, a waypoint marker.
  for (size_t i = 0; i < level_.road.size(); ++i) {
    GameObject* piece = scene.CreateObject("RoadPiece" + std::to_string(i), &parent->transform());
    piece->transform().SetPosition(layout.pieceStart[i]);
    piece->transform().SetRotation(AngleAxis(YawOf(layout.pieceDirection[i]), kUp));
    auto* panel = piece->AddComponent<PanelController>();
    panel->index = static_cast<int>(i);
    panel->IsVertical = layout.pieceDirection[i].z != 0.f;
    // A bend has length 0 here, and its grid is created with that length too.
    panel->length = level_.road[i].kind == RoadPiece::Kind::Straight ? level_.road[i].length : 0.f;
    piece->AddComponent<GridManager>()->CreateGridPoints(layout.pieceStart[i], layout.pieceDirection[i], panel->length);
  }
  // Markers follow the anchors, not the pieces: two straights in a row get two markers, while
  // straight, bend, straight gets four.
  for (const Vec3& anchor : layout.anchors) {
    GameObject* marker = scene.CreateObject("Waypoint", &parent->transform());
    marker->transform().SetPosition(anchor);
    marker->AddComponent<WayPointObject>();
  }
  // Weapon points stand under the level's gun spawner, which holds the weapon templates. It places
  // nothing itself here: each point shows the weapon the designer chose, as the game will.
  GameObject* guns = scene.CreateObject("Guns", &parent->transform());
  auto* spawner = guns->AddComponent<GunSpawner>();
  spawner->SetEnabled(false);
  gunSpawner_ = spawner;
  auto buildItem = [&](const LevelItemData& record) -> GameObject* {
    const int weapon = record.levelItemID - LevelItemIds::kFirstGun;
    // Weapon ids run on from kFirstGun, so the difference is the index into gunPrefabs. Anything
    // outside that range is built as an ordinary item.
    if (weapon < 0 || weapon >= static_cast<int>(spawner->gunPrefabs.size())) return builder.BuildItem(record);
    GameObject* point = scene.Instantiate(spawner->gunPrefabs[static_cast<size_t>(weapon)], &guns->transform());
    if (!point) return nullptr;
    if (auto* saver = point->GetComponent<ILevelObject>())
      saver->LoadItem(record);
    else
      record.transformSaveData.SetTransform(*point);
    point->SetName("Gun_" + std::to_string(weapon));
    spawner->AddSpawnLocation(point->transform());
    return point;
  };
  for (LevelItemData& record : level_.items) {
    GameObject* object = buildItem(record);
    // Added even when nothing was built, so that itemObjects_ and the level's items keep the same
    // indices.
    itemObjects_.emplace_back(object);
    // The record as the item's components have it (a new gate takes its template's panels).
    if (TransformSaver* saver = object ? object->GetComponent<TransformSaver>() : nullptr) {
      NewLevelData one;
      saver->SaveItem(one);
      if (!one.levelItemDatas.empty()) {
        LevelItemData back = std::move(one.levelItemDatas.front());
        // The transform stays the one in the record, so the built object cannot alter where the
        // designer put the item.
        back.transformSaveData = record.transformSaveData;
        FixGlyphs(back);
        record = std::move(back);
      }
    }
  }
  // The list may have become shorter, for instance after undoing a placement.
  if (selectedItem >= static_cast<int>(level_.items.size())) selectedItem = -1;
  Changed();
}

// Reads the level from the built scene objects, not from the editor's own data, so a level has to
// be built first; otherwise the result is empty.
NewLevelData ControllerLevelEditor::CaptureLevel() {
  NewLevelData level;
  GameObject* parent = levelParent.Get();
  if (!parent) return level;
  LevelDataCapturer* capturer = parent->GetComponent<LevelDataCapturer>();
  // Rebuild makes a new parent without a capturer, so one is added at the first capture and reused
  // until the next rebuild.
  if (!capturer) capturer = parent->AddComponent<LevelDataCapturer>();
  capturer->isSavingLevelPrefab = true;
  capturer->WriteDataToLevel(level);
  return level;
}

}  // namespace hc
