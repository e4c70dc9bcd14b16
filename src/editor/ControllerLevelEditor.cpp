#include "editor/ControllerLevelEditor.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "editor/GridManager.h"
#include "editor/PanelController.h"
#include "level/LevelBuilder.h"
#include "level/LevelDataCapturer.h"
#include "level/LevelItemTable.h"
#include "level/LevelStore.h"
#include "level/TransformSaver.h"
#include "level/WayPointObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {
namespace {

constexpr size_t kUndoDepth = 200;

float YawOf(const Vec3& dir) { return std::atan2(dir.x, dir.z) * 57.2957795f; }

// Lists (or sets) the numbers of a record through its field list.
struct FieldVisitor {
  std::vector<EditableField>* out = nullptr;
  const std::string* target = nullptr;
  double value = 0;
  bool found = false;
  std::string prefix;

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
  void operator()(const char* name, int& v) {
    Number(name, v, 1, false, 0, [&v](double x) { v = static_cast<int>(std::lround(x)); });
  }
  void operator()(const char* name, bool& v) {
    Number(name, v ? 1 : 0, 1, true, 2, [&v](double x) { v = std::lround(x) % 2 != 0; });
  }
  template <typename E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    const int count = EnumCount(E{});
    Number(name, static_cast<int>(v), 1, true, count,
           [&v, count](double x) { v = static_cast<E>(((static_cast<int>(std::lround(x)) % count) + count) % count); });
  }
  void operator()(const char*, std::string&) {}
  void operator()(const char*, Vec3&) {}
  void operator()(const char*, Quat&) {}
  void operator()(const char*, TransformSaveData&) {}
  template <typename R>
  void operator()(const char* name, std::optional<R>& r) {
    if (!r) return;
    FieldVisitor inner = Nested(prefix + name + ".");
    R::Fields(inner, *r);
    found = found || inner.found;
  }
  template <typename R>
  void operator()(const char* name, std::vector<R>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      FieldVisitor inner = Nested(prefix + name + "." + std::to_string(i) + ".");
      R::Fields(inner, list[i]);
      found = found || inner.found;
    }
  }
  FieldVisitor Nested(std::string p) const {
    FieldVisitor v = *this;
    v.prefix = std::move(p);
    v.found = false;
    return v;
  }
};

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
  if (!item.doorData) return;
  for (SingleDoor& d : item.doorData->singleDoors)
    d.operatorString = SingleDoor::kOperators[static_cast<size_t>(d.doorType)];
}

}  // namespace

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
    const Vec3 next = dir.z != 0.f ? Vec3(static_cast<float>(piece.side < 0 ? -1 : 1), 0.f, 0.f) : Vec3(0, 0, 1);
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

std::vector<EditableField> EditableFields(LevelItemData& item) {
  std::vector<EditableField> out;
  FieldVisitor v;
  v.out = &out;
  VisitRecords<LevelItemData>(v, item);
  return out;
}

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
  static const std::vector<int> palette = [] {
    std::vector<int> p{I::kArithmeticGate, I::kCollectableStickman, I::kFirstGun,
                       I::kFirstGun + 1,   I::kEnemyGroupSpawner,   I::kEnemySpawner,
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
  if (ControllerLevelEditor* other = Instance.Get(); other && other != this) {
    Engine::Get().scene().Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void ControllerLevelEditor::OnDestroy() {
  if (Instance.Get() == this) {
    lastLevel = level_;
    Instance = nullptr;
  }
}

void ControllerLevelEditor::Changed() {
  if (onChanged) onChanged();
}

void ControllerLevelEditor::Commit(const std::string& what, const std::function<bool(EditorLevel&)>& edit) {
  EditorLevel next = level_;
  if (!edit(next)) {
    Changed();
    return;
  }
  undo_.push_back(std::move(level_));
  if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
  redo_.clear();
  level_ = std::move(next);
  message = what;
  Rebuild();
}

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
  selectedPiece = static_cast<int>(level_.road.size()) - 1;
}

void ControllerLevelEditor::RemoveLastPlane() {
  Commit("Road piece removed", [](EditorLevel& l) {
    if (l.road.empty()) return false;
    l.road.pop_back();
    return true;
  });
  selectedPiece = std::min(selectedPiece, static_cast<int>(level_.road.size()) - 1);
}

void ControllerLevelEditor::ResizePanel(int piece, float length) {
  if (!(length >= 4.f && length <= 400.f)) {
    message = "A road piece is 4 to 400 long";
    return Changed();
  }
  Commit("Road piece resized", [&](EditorLevel& l) {
    if (piece < 0 || piece >= static_cast<int>(l.road.size()) || l.road[piece].kind != RoadPiece::Kind::Straight)
      return false;
    // Items further down the road move with it.
    const RoadLayout before = LayOutRoad(l.road);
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
  });
}

Vec3 ControllerLevelEditor::DropPoint(int piece) const {
  const RoadLayout layout = LayOutRoad(level_.road);
  if (layout.pieceStart.empty()) return Vec3(0.f);
  if (piece < 0 || piece >= static_cast<int>(layout.pieceStart.size()))
    piece = static_cast<int>(layout.pieceStart.size()) - 1;
  const Vec3 start = layout.pieceStart[static_cast<size_t>(piece)];
  const Vec3 dir = layout.pieceDirection[static_cast<size_t>(piece)];
  const float length = level_.road[static_cast<size_t>(piece)].kind == RoadPiece::Kind::Straight
                           ? level_.road[static_cast<size_t>(piece)].length
                           : 0.f;
  // The first grid point along the piece's centre line, eight units apart, that no item holds.
  for (float along = 8.f; along < length - 2.f; along += 8.f) {
    const Vec3 p = GridManager::Snap(start + dir * along);
    bool taken = false;
    for (const LevelItemData& item : level_.items)
      taken = taken || glm::distance(item.transformSaveData.spawnPoint, p) < 4.f;
    if (!taken) return p;
  }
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
    if (!l.items.empty() && l.items.back().levelItemID == LevelItemIds::kFinishArea) --placed;
    l.items.insert(l.items.begin() + placed, item);
    return true;
  });
  selectedItem = placed;
  Changed();
  return selectedItem;
}

void ControllerLevelEditor::Select(int item) {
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
  selectedItem = -1;
  Changed();
}

void ControllerLevelEditor::RotateSelectedObjects(float degrees) {
  if (selectedItem < 0) return;
  const int item = selectedItem;
  Commit("Item turned", [&](EditorLevel& l) {
    Quat& r = l.items[static_cast<size_t>(item)].transformSaveData.spawnRotation;
    r = glm::normalize(AngleAxis(degrees, kUp) * r);
    return true;
  });
}

void ControllerLevelEditor::DuplicateSelected() {
  if (selectedItem < 0) return;
  const int item = selectedItem;
  Commit("Item duplicated", [item](EditorLevel& l) {
    LevelItemData copy = l.items[static_cast<size_t>(item)];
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
    p = GridManager::Snap(p + delta);
    return true;
  });
}

bool ControllerLevelEditor::SetField(const std::string& path, double value) {
  if (selectedItem < 0) return false;
  const int item = selectedItem;
  bool found = false;
  Commit("Changed " + path, [&](EditorLevel& l) {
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
      it = l.items.end() - 1;
    }
    // The finish is the level's last item, at the last anchor, facing along the last run.
    LevelItemData finish = *it;
    l.items.erase(it);
    finish.transformSaveData.spawnPoint = layout.end;
    finish.transformSaveData.spawnRotation = AngleAxis(YawOf(layout.endDirection), kUp);
    l.items.push_back(finish);
    return true;
  });
}

std::string ControllerLevelEditor::CheckRoad() const {
  if (level_.road.empty()) return "the level has no road";
  if (level_.road.back().kind == RoadPiece::Kind::Bend) return "the road ends in a bend; add a straight piece";
  return {};
}

GameObject* ControllerLevelEditor::itemObject(int item) const {
  return (item >= 0 && item < static_cast<int>(itemObjects_.size())) ? itemObjects_[static_cast<size_t>(item)].Get()
                                                                     : nullptr;
}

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
    panel->length = level_.road[i].kind == RoadPiece::Kind::Straight ? level_.road[i].length : 0.f;
    piece->AddComponent<GridManager>()->CreateGridPoints(layout.pieceStart[i], layout.pieceDirection[i], panel->length);
  }
  for (const Vec3& anchor : layout.anchors) {
    GameObject* marker = scene.CreateObject("Waypoint", &parent->transform());
    marker->transform().SetPosition(anchor);
    marker->AddComponent<WayPointObject>();
  }
  for (LevelItemData& record : level_.items) {
    GameObject* object = builder.BuildItem(record);
    itemObjects_.emplace_back(object);
    // The record as the item's components have it (a new gate takes its template's panels).
    if (TransformSaver* saver = object ? object->GetComponent<TransformSaver>() : nullptr) {
      NewLevelData one;
      saver->SaveItem(one);
      if (!one.levelItemDatas.empty()) {
        LevelItemData back = std::move(one.levelItemDatas.front());
        back.transformSaveData = record.transformSaveData;
        FixGlyphs(back);
        record = std::move(back);
      }
    }
  }
  if (selectedItem >= static_cast<int>(level_.items.size())) selectedItem = -1;
  Changed();
}

NewLevelData ControllerLevelEditor::CaptureLevel() {
  NewLevelData level;
  GameObject* parent = levelParent.Get();
  if (!parent) return level;
  LevelDataCapturer* capturer = parent->GetComponent<LevelDataCapturer>();
  if (!capturer) capturer = parent->AddComponent<LevelDataCapturer>();
  capturer->isSavingLevelPrefab = true;
  capturer->WriteDataToLevel(level);
  return level;
}

}  // namespace hc
