#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/LaunchOptions.h"
#include "core/SessionTestSupport.h"
#include "editor/ControllerLevelEditor.h"
#include "editor/EditorSaveLoad.h"
#include "editor/EditorTestSupport.h"
#include "editor/GridManager.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/LevelStore.h"

namespace hc {
namespace {

// A fresh folder, removed afterwards.
struct Folder {
  std::string path;
  explicit Folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
};

using Kind = RoadPiece::Kind;
namespace I = LevelItemIds;

struct EditorFixture : ::testing::Test {
  test::LogCapture log;
  Engine engine;
  ControllerLevelEditor* editor = nullptr;
  EditorSaveLoad* files = nullptr;
  EditorFixture() {
    test::RegisterGameTemplates();
    GameObject* root = engine.scene().CreateObject("LevelEditor");
    editor = root->AddComponent<ControllerLevelEditor>();
    files = root->AddComponent<EditorSaveLoad>();
  }
  ~EditorFixture() override { ControllerLevelEditor::lastLevel = {}; }
  void Road() {
    editor->AddPlane(Kind::Straight);
    editor->AddPlane(Kind::Straight);
    editor->AddPlane(Kind::Bend, -1);
    editor->AddPlane(Kind::Straight);
  }
  std::string Text() { return LevelToJson(editor->CaptureLevel()); }
};

TEST(RoadLayout, PiecesLayAnEvenAnchorListThatTurnsAndComesBack) {
  const std::vector<RoadPiece> road{{Kind::Straight, 1, 40.f},
                                    {Kind::Bend, -1},
                                    {Kind::Straight, 1, 30.f},
                                    {Kind::Bend, 1},
                                    {Kind::Straight, 1, 20.f}};
  const RoadLayout l = LayOutRoad(road);
  const std::vector<Vec3> anchors{{0, 0, 0}, {0, 0, 40}, {-10, 0, 50}, {-40, 0, 50}, {-50, 0, 60}, {-50, 0, 80}};
  EXPECT_EQ(l.anchors, anchors);
  EXPECT_EQ(l.pieceDirection[2], Vec3(-1, 0, 0));
  EXPECT_EQ(l.pieceDirection[4], Vec3(0, 0, 1)) << "a bend on an X run turns back to +Z";
  EXPECT_EQ(l.end, Vec3(-50, 0, 80));
  EXPECT_EQ(LayOutRoad({}).anchors.size(), 2u);
}

TEST(GridManager, ClosestPointKeepsTheEarlierOnATieAndSnapsToHalfCells) {
  Engine engine;
  GridManager& grid = *engine.scene().CreateObject("Piece")->AddComponent<GridManager>();
  EXPECT_EQ(grid.ClosestPoint({3, 0, 3}), Vec3(0.f)) << "no points: the origin";
  grid.CreateGridPoints({0, 0, 0}, {0, 0, 1}, 4.f);
  EXPECT_EQ(grid.GridPoints.size(), 48u) << "twelve cells across, four along";
  EXPECT_EQ(grid.GridPoints.front(), Vec3(5.5f, 0, 3.5f)) << "from the right-hand front corner";
  grid.GridPoints = {{0, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(grid.ClosestPoint({1, 0, 0}), Vec3(0, 0, 0));
  EXPECT_EQ(grid.ClosestPoint({1.2f, 0, 0}), Vec3(2, 0, 0));
  EXPECT_EQ(GridManager::Snap({1.26f, 3.f, -0.74f}), Vec3(1.5f, 0, -0.5f));
}

TEST_F(EditorFixture, EveryEditUndoesAndRedoesToTheSameLevel) {
  Road();
  const std::string road = Text();
  const int gate = editor->Place(I::kArithmeticGate);
  ASSERT_EQ(gate, 0);
  ASSERT_TRUE(editor->itemObject(gate));
  const std::string placed = Text();
  // One of each edit, each undone and redone.
  std::vector<std::function<void()>> edits{
      [&] { editor->SetField("doorData.singleDoors.0.doorValue", 3); },
      [&] {
        editor->MoveSelected({1, 0, 2});
      },
      [&] { editor->RotateSelectedObjects(); },
      [&] { editor->DuplicateSelected(); },
      [&] { editor->RemoveSelectedItems(); },
      [&] { editor->ResizePanel(0, 60.f); },
      [&] { editor->AlignFinishSystems(); },
      [&] { editor->AddPlane(Kind::Straight); },
      [&] { editor->RemoveLastPlane(); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    editor->Select(0);
    const std::string before = Text();
    edits[i]();
    const std::string after = Text();
    EXPECT_NE(after, before) << "edit " << i << " changed nothing";
    editor->Undo();
    EXPECT_EQ(Text(), before) << "undo of edit " << i;
    editor->Redo();
    EXPECT_EQ(Text(), after) << "redo of edit " << i;
  }
  while (editor->CanUndo()) editor->Undo();
  EXPECT_TRUE(editor->level().road.empty());
  while (editor->CanRedo()) editor->Redo();
  EXPECT_FALSE(editor->CanRedo());
  editor->Undo();
  editor->AddPlane(Kind::Straight);
  EXPECT_FALSE(editor->CanRedo()) << "a new edit drops what could be redone";
  (void)road;
  (void)placed;
}

TEST_F(EditorFixture, GateFieldsAreEditedInPlaceAndTheGlyphFollows) {
  Road();
  editor->Place(I::kArithmeticGate);
  ASSERT_TRUE(editor->SetField("doorData.singleDoors.1.doorType", static_cast<int>(DoorType::Multiply)));
  ASSERT_TRUE(editor->SetField("doorData.singleDoors.1.doorValue", 3));
  const SingleDoor& right = editor->level().items[0].doorData->singleDoors[1];
  EXPECT_EQ(right.doorType, DoorType::Multiply);
  EXPECT_EQ(right.ToDoorText(), "x3");
  EXPECT_EQ(right.operatorString, "x");
  EXPECT_TRUE(editor->SetField("doorData.singleDoors.1.doorType", 4)) << "enumerations wrap";
  EXPECT_EQ(editor->level().items[0].doorData->singleDoors[1].doorType, DoorType::Add);
  EXPECT_FALSE(editor->SetField("enemySpawnerData.enemySpeed", 3)) << "a gate has no spawner record";
  const NewLevelData saved = editor->CaptureLevel();
  ASSERT_EQ(saved.levelItemDatas.size(), 1u);
  EXPECT_EQ(saved.levelItemDatas[0].doorData->singleDoors[1].doorType, DoorType::Add);

  editor->Place(I::kEnemyGroupSpawner);
  bool hasSpeed = false;
  LevelItemData spawner = editor->level().items[1];
  for (const EditableField& f : EditableFields(spawner))
    hasSpeed = hasSpeed || f.path == "groupEnemySpawnerData.enemySpeed";
  EXPECT_TRUE(hasSpeed) << "a spawner's rates are its record's fields";
}

TEST_F(EditorFixture, PlacementFollowsTheRoadAndTheFinishStaysLast) {
  EXPECT_EQ(editor->Place(I::kHammer), -1) << "no road yet";
  EXPECT_EQ(editor->message, "Lay a road piece first");
  editor->AddPlane(Kind::Bend);
  EXPECT_TRUE(editor->level().road.empty()) << "a road cannot start with a bend";
  Road();
  editor->AlignFinishSystems();
  editor->Place(I::kHammer);
  editor->Place(I::kSaw);
  const auto& items = editor->level().items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.back().levelItemID, I::kFinishArea);
  EXPECT_EQ(items.back().transformSaveData.spawnPoint, LayOutRoad(editor->level().road).end);
  EXPECT_LT(items[0].transformSaveData.spawnPoint.x, -10.f) << "dropped on the last piece, which runs to -X";
  EXPECT_NE(items[0].transformSaveData.spawnPoint, items[1].transformSaveData.spawnPoint) << "the next free spot";
  editor->AddPlane(Kind::Bend, 1);
  EXPECT_NE(editor->CheckRoad(), "");
}

TEST_F(EditorFixture, SaveLoadAndBadNumbersThroughThePlayersFolder) {
  Folder dir{"hc-editor-levels"};
  LaunchOptions::Get().levelsDir = dir.path;
  files->levelIdInputField = "200";
  EXPECT_FALSE(files->Save());
  EXPECT_NE(editor->message.find("no road"), std::string::npos) << editor->message;
  Road();
  editor->AlignFinishSystems();
  editor->Place(I::kArithmeticGate);
  const std::string composed = Text();
  ASSERT_TRUE(files->Save()) << editor->message;
  for (const char* bad : {"", "abc", "0", "10000", "-3"}) {
    files->levelIdInputField = bad;
    EXPECT_FALSE(files->Save()) << bad;
    EXPECT_FALSE(files->Load()) << bad;
    EXPECT_NE(editor->message.find("not a level number"), std::string::npos) << editor->message;
  }
  editor->RemoveLastPlane();
  editor->RemoveLastPlane();
  files->levelIdInputField = "200";
  ASSERT_TRUE(files->Load()) << editor->message;
  EXPECT_EQ(Text(), composed);
  // A corrupt file: the editor keeps what it has.
  std::ofstream(dir.File("Level 201.json")) << "{\"levelItemDatas\": [";
  files->levelIdInputField = "201";
  EXPECT_FALSE(files->Load());
  EXPECT_EQ(Text(), composed);
  // A shipped level opens for editing and captures as it was read.
  files->levelIdInputField = "3";
  ASSERT_TRUE(files->Load()) << editor->message;
  std::string message;
  auto shipped = LevelStore::Load(3, message);
  ASSERT_TRUE(shipped);
  EXPECT_EQ(editor->CaptureLevel().levelItemDatas.size(), shipped->levelItemDatas.size());
  EXPECT_EQ(editor->CaptureLevel().pathPointsData.points.size(), shipped->pathPointsData.points.size());
  LaunchOptions::Get().levelsDir.clear();
}

}  // namespace
}  // namespace hc
