// The editor's view, driven by the pointer as a designer drives it (through the interface's event
// router): a press picks, a drag moves an item, a road piece or the selected piece's end handle, and
// each drag is one undo step.

#include <gtest/gtest.h>

#include "core/SessionTestSupport.h"
#include "editor/ControllerLevelEditor.h"
#include "editor/EditorSaveLoad.h"
#include "editor/EditorScene.h"
#include "editor/EditorTestSupport.h"
#include "editor/GridManager.h"
#include "level/LevelItemTable.h"
#include "platform/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UITapTargets.h"

namespace hc {
namespace {

struct EditorView : ::testing::Test {
  test::LogCapture log;
  Engine engine;
  const Vec2 screen{1280.f, 720.f};
  UIEventRouter router{engine.scene(), screen};
  ControllerLevelEditor* editor = nullptr;

  EditorView() {
    test::RegisterGameTemplates();
    static bool registered = false;
    if (!registered) RegisterEditor();
    registered = true;
  }
  ~EditorView() override { ControllerLevelEditor::lastLevel = {}; }
  void SetUp() override {
    ControllerLevelEditor::lastLevel = {};
    ASSERT_TRUE(engine.scene().LoadSceneNow(kEditorSceneName));
    engine.Step(1 / 60.f);
    editor = ControllerLevelEditor::Instance.Get();
    ASSERT_NE(editor, nullptr);
  }
  void Settle() {  // the view glides to where it looks
    for (int i = 0; i < 150; ++i) engine.Step(1 / 60.f);
  }
  Vec2 OnScreen(const Vec3& world) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(world, screen);
    EXPECT_GT(p.x / screen.x, 0.2f);
    EXPECT_LT(p.x / screen.x, 0.78f);
    return Vec2(p.x, p.y);
  }
  void Drag(const Vec3& from, const Vec3& to) {
    const Vec2 a = OnScreen(from), b = OnScreen(to);
    router.PointerDown(a);
    engine.Step(1 / 60.f);
    for (int i = 1; i <= 4; ++i) {
      router.PointerMove(a + (b - a) * (static_cast<float>(i) / 4.f));
      engine.Step(1 / 60.f);
    }
    router.PointerUp(b);
    engine.Step(1 / 60.f);
  }
  void Click(const Vec3& at) {
    const Vec2 a = OnScreen(at);
    router.PointerDown(a);
    engine.Step(1 / 60.f);
    router.PointerUp(a);
    engine.Step(1 / 60.f);
  }
  const Vec3& Hammer() { return editor->level().items[0].transformSaveData.spawnPoint; }
  void Tap(const char* name) {
    ASSERT_TRUE(TapElement(router, engine.scene(), name)) << name;
    engine.Step(1 / 60.f);
  }
  void Type(std::initializer_list<Key> keys) {
    for (Key k : keys) {
      engine.input().SetKey(k, true);
      engine.Step(1 / 60.f);
      engine.input().SetKey(k, false);
      engine.Step(1 / 60.f);
    }
  }
};

// The typed fields: digits (and one "." in the scale), Backspace, Return to take the text, Escape
// to keep what the field held before.
TEST_F(EditorView, TypedFieldsTakeTheirTextOnReturnAndKeepTheOldOnEscape) {
  EditorSaveLoad* files = engine.scene().FindObjectOfType<EditorSaveLoad>();
  ASSERT_NE(files, nullptr);
  files->levelIdInputField = "200";
  Tap("EditorLevelField");
  Type({Key::Num3, Key::Escape});
  EXPECT_EQ(files->levelIdInputField, "200");
  Tap("EditorLevelField");
  Type({Key::Num3, Key::Num1, Key::Backspace, Key::Num2, Key::Return});
  EXPECT_EQ(files->levelIdInputField, "32");

  editor->AddPlane(RoadPiece::Kind::Straight);
  Tap("EditorWeaponField");
  Type({Key::Num9, Key::Num9, Key::Num9, Key::Return});  // two digits at most
  Tap("EditorWeaponPoint");
  EXPECT_EQ(editor->message, "No weapon 99 (weapons are 0 to 12)");
  EXPECT_TRUE(editor->level().items.empty());
  Tap("EditorWeaponField");
  Type({Key::Num1, Key::Num2, Key::Return});
  Tap("EditorWeaponPoint");
  ASSERT_EQ(editor->level().items.size(), 1u);
  EXPECT_EQ(editor->level().items[0].levelItemID, LevelItemIds::kFirstGun + 12);

  engine.Step(1 / 60.f);  // the selection's panel is built after the frame's events
  Tap("EditorScaleField");
  Type({Key::Num2, Key::Period, Key::Period, Key::Num5, Key::Return});
  EXPECT_EQ(editor->level().items[0].transformSaveData.spawnScale, Vec3(2.5f));
  engine.Step(1 / 60.f);
  Tap("EditorScaleField");
  Type({Key::Period, Key::Return});
  EXPECT_EQ(editor->message, "\".\" is not a scale");
  EXPECT_EQ(editor->level().items[0].transformSaveData.spawnScale, Vec3(2.5f));
}

TEST_F(EditorView, ThePointerDragsItemsPiecesAndTheEndHandle) {
  editor->AddPlane(RoadPiece::Kind::Straight);
  editor->AddPlane(RoadPiece::Kind::Straight);
  ASSERT_EQ(editor->Place(LevelItemIds::kHammer), 0);  // on the second piece, selected
  const Vec3 start = Hammer();
  EXPECT_NEAR(start.z, 48.f, 0.01f);
  Settle();

  // The item: follows the pointer on the grid; one undo puts it back.
  Drag(start, start + Vec3(2.2f, 0.f, 3.1f));
  EXPECT_EQ(Hammer(), GridManager::Snap(start + Vec3(2.2f, 0.f, 3.1f)));
  editor->Undo();
  EXPECT_EQ(Hammer(), start);

  // A click on the road away from any item selects the piece under it, and shows its end handle.
  Click({0.f, 0.f, 62.f});
  EXPECT_EQ(editor->selectedItem, -1);
  EXPECT_EQ(editor->selectedPiece, 1);
  Settle();
  GameObject* handle = engine.scene().Find("EditorHandle");
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(handle->activeSelf());
  // The handle: the second piece grows to reach the pointer, in whole units.
  Drag({0.f, 0.f, 79.98f}, {0.f, 0.f, 90.2f});
  EXPECT_EQ(editor->level().road[1].length, 50.f);
  EXPECT_EQ(Hammer(), start) << "the hammer stands before the piece's end";
  Settle();

  // The first piece dragged onto the second: they change places, the hammer goes with its piece.
  Drag({2.f, 0.f, 20.f}, {2.f, 0.f, 70.f});
  EXPECT_EQ(editor->level().road[0].length, 50.f);
  EXPECT_NEAR(editor->level().road[1].length, 39.99f, 1e-4f);
  EXPECT_NEAR(Hammer().z, start.z - 39.99f, 1e-3f);
  editor->Undo();
  editor->Undo();
  EXPECT_NEAR(editor->level().road[1].length, 39.99f, 1e-4f) << "two drags, two steps";
  EXPECT_EQ(Hammer(), start);
}

}  // namespace
}  // namespace hc
