/*
 * Builds the editor scene (camera, level model, file commands, panels) and registers it together
 * with the try-out's part of the game scene. Buttons, keys and pointer drags call commands on the
 * model or the files; the model's onChanged then runs Refresh, which moves the marker, the end
 * handle and the camera's goal and marks the properties panel for rebuilding in LateUpdate. While
 * a text field is being typed into, the keyboard goes to Type alone. A pointer gesture runs
 * through OnViewDown, OnViewDrag and OnViewUp, which share drag_ and dragIndex_.
 */
#include "editor/EditorScene.h"

#include <algorithm>
#include <cmath>

#include "core/GameScene.h"
#include "core/LaunchOptions.h"
#include "editor/ControllerLevelEditor.h"
#include "editor/EditorGameManager.h"
#include "editor/EditorSaveLoad.h"
#include "level/LevelItemTable.h"
#include "level/LevelStore.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "ui/UIBuild.h"

namespace hc {
namespace {

using namespace ui;

constexpr Vec2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f};

// An orbiting camera around a point on the ground: Q/E turn, Shift+Up/Down zoom, W/A/S/D pan, a
// drag on the ground pans too.
class EditorCamera : public Component {
 public:
  // The point looked at now; it trails behind wanted, so code that moves the view sets wanted and
  // leaves this alone.
  Vec3 target{0.f, 0.f, 30.f};
  Vec3 wanted{0.f, 0.f, 30.f};  // the selection or the road's middle; the view glides there
  float yaw = 35.f, pitch = 50.f, distance = 75.f;

 protected:
  void LateUpdate() override {
    Engine& engine = Engine::Get();
    const Input& in = engine.input();
    // Unscaled time, so the camera keeps its speed whatever the time scale is.
    const float dt = engine.time().unscaledDeltaTime();
    const bool shift = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
    if (in.GetKey(Key::Q)) yaw -= 90.f * dt;
    if (in.GetKey(Key::E)) yaw += 90.f * dt;
    // Shift is required because the bare arrow keys move the selected item. The distance stays
    // between 15 and 300 here, which also keeps the eye apart from the target for the normalize
    // below.
    if (shift && in.GetKey(Key::Up)) distance = std::max(15.f, distance - 60.f * dt);
    if (shift && in.GetKey(Key::Down)) distance = std::min(300.f, distance + 60.f * dt);
    const float r = glm::radians(yaw);
    // The view's directions flattened onto the ground: yaw 0 gives forward +Z and right +X, yaw 90
    // gives forward +X and right -Z.
    const Vec3 forward(std::sin(r), 0.f, std::cos(r)), right(std::cos(r), 0.f, -std::sin(r));
    const bool ctrl = in.GetKey(Key::LeftControl) || in.GetKey(Key::RightControl);
    // Panning speeds up with distance, so the picture slides at about the same rate at every zoom:
    // 75 units a second at distance 75.
    const float pan = distance * dt;
    // Ctrl+S saves and Ctrl+D duplicates, so neither may pan the view as well.
    if (!ctrl) {
      if (in.GetKey(Key::W)) wanted += forward * pan;
      if (in.GetKey(Key::S)) wanted -= forward * pan;
      if (in.GetKey(Key::A)) wanted -= right * pan;
      if (in.GetKey(Key::D)) wanted += right * pan;
    }
    // Covers a share of the remaining gap each frame, about a tenth at 60 frames a second. The cap
    // at 1 stops a long frame from overshooting the goal.
    target += (wanted - target) * std::min(1.f, dt * 6.f);
    const float p = glm::radians(pitch);
    // With pitch 50 and distance 75 the eye sits about 48.2 units behind the target and 57.5 above
    // it.
    const Vec3 eye = target - forward * (distance * std::cos(p)) + Vec3(0.f, distance * std::sin(p), 0.f);
    transform().SetPosition(eye);
    transform().SetRotation(LookRotation(glm::normalize(target - eye), kUp));
  }
};

std::string ItemName(int id) {
  // Weapon points are a range of ids named by their offset, so kFirstGun + 3 reads "Weapon point
  // 3". They are tested before the table is asked, and an id the table lacks still gets a readable
  // name.
  if (id >= LevelItemIds::kFirstGun && id < LevelItemIds::kFirstGun + LevelItemIds::kGunCount)
    return "Weapon point " + std::to_string(id - LevelItemIds::kFirstGun);
  const LevelItemKind* k = FindLevelItemKind(id);
  return k ? k->name : "Item " + std::to_string(id);
}

// The panels and the keyboard and pointer of the editor.
class EditorInterface : public Component {
 public:
  // Bare pointers to components and objects of the same scene, filled in by BuildEditorScene.
  // editor, files and canvas are used without a check and must be set before the first frame.
  ControllerLevelEditor* editor = nullptr;
  EditorSaveLoad* files = nullptr;
  GameObject* canvas = nullptr;
  GameObject* properties = nullptr;
  UIText* status = nullptr;
  UIText* levelField = nullptr;
  UIText* weaponField = nullptr;
  // The text fields typed into: the level number, the weapon number, the scale.
  enum class Typing { None, Level, Weapon, Scale };
  // Anything but None sends the keyboard to Type and turns the editor's shortcuts off.
  Typing typing = Typing::None;
  std::string weaponText = "0";
  std::string scaleText;

  EditorCamera* camera = nullptr;
  GameObject* marker = nullptr;
  GameObject* handle = nullptr;  // the selected road piece's far end: drag it to resize

  void StartTyping(Typing field) {
    typing = field;
    // The old text is kept for Escape to put back. The scale has none to keep, since outside
    // typing its field shows the selection's own value.
    typedBefore_ = field == Typing::Level ? files->levelIdInputField : field == Typing::Weapon ? weaponText : "";
    if (field == Typing::Level) files->levelIdInputField.clear();
    if (field == Typing::Weapon) weaponText.clear();
    if (field == Typing::Scale) scaleText.clear();
    Refresh();
  }
  int WeaponNumber() const {
    int n = -1;
    // Type adds nothing but digits to this text, and the length limit keeps stoi within range. An
    // empty field gives -1, which PlaceWeaponPoint refuses.
    if (!weaponText.empty() && weaponText.size() <= 3) n = std::stoi(weaponText);
    return n;
  }

  void Refresh() {
    if (status) status->text = editor->message;
    // The view follows the selection (not while the pointer picks or drags: the ground would move
    // under it); with none it frames the road.
    const auto& items = editor->level().items;
    const int sel = editor->selectedItem;
    const bool follow = !pointerHeld_;
    // Hidden first and shown again below only when no item is selected and the selected piece is a
    // straight one.
    if (handle) handle->SetActive(false);
    if (sel >= 0 && sel < static_cast<int>(items.size())) {
      if (camera && follow) camera->wanted = items[static_cast<size_t>(sel)].transformSaveData.spawnPoint;
      if (marker) {
        marker->SetActive(true);
        marker->transform().SetPosition(items[static_cast<size_t>(sel)].transformSaveData.spawnPoint + Vec3(0, 4.f, 0));
      }
    } else {
      if (marker) marker->SetActive(false);
      Vec3 end;
      // PieceEnd also proves the index valid, which the pieceDirection lookup below relies on.
      if (handle && PieceEnd(editor->selectedPiece, end)) {
        handle->SetActive(true);
        handle->transform().SetPosition(end + Vec3(0.f, 0.6f, 0.f));
        const Vec3 run = LayOutRoad(editor->level().road).pieceDirection[static_cast<size_t>(editor->selectedPiece)];
        // The heading is measured from +Z, so a run along +X turns the handle by 90 degrees and
        // its long side stays across the road.
        handle->transform().SetRotation(AngleAxis(glm::degrees(std::atan2(run.x, run.z)), kUp));
      }
      // Framed again when the road changes and when the selection is let go (once the pointer is up).
      const bool deselected = wasItemSelected_ || frameLater_;
      // Letting go of an item while the pointer is down only notes that framing is due; OnViewUp
      // calls Refresh again to do it.
      frameLater_ = deselected && !follow;
      // The road counts as changed when its number of pieces differs, so resizing or reordering
      // pieces leaves the view where the designer put it.
      if (camera && follow && (changedRoad_ != editor->level().road.size() || deselected)) {
        const RoadLayout layout = LayOutRoad(editor->level().road);
        // Needs at least one anchor from LayOutRoad, even when the road has no pieces.
        Vec3 lo = layout.anchors.front(), hi = lo;
        for (const Vec3& a : layout.anchors) {
          lo = glm::min(lo, a);
          hi = glm::max(hi, a);
        }
        camera->wanted = (lo + hi) * 0.5f;
        // The distance grows with the diagonal of the box around the anchors: a straight road of
        // 100 units gives 100 * 0.9 + 30 = 120. The limits keep a short road from filling the view
        // and a long one from shrinking too far.
        camera->distance = std::clamp(glm::length(hi - lo) * 0.9f + 30.f, 40.f, 260.f);
      }
    }
    // Stored after the comparisons above, which need the values of the previous Refresh.
    changedRoad_ = editor->level().road.size();
    wasItemSelected_ = sel >= 0 && sel < static_cast<int>(items.size());
    ShowFields();
    // Rebuilt after the frame's events: the button that asked may be one of the panel's own.
    propertiesDirty_ = true;
  }

 protected:
  void LateUpdate() override {
    if (!propertiesDirty_) return;
    // Cleared before building, so several Refresh calls in one frame cost a single rebuild.
    propertiesDirty_ = false;
    BuildProperties();
  }
  void Update() override {
    Input& in = Engine::Get().input();
    const bool ctrl = in.GetKey(Key::LeftControl) || in.GetKey(Key::RightControl);
    const bool shift = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
    // Must come before the shortcuts: Backspace would otherwise delete the selected item while a
    // digit is being corrected.
    if (typing != Typing::None) return Type(in);
    if (ctrl && in.GetKeyDown(Key::Z)) editor->Undo();
    if (ctrl && in.GetKeyDown(Key::Y)) editor->Redo();
    if (ctrl && in.GetKeyDown(Key::S)) files->Save();
    if (ctrl && in.GetKeyDown(Key::D)) editor->DuplicateSelected();
    if (!ctrl && in.GetKeyDown(Key::R)) editor->RotateSelectedObjects(shift ? -90.f : 90.f);
    if (in.GetKeyDown(Key::Backspace) || (!ctrl && in.GetKeyDown(Key::X))) editor->RemoveSelectedItems();
    if (in.GetKeyDown(Key::Tab) && !editor->level().items.empty()) {
      const int n = static_cast<int>(editor->level().items.size());
      // Wraps both ways, the added n making up for a negative remainder. With 5 items, Tab on item
      // 4 gives 0, Shift+Tab on item 0 gives 4, and Tab with nothing selected (-1) gives 0.
      const int next = ((editor->selectedItem + (shift ? -1 : 1)) % n + n) % n;
      // Set before Select, because the redraw that follows a change of selection copies the
      // message to the status line.
      editor->message = ItemName(editor->level().items[static_cast<size_t>(next)].levelItemID) + " selected";
      editor->Select(next);
    }
    // Shift with Up or Down zooms the camera, so the arrows move items only without it.
    if (!shift) {
      // One step per key press: a unit, or four with Ctrl.
      const float step = ctrl ? 4.f : 1.f;
      if (in.GetKeyDown(Key::Up)) editor->MoveSelected({0, 0, step});
      if (in.GetKeyDown(Key::Down)) editor->MoveSelected({0, 0, -step});
      if (in.GetKeyDown(Key::Left)) editor->MoveSelected({-step, 0, 0});
      if (in.GetKeyDown(Key::Right)) editor->MoveSelected({step, 0, 0});
    }
    if (!ctrl && in.GetKeyDown(Key::M)) editor->MirrorSelected();
    if (!ctrl && in.GetKeyDown(Key::V)) editor->SwapSelectedVariant();
  }

 public:
  // The view's pointer (a drag surface under the panels): a press picks, a drag moves what was
  // picked (an item, a road piece, or the selected piece's end handle), the release ends the edit.
  void OnViewDown(const PointerEvent& e) {
    // Set before anything is picked, so that the Refresh caused by the pick leaves the camera
    // still. The ground point under the pointer would otherwise shift during the gesture.
    pointerHeld_ = true;
    drag_ = Drag::None;
    Vec3 ground;
    // A press over the panels' margins or above the horizon keeps the current selection and starts
    // no drag.
    if (!GroundPoint(e.position, e.screenSize, ground)) return;
    Vec3 end;
    // The handle is tested before the pick, because an item or the next road piece near the same
    // spot would otherwise take the press. It counts only with no item selected, which is when it
    // is shown.
    if (editor->selectedItem < 0 && PieceEnd(editor->selectedPiece, end) &&
        glm::distance(Vec3(ground.x, 0.f, ground.z), end) < kHandleReach) {
      drag_ = Drag::Handle;
      dragIndex_ = editor->selectedPiece;
      editor->message = "Drag the end to resize road piece " + std::to_string(dragIndex_ + 1);
      return Refresh();
    }
    // Pick changes the editor's selection, which is read back below to decide what a drag will
    // move.
    Pick(ground);
    if (editor->selectedItem >= 0) {
      drag_ = Drag::Item;
      dragIndex_ = editor->selectedItem;
    } else if (editor->selectedPiece >= 0 && pickedPiece_) {
      // selectedPiece can still hold a piece from an earlier press; pickedPiece_ is true only when
      // this press hit one, so a drag on empty ground moves nothing.
      drag_ = Drag::Piece;
      dragIndex_ = editor->selectedPiece;
    }
  }
  void OnViewDrag(const PointerEvent& e) {
    Vec3 ground;
    // Off the ground the event is dropped and the drag stays open, so it goes on when the pointer
    // comes back.
    if (drag_ == Drag::None || !GroundPoint(e.position, e.screenSize, ground)) return;
    // Begun at the first drag event and not at the press, so a plain click makes no edit.
    if (!editor->dragging()) editor->BeginDrag();
    // dragIndex_ stays the index from the press, even after a piece is shown in another place,
    // because the editor makes each preview from the level as it was when the drag began.
    if (drag_ == Drag::Item) editor->DragItemTo(dragIndex_, ground);
    if (drag_ == Drag::Piece) editor->DragPieceTo(dragIndex_, ground);
    if (drag_ == Drag::Handle) editor->DragPieceEndTo(dragIndex_, ground);
  }
  void OnViewUp(const PointerEvent&) {
    // Cleared before EndDrag or Refresh, so that the redraw they bring may move the camera again.
    pointerHeld_ = false;
    drag_ = Drag::None;
    if (editor->dragging())
      editor->EndDrag();
    else if (frameLater_)
      Refresh();
  }

 private:
  static constexpr float kHandleReach = 2.5f;
  enum class Drag { None, Item, Piece, Handle };
  Drag drag_ = Drag::None;
  int dragIndex_ = -1;
  bool pointerHeld_ = false;
  // Whether the last Pick hit a road piece; an item or empty ground leaves it false.
  bool pickedPiece_ = false;
  bool wasItemSelected_ = false, frameLater_ = false;
  // The largest size_t matches no road's piece count, so the first Refresh without a selected item
  // frames the road.
  size_t changedRoad_ = static_cast<size_t>(-1);
  // Starts true so that the panel is built in the first frame, without waiting for a change.
  bool propertiesDirty_ = true;

  // The far end of a straight road piece, on the ground.
  bool PieceEnd(int piece, Vec3& end) const {
    const auto& road = editor->level().road;
    // The range is tested before the piece is read. Bends are refused because they have no length
    // to drag.
    if (piece < 0 || piece >= static_cast<int>(road.size()) || road[piece].kind != RoadPiece::Kind::Straight)
      return false;
    const RoadLayout layout = LayOutRoad(road);
    end = layout.pieceStart[static_cast<size_t>(piece)] +
          layout.pieceDirection[static_cast<size_t>(piece)] * road[static_cast<size_t>(piece)].length;
    return true;
  }
  // Where the pointer meets the ground, outside the panels.
  static bool GroundPoint(const Vec2& screen, Vec2 size, Vec3& ground) {
    // An event without a usable size falls back to the screen's, which also keeps the division
    // below away from zero.
    if (size.x <= 0.f || size.y <= 0.f) size = Engine::Get().input().screenSize();
    const Vec2 f = screen / size;
    // The limits are fractions of the screen: at 1280 by 720 the view takes x from 256 to about
    // 998 and y from about 86 to 619.
    if (f.x < 0.2f || f.x > 0.78f || f.y < 0.12f || f.y > 0.86f) return false;  // the panels
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Ray ray = cam->ScreenPointToRay(screen, size);
    // A ray almost level with the ground would divide by nearly zero and land absurdly far away.
    if (std::abs(ray.direction.y) < 1e-4f) return false;
    // Solves origin.y + t * direction.y = 0. An eye 60 high looking along a direction with y =
    // -0.6 meets the ground at t = 100.
    const float t = -ray.origin.y / ray.direction.y;
    // The ground lies behind the camera along this ray, as when the pointer is above the horizon.
    if (t <= 0.f) return false;
    ground = ray.origin + ray.direction * t;
    return true;
  }

  void Type(Input& in) {
    std::string* text = typing == Typing::Level    ? &files->levelIdInputField
                        : typing == Typing::Weapon ? &weaponText
                                                   : &scaleText;
    // The most characters each field takes. Two digits for a weapon stay within what WeaponNumber
    // accepts.
    const size_t room = typing == Typing::Scale ? 8 : typing == Typing::Weapon ? 2 : 4;
    // Counts on the digit keys following one another in Key, from Num0 up.
    for (int d = 0; d <= 9; ++d)
      if (in.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num0) + d)) && text->size() < room)
        *text += static_cast<char>('0' + d);
    // Only the scale takes a decimal point, and only one.
    if (typing == Typing::Scale && in.GetKeyDown(Key::Period) && text->size() < room &&
        text->find('.') == std::string::npos)
      *text += '.';
    if (in.GetKeyDown(Key::Backspace) && !text->empty()) text->pop_back();
    if (in.GetKeyDown(Key::Escape)) {  // keeps what the field held before
      typing = Typing::None;
      *text = typedBefore_;
    }
    if (in.GetKeyDown(Key::Return)) {
      // typing is reset before the scale is applied, so a redraw during SetSelectedScale already
      // shows the item's own value and not the typed text. The level and weapon numbers need no
      // step here: their buttons read the text when pressed.
      const Typing done = typing;
      typing = Typing::None;
      if (done == Typing::Scale) {
        editor->SetSelectedScale(scaleText);
        scaleText.clear();
      }
    }
    ShowFields();
  }
  void ShowFields() {
    if (levelField) levelField->text = "Level " + files->levelIdInputField + (typing == Typing::Level ? "_" : "");
    if (weaponField) weaponField->text = "Weapon " + weaponText + (typing == Typing::Weapon ? "_" : "");
    if (scaleField_) {
      std::string shown = scaleText;
      // Outside typing the field follows the selection, so it is correct after undo, a drag or a
      // swap without being told.
      if (typing != Typing::Scale) shown = CurrentScale();
      scaleField_->text = "Scale " + shown + (typing == Typing::Scale ? "_" : "");
    }
  }
  std::string CurrentScale() const {
    const int sel = editor->selectedItem;
    if (sel >= 0 && sel < static_cast<int>(editor->level().items.size()))
      return ShortestNumberText(editor->level().items[static_cast<size_t>(sel)].transformSaveData.spawnScale.x);
    // A straight piece is shown as a multiple of the default length: 59.985 / 39.99 reads 1.5. A
    // bend, or no piece at all, gives an empty text.
    const int piece = editor->selectedPiece;
    if (piece >= 0 && piece < static_cast<int>(editor->level().road.size()) &&
        editor->level().road[piece].kind == RoadPiece::Kind::Straight)
      return ShortestNumberText(editor->level().road[piece].length / RoadPiece{}.length);
    return "";
  }
  // Belongs to the properties panel and is null while that panel has no scale field, as for a bend
  // or an empty selection.
  UIText* scaleField_ = nullptr;
  std::string typedBefore_;

  // A click in the view selects the nearest item within three units of the ground point, else the
  // road piece under it.
  void Pick(const Vec3& ground) {
    pickedPiece_ = false;
    int best = -1;
    // Starts at the picking reach, so an item 3 units away or more never wins. Of two items
    // equally near, the earlier in the list is kept.
    float bestDistance = 3.f;
    const auto& items = editor->level().items;
    for (size_t i = 0; i < items.size(); ++i) {
      Vec3 p = items[i].transformSaveData.spawnPoint;
      // Heights are dropped, so a raised item is picked by the spot on the ground below it.
      p.y = 0.f;
      if (const float d = glm::distance(p, ground); d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    if (best >= 0) return editor->Select(best);
    const RoadLayout layout = LayOutRoad(editor->level().road);
    for (size_t i = 0; i < layout.pieceStart.size(); ++i) {
      // The point is split into a part along the piece and the rest across it. With a piece
      // starting at (0,0,40) and running +Z, the point (3,0,50) lies 10 along and 3 across, a hit
      // since the reach to each side is 7. A bend is tested as 10 units along its incoming
      // direction.
      const Vec3 rel = ground - layout.pieceStart[i];
      const float along = glm::dot(rel, layout.pieceDirection[i]);
      const float len =
          editor->level().road[i].kind == RoadPiece::Kind::Straight ? editor->level().road[i].length : 10.f;
      if (along >= 0.f && along <= len && std::abs(glm::length(rel - layout.pieceDirection[i] * along)) < 7.f) {
        // Set before Select(-1), whose redraw reads selectedPiece to place the handle and describe
        // the piece.
        editor->selectedPiece = static_cast<int>(i);
        editor->message = "Road piece " + std::to_string(i + 1) + " selected: drag it to move it, or its end to resize";
        pickedPiece_ = true;
        editor->Select(-1);
        return;
      }
    }
    editor->Select(-1);
  }

  void BuildProperties() {
    Scene& scene = Engine::Get().scene();
    // Destroyed at once, so the old panel is gone before one of the same name is made.
    if (properties) scene.DestroyImmediate(properties);
    // The old text went with the old panel; ShowFields would otherwise write through a dangling
    // pointer until a new field is made.
    scaleField_ = nullptr;
    properties = Placed(scene, "EditorProperties", *canvas, kTopRight, {-140.f, -330.f}, {270.f, 560.f});
    Panel(*properties, kInk, 16.f, kInkRim, 2.f);
    // The typed scale: an item's, or a straight road piece's length in road lengths.
    auto scaleField = [&](float y) {
      UIButton* b =
          Button(scene, "EditorScaleField", *properties, {0.5f, 1.f}, {0.f, y}, {236.f, 28.f}, "", kPlate, 15.f);
      b->cornerRadius = 8.f;
      b->onClick.Subscribe([this] { StartTyping(Typing::Scale); });
      scaleField_ = Text(*Filled(scene, "EditorScaleText", b->gameObject()), "", 15.f);
      // The new text starts empty and needs its caption now, as no further Refresh may follow this
      // rebuild.
      ShowFields();
    };
    const int sel = editor->selectedItem;
    if (sel < 0 || sel >= static_cast<int>(editor->level().items.size())) {
      const int piece = editor->selectedPiece;
      std::string text = "Nothing selected\n\nClick an item, or Tab";
      if (piece >= 0 && piece < static_cast<int>(editor->level().road.size())) {
        text = "Road piece " + std::to_string(piece + 1);
        if (editor->level().road[piece].kind == RoadPiece::Kind::Straight) {
          text += "\nlength " + ShortestNumberText(editor->level().road[piece].length);
          auto* shorter = Button(scene, "EditorPieceShorter", *properties, {0.5f, 1.f}, {-60.f, -110.f}, {100.f, 40.f},
                                 "- 10", kBlue, kSmall);
          // The length is read when the button is pressed, not when the panel is built, so each
          // press starts from the piece's current length.
          shorter->onClick.Subscribe(
              [this, piece] { editor->ResizePanel(piece, editor->level().road[piece].length - 10.f); });
          auto* longer = Button(scene, "EditorPieceLonger", *properties, {0.5f, 1.f}, {60.f, -110.f}, {100.f, 40.f},
                                "+ 10", kBlue, kSmall);
          longer->onClick.Subscribe(
              [this, piece] { editor->ResizePanel(piece, editor->level().road[piece].length + 10.f); });
          scaleField(-152.f);
        } else {
          text += "\nbend";
        }
      }
      TextAt(scene, "EditorNothing", *properties, {0.5f, 1.f}, {0.f, -50.f}, {250.f, 80.f}, text, kSmall);
      return;
    }
    // A copy, because EditableFields takes a record it may change while the editor hands out its
    // level read-only. Edits go back through SetField.
    LevelItemData item = editor->level().items[static_cast<size_t>(sel)];
    const Vec3 p = item.transformSaveData.spawnPoint;
    TextAt(scene, "EditorItemName", *properties, {0.5f, 1.f}, {0.f, -24.f}, {250.f, 30.f},
           ItemName(item.levelItemID) + " (" + std::to_string(item.levelItemID) + ")", 19.f, kGold);
    TextAt(scene, "EditorItemPlace", *properties, {0.5f, 1.f}, {0.f, -52.f}, {250.f, 24.f},
           "at " + ShortestNumberText(p.x) + ", " + ShortestNumberText(p.z), kSmall, kMuted);
    auto* mirror =
        Button(scene, "EditorMirror", *properties, {0.5f, 1.f}, {-60.f, -82.f}, {112.f, 28.f}, "Mirror", kBlue, 15.f);
    mirror->cornerRadius = 8.f;
    mirror->onClick.Subscribe([this] { editor->MirrorSelected(); });
    auto* variant = Button(scene, "EditorVariant", *properties, {0.5f, 1.f}, {60.f, -82.f}, {112.f, 28.f}, "Other kind",
                           kBlue, 15.f);
    variant->cornerRadius = 8.f;
    variant->onClick.Subscribe([this] { editor->SwapSelectedVariant(); });
    scaleField(-114.f);
    float y = -146.f;
    for (const EditableField& f : EditableFields(item)) {
      // Rows start at -146 and are 27 apart, so the panel holds 15 of them; fields after that are
      // not listed.
      if (y < -540.f) break;
      std::string shown = ShortestNumberText(static_cast<float>(f.value));
      // Compares the last 8 characters, the length of "doorType". The size test keeps the
      // subtraction from wrapping on a shorter path.
      if (f.path.size() > 8 && f.path.compare(f.path.size() - 8, 8, "doorType") == 0)
        shown = DoorTypeName(static_cast<DoorType>(static_cast<int>(f.value)));
      std::string label = f.path;
      // The record's own name is cut off first: "doorData.singleDoors.1.doorValue" becomes
      // "singleDoors.1.doorValue". The panel's digit is then character 12 and the field's name
      // starts at 14, giving "panel 2 doorValue".
      if (const size_t dot = label.find('.'); dot != std::string::npos) label = label.substr(dot + 1);
      // "singleDoors.0.doorType" reads "panel 1 doorType".
      if (label.rfind("singleDoors.", 0) == 0 && label.size() > 14)
        label = "panel " + std::to_string(label[12] - '0' + 1) + " " + label.substr(14);
      TextAt(scene, "EditorFieldName", *properties, {0.f, 1.f}, {72.f, y}, {136.f, 22.f}, label, 13.f, kMuted);
      TextAt(scene, "EditorFieldValue", *properties, {0.f, 1.f}, {172.f, y}, {64.f, 22.f}, shown, 15.f);
      // Copied for the callbacks, which outlive the list being looped over. The captured value
      // stays current because a successful edit redraws the panel with new buttons.
      const std::string path = f.path;
      const double value = f.value, step = f.step;
      auto* down =
          Button(scene, "Field." + path + ".Down", *properties, {1.f, 1.f}, {-50.f, y}, {28.f, 24.f}, "-", kBlue, 18.f);
      down->onClick.Subscribe([this, path, value, step] { editor->SetField(path, value - step); });
      auto* up =
          Button(scene, "Field." + path + ".Up", *properties, {1.f, 1.f}, {-18.f, y}, {28.f, 24.f}, "+", kBlue, 18.f);
      up->onClick.Subscribe([this, path, value, step] { editor->SetField(path, value + step); });
      y -= 27.f;
    }
  }
};

UIButton* Tool(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
               const std::string& label, const Color& color, std::function<void()> action) {
  // The button is returned so that a caller can restyle it, as the palette does with its type
  // size.
  UIButton* b = Button(scene, name, parent, anchor, offset, size, label, color, kSmall);
  b->cornerRadius = 10.f;
  b->onClick.Subscribe(std::move(action));
  return b;
}

// The callbacks set up here keep bare pointers to the editor, the files and the interface, so
// these must live as long as the panels do.
void BuildEditorScene(Scene& scene) {
  GameObject* camGo = scene.CreateObject("Editor Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>()->fieldOfView = 50.f;
  auto* cam = camGo->AddComponent<EditorCamera>();

  GameObject* root = scene.CreateObject("LevelEditor");
  auto* editor = root->AddComponent<ControllerLevelEditor>();
  auto* files = root->AddComponent<EditorSaveLoad>();
  root->AddComponent<EditorGameManager>();
  // The number last used comes back with the scene; without this the field would return to its
  // default after a try-out.
  files->levelIdInputField = std::to_string(ControllerLevelEditor::lastLevelNumber);

  GameObject* canvasGo = scene.CreateObject("EditorInterface");
  auto* canvas = canvasGo->AddComponent<UICanvas>();
  canvas->sortOrder = 10;
  canvas->fitInside = true;
  auto* ui = canvasGo->AddComponent<EditorInterface>();
  ui->editor = editor;
  ui->files = files;
  ui->canvas = canvasGo;

  // The view under the panels: picking and dragging on the road.
  GameObject* view = Filled(scene, "EditorView", *canvasGo);
  auto* surface = view->AddComponent<UIDragSurface>();
  surface->threshold = 6.f;
  surface->onPointerDown.Subscribe([ui](const PointerEvent& e) { ui->OnViewDown(e); });
  surface->onDrag.Subscribe([ui](const PointerEvent& e) { ui->OnViewDrag(e); });
  surface->onPointerUp.Subscribe([ui](const PointerEvent& e) { ui->OnViewUp(e); });

  // Road pieces, along the top.
  GameObject* top = Placed(scene, "EditorRoadBar", *canvasGo, {0.5f, 1.f}, {0.f, -34.f}, {720.f, 56.f});
  Panel(*top, kInk, 14.f, kInkRim, 2.f);
  const Vec2 small{128.f, 40.f};
  Tool(scene, *top, "EditorAddStraight", {0.f, 0.5f}, {74.f, 0.f}, small, "Straight", kGreen,
       [editor] { editor->AddPlane(RoadPiece::Kind::Straight); });
  Tool(scene, *top, "EditorAddBendLeft", {0.f, 0.5f}, {210.f, 0.f}, small, "Bend left", kGreen,
       [editor] { editor->AddPlane(RoadPiece::Kind::Bend, -1); });
  Tool(scene, *top, "EditorAddBendRight", {0.f, 0.5f}, {346.f, 0.f}, small, "Bend right", kGreen,
       [editor] { editor->AddPlane(RoadPiece::Kind::Bend, 1); });
  Tool(scene, *top, "EditorRemovePiece", {0.f, 0.5f}, {482.f, 0.f}, small, "Remove end", kRed,
       [editor] { editor->RemoveLastPlane(); });
  Tool(scene, *top, "EditorAlignFinish", {0.f, 0.5f}, {632.f, 0.f}, {150.f, 40.f}, "Align finish", kPurple,
       [editor] { editor->AlignFinishSystems(); });

  // The palette, down the left.
  GameObject* left = Placed(scene, "EditorPalette", *canvasGo, kTopLeft, {118.f, -372.f}, {224.f, 690.f});
  Panel(*left, kInk, 14.f, kInkRim, 2.f);
  TextAt(scene, "EditorPaletteTitle", *left, {0.5f, 1.f}, {0.f, -18.f}, {200.f, 24.f}, "Drop on the road", kSmall,
         kGold);
  int row = 0;
  for (int id : ControllerLevelEditor::Palette()) {
    const LevelItemKind* kind = FindLevelItemKind(id);
    // An id without a table entry or a template is passed over before row is advanced, so it
    // leaves no gap in the grid.
    if (!kind || !Templates::Has(kind->recipe)) continue;
    // row counts buttons, two to a line: button 5 goes in the right column at -48 - 2 * 27 = -102.
    const float x = row % 2 == 0 ? 58.f : 166.f;
    const float y = -48.f - static_cast<float>(row / 2) * 27.f;
    if (y < -680.f) break;
    // Long names get a smaller type, so that every name stays inside its button.
    Tool(scene, *left, "EditorPlace." + kind->name, {0.f, 1.f}, {x, y}, {104.f, 24.f}, kind->name, kTeal, [editor, id] {
      editor->Place(id);
    })->fontSize = std::min(13.f, 94.f / (0.56f * static_cast<float>(kind->name.size())));
    ++row;
  }
  // Weapon points: the weapon's number (typed), then the point.
  const float weaponY = -48.f - static_cast<float>((row + 1) / 2) * 27.f - 8.f;
  UIButton* weaponNumber = Tool(scene, *left, "EditorWeaponField", {0.f, 1.f}, {58.f, weaponY}, {104.f, 28.f}, "",
                                kPlate, [ui] { ui->StartTyping(EditorInterface::Typing::Weapon); });
  // The button's own label is left empty and this separate text is kept, so that ShowFields can
  // rewrite it at each key.
  ui->weaponField = Text(*Filled(scene, "EditorWeaponText", weaponNumber->gameObject()), "", 14.f);
  // The number is read at the press, so a typed weapon counts even before Return.
  Tool(scene, *left, "EditorWeaponPoint", {0.f, 1.f}, {166.f, weaponY}, {104.f, 28.f}, "Weapon point", kOrange,
       [ui, editor] { editor->PlaceWeaponPoint(ui->WeaponNumber()); })
      ->fontSize = 13.f;

  // Files and edits, along the bottom.
  GameObject* bottom = Placed(scene, "EditorFileBar", *canvasGo, {0.5f, 0.f}, {110.f, 36.f}, {1010.f, 60.f});
  Panel(*bottom, kInk, 14.f, kInkRim, 2.f);
  UIButton* number = Tool(scene, *bottom, "EditorLevelField", {0.f, 0.5f}, {80.f, 0.f}, {140.f, 42.f}, "", kPlate,
                          [ui] { ui->StartTyping(EditorInterface::Typing::Level); });
  ui->levelField = Text(*Filled(scene, "EditorLevelText", number->gameObject()), "", kSmall);
  Tool(scene, *bottom, "EditorSave", {0.f, 0.5f}, {206.f, 0.f}, {96.f, 42.f}, "Save", kGreen,
       [files] { files->Save(); });
  Tool(scene, *bottom, "EditorLoad", {0.f, 0.5f}, {308.f, 0.f}, {96.f, 42.f}, "Load", kBlue,
       [files] { files->Load(); });
  Tool(scene, *bottom, "EditorTry", {0.f, 0.5f}, {410.f, 0.f}, {96.f, 42.f}, "Try", kOrange, [files] { files->Try(); });
  Tool(scene, *bottom, "EditorUndo", {0.f, 0.5f}, {512.f, 0.f}, {96.f, 42.f}, "Undo", kMuted,
       [editor] { editor->Undo(); });
  Tool(scene, *bottom, "EditorRedo", {0.f, 0.5f}, {614.f, 0.f}, {96.f, 42.f}, "Redo", kMuted,
       [editor] { editor->Redo(); });
  Tool(scene, *bottom, "EditorRotate", {0.f, 0.5f}, {716.f, 0.f}, {96.f, 42.f}, "Turn", kBlue,
       [editor] { editor->RotateSelectedObjects(); });
  Tool(scene, *bottom, "EditorDuplicate", {0.f, 0.5f}, {818.f, 0.f}, {96.f, 42.f}, "Copy", kBlue,
       [editor] { editor->DuplicateSelected(); });
  Tool(scene, *bottom, "EditorDelete", {0.f, 0.5f}, {920.f, 0.f}, {96.f, 42.f}, "Delete", kRed,
       [editor] { editor->RemoveSelectedItems(); });
  ui->status = TextAt(scene, "EditorStatus", *canvasGo, kBottomLeft, {640.f, 86.f}, {1000.f, 26.f},
                      "Lay the road along the top, drop items from the left", kSmall);
  ui->camera = cam;
  // A gold post over the selected item.
  ui->marker = scene.CreateObject("EditorSelection");
  ui->marker->AddComponent<MeshRenderer>(MeshNames::kBox, Material::Get("EditorSelection", kGold))
      ->SetMeshScale(Vec3(0.35f, 5.f, 0.35f));
  // Stays hidden until a Refresh finds an item selected.
  ui->marker->SetActive(false);
  // The selected road piece's end handle.
  ui->handle = scene.CreateObject("EditorHandle");
  ui->handle->AddComponent<MeshRenderer>(MeshNames::kBox, Material::Get("EditorHandle", kOrange))
      ->SetMeshScale(Vec3(12.f, 0.5f, 1.2f));
  ui->handle->SetActive(false);
  // Connected once the camera, marker and handle exist, and before the level is put in below, so
  // that the first change already reaches the panels.
  editor->onChanged = [ui] { ui->Refresh(); };

  // The level being edited comes back after a try-out.
  if (!ControllerLevelEditor::lastLevel.road.empty() || !ControllerLevelEditor::lastLevel.items.empty())
    editor->SetLevel(ControllerLevelEditor::lastLevel, "Back from the try-out");
  else
    editor->Rebuild();
}

}  // namespace

void RegisterEditor() {
  Scene::RegisterScene(kEditorSceneName, BuildEditorScene);
  AddGameScenePart("EditorTryOut", [](Scene& scene) {
    // isPlaying is read when this runs and not when it is registered, so a game scene entered
    // without a try-out gets no swerve steering and no way back to the editor.
    if (EditorGameManager::isPlaying) scene.CreateObject("EditorTryOut")->AddComponent<EditorTryOutReturn>();
  });
}

}  // namespace hc
