/*
 * Drives the level editor without a window: roads are laid, items placed and edited, and the
 * result is compared as level data or as JSON text. The fixture holds one engine with the editor
 * and its save and load component on the same object, so files go in and out of the level being
 * edited. Comparing the captured text before and after an edit is how undo, redo, refused edits
 * and file round trips are checked. Tests that write files point the global levels folder at a
 * temporary one and clear it afterwards. The free road, grid and variant functions are tested on
 * their own, without the fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "combat/GunSpawner.h"
#include "core/LaunchOptions.h"
#include "core/SessionTestSupport.h"
#include "editor/ControllerLevelEditor.h"
#include "editor/EditorSaveLoad.h"
#include "editor/EditorTestSupport.h"
#include "editor/GridManager.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/LevelStore.h"
#include "support/TempDir.h"

namespace hc {
namespace {

using Folder = test::TempDir;

using Kind = RoadPiece::Kind;
namespace I = LevelItemIds;

// Built anew for each test. The templates are registered before the editor exists, so that placed
// items can get scene objects.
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
  // lastLevel is static and would otherwise carry one test's level into the next.
  ~EditorFixture() override { ControllerLevelEditor::lastLevel = {}; }
  // The road runs along +Z for pieces 0 and 1, turns left at piece 2 and runs along -X on piece 3.
  // Many expectations below rely on these indexes and directions.
  void Road() {
    editor->AddPlane(Kind::Straight);
    editor->AddPlane(Kind::Straight);
    editor->AddPlane(Kind::Bend, -1);
    editor->AddPlane(Kind::Straight);
  }
  // The whole level as text, so that one string comparison covers both the road and the items.
  std::string Text() { return LevelToJson(editor->CaptureLevel()); }
};

TEST(RoadLayout, PiecesLayAnEvenAnchorListThatTurnsAndComesBack) {
  const std::vector<RoadPiece> road{{Kind::Straight, 1, 40.f},
                                    {Kind::Bend, -1},
                                    {Kind::Straight, 1, 30.f},
                                    {Kind::Bend, 1},
                                    {Kind::Straight, 1, 20.f}};
  // A bend moves the end 10 forward and 10 to the side. From (0,0,40) the left bend ends at
  // (-10,0,50), the 30 straight at (-40,0,50), the second bend at (-50,0,60) and the last 20 at
  // (-50,0,80). Five pieces therefore give six anchors.
  const RoadLayout l = LayOutRoad(road);
  const std::vector<Vec3> anchors{{0, 0, 0}, {0, 0, 40}, {-10, 0, 50}, {-40, 0, 50}, {-50, 0, 60}, {-50, 0, 80}};
  EXPECT_EQ(l.anchors, anchors);
  EXPECT_EQ(l.pieceDirection[2], Vec3(-1, 0, 0));
  EXPECT_EQ(l.pieceDirection[4], Vec3(0, 0, 1)) << "a bend on an X run turns back to +Z";
  EXPECT_EQ(l.end, Vec3(-50, 0, 80));
  // An empty road still yields two anchors, so the list stays even and is not empty.
  EXPECT_EQ(LayOutRoad({}).anchors.size(), 2u);
}

TEST(GridManager, ClosestPointKeepsTheEarlierOnATieAndSnapsToHalfCells) {
  Engine engine;
  GridManager& grid = *engine.scene().CreateObject("Piece")->AddComponent<GridManager>();
  EXPECT_EQ(grid.ClosestPoint({3, 0, 3}), Vec3(0.f)) << "no points: the origin";
  // The piece starts at the origin, runs along +Z and is 4 long. With cells one unit wide, the
  // first centre lies half a unit inside the corner at x = 6, z = 4.
  grid.CreateGridPoints({0, 0, 0}, {0, 0, 1}, 4.f);
  EXPECT_EQ(grid.GridPoints.size(), 48u) << "twelve cells across, four along";
  EXPECT_EQ(grid.GridPoints.front(), Vec3(5.5f, 0, 3.5f)) << "from the right-hand front corner";
  grid.GridPoints = {{0, 0, 0}, {2, 0, 0}};
  // Both points are 1 away, and the first in the list wins; at 1.2 the distances are 1.2 and 0.8,
  // so the second does.
  EXPECT_EQ(grid.ClosestPoint({1, 0, 0}), Vec3(0, 0, 0));
  EXPECT_EQ(grid.ClosestPoint({1.2f, 0, 0}), Vec3(2, 0, 0));
  // Each axis goes to the nearest half: 1.26 becomes 1.5 and -0.74 becomes -0.5. The height is
  // dropped to 0.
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
      [&] { editor->MirrorSelected(); },
      [&] { editor->SwapSelectedVariant(); },
      [&] { editor->SetSelectedScale("2.5"); },
      [&] { editor->PlaceWeaponPoint(3); },
      [&] {
        // Two moves inside one drag must count as a single step, since the loop below calls Undo
        // once per edit.
        editor->BeginDrag();
        editor->DragItemTo(0, {2.f, 0.f, 30.f});
        editor->DragItemTo(0, {3.2f, 0.f, 31.9f});
        editor->EndDrag();
      },
      [&] { editor->ResizePanel(0, 60.f); },
      [&] {
        editor->BeginDrag();
        editor->DragPieceEndTo(0, {0.f, 0.f, 47.3f});
        editor->EndDrag();
      },
      [&] {
        editor->BeginDrag();
        // Piece 0 has been resized by the edits above while piece 1 still has the length it was
        // laid with, so a change in their order shows in the road.
        editor->DragPieceTo(1, {0.f, 0.f, 5.f});
        editor->EndDrag();
      },
      [&] { editor->AlignFinishSystems(); },
      [&] { editor->AddPlane(Kind::Straight); },
      [&] { editor->RemoveLastPlane(); },
  };
  // The edits build on each other, because each is left redone before the next. Order matters: the
  // duplicate comes before the removal, so an item 0 remains for the mirror and the edits after
  // it. Selecting 0 anew undoes any change of selection made by the previous edit.
  for (size_t i = 0; i < edits.size(); ++i) {
    editor->Select(0);
    const std::string before = Text();
    edits[i]();
    const std::string after = Text();
    // Without this check an edit that did nothing would pass the undo and redo comparisons
    // trivially.
    EXPECT_NE(after, before) << "edit " << i << " changed nothing";
    editor->Undo();
    EXPECT_EQ(Text(), before) << "undo of edit " << i;
    editor->Redo();
    EXPECT_EQ(Text(), after) << "redo of edit " << i;
  }
  while (editor->CanUndo()) editor->Undo();
  // Undoing to the end also takes back the road and the gate laid before the loop, so the history
  // covers the setup too.
  EXPECT_TRUE(editor->level().road.empty());
  while (editor->CanRedo()) editor->Redo();
  EXPECT_FALSE(editor->CanRedo());
  // One step back makes a redo available, which the new edit then has to discard.
  editor->Undo();
  editor->AddPlane(Kind::Straight);
  EXPECT_FALSE(editor->CanRedo()) << "a new edit drops what could be redone";
  (void)road;
  (void)placed;
}

// A field is addressed by a dotted path with list indexes, so singleDoors.1 is the second panel.
// Changing its type must also refresh the operator string, which is stored beside the type and
// would otherwise show the old sign.
TEST_F(EditorFixture, GateFieldsAreEditedInPlaceAndTheGlyphFollows) {
  Road();
  editor->Place(I::kArithmeticGate);
  ASSERT_TRUE(editor->SetField("doorData.singleDoors.1.doorType", static_cast<int>(DoorType::Multiply)));
  ASSERT_TRUE(editor->SetField("doorData.singleDoors.1.doorValue", 3));
  const SingleDoor& right = editor->level().items[0].doorData->singleDoors[1];
  EXPECT_EQ(right.doorType, DoorType::Multiply);
  EXPECT_EQ(right.ToDoorText(), "x3");
  EXPECT_EQ(right.operatorString, "x");
  // The number 4 lies past the last operation and comes round to Add, so stepping a field upwards
  // cannot leave an invalid type.
  EXPECT_TRUE(editor->SetField("doorData.singleDoors.1.doorType", 4)) << "enumerations wrap";
  EXPECT_EQ(editor->level().items[0].doorData->singleDoors[1].doorType, DoorType::Add);
  EXPECT_FALSE(editor->SetField("enemySpawnerData.enemySpeed", 3)) << "a gate has no spawner record";
  // The captured level is checked as well, since that is what gets saved, not just the editor's
  // own copy.
  const NewLevelData saved = editor->CaptureLevel();
  ASSERT_EQ(saved.levelItemDatas.size(), 1u);
  EXPECT_EQ(saved.levelItemDatas[0].doorData->singleDoors[1].doorType, DoorType::Add);

  editor->Place(I::kEnemyGroupSpawner);
  bool hasSpeed = false;
  LevelItemData spawner = editor->level().items[1];
  // The listed paths are of the same form that SetField takes, here with the group spawner's own
  // record as the prefix.
  for (const EditableField& f : EditableFields(spawner))
    hasSpeed = hasSpeed || f.path == "groupEnemySpawnerData.enemySpeed";
  EXPECT_TRUE(hasSpeed) << "a spawner's rates are its record's fields";
}

// Place returns the new item's index, or -1 with the reason in message when it refuses.
TEST_F(EditorFixture, PlacementFollowsTheRoadAndTheFinishStaysLast) {
  EXPECT_EQ(editor->Place(I::kHammer), -1) << "no road yet";
  EXPECT_EQ(editor->message, "Lay a road piece first");
  // The refusal leaves the road empty, so Road() below still starts from nothing.
  editor->AddPlane(Kind::Bend);
  EXPECT_TRUE(editor->level().road.empty()) << "a road cannot start with a bend";
  Road();
  editor->AlignFinishSystems();
  // The finish is already in the list, so both items have to be inserted ahead of it rather than
  // appended.
  editor->Place(I::kHammer);
  editor->Place(I::kSaw);
  const auto& items = editor->level().items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.back().levelItemID, I::kFinishArea);
  // The finish stands where the laid-out road ends, which ties its position to the layout and not
  // to a fixed number.
  EXPECT_EQ(items.back().transformSaveData.spawnPoint, LayOutRoad(editor->level().road).end);
  EXPECT_LT(items[0].transformSaveData.spawnPoint.x, -10.f) << "dropped on the last piece, which runs to -X";
  EXPECT_NE(items[0].transformSaveData.spawnPoint, items[1].transformSaveData.spawnPoint) << "the next free spot";
  // The road now ends in a bend. CheckRoad answers with a text, where an empty one would mean no
  // complaint.
  editor->AddPlane(Kind::Bend, 1);
  EXPECT_NE(editor->CheckRoad(), "");
}

TEST_F(EditorFixture, SaveLoadAndBadNumbersThroughThePlayersFolder) {
  Folder dir{"hc-editor-levels"};
  // The folder is a process-wide option, so it is cleared at the end of the test to keep later
  // tests from using a deleted directory.
  LaunchOptions::Get().levelsDir = dir.path;
  files->levelIdInputField = "200";
  EXPECT_FALSE(files->Save());
  EXPECT_NE(editor->message.find("no road"), std::string::npos) << editor->message;
  Road();
  editor->AlignFinishSystems();
  editor->Place(I::kArithmeticGate);
  const std::string composed = Text();
  ASSERT_TRUE(files->Save()) << editor->message;
  // Covers empty text, letters and numbers outside the accepted range on both sides. Saving and
  // loading must refuse them alike.
  for (const char* bad : {"", "abc", "0", "10000", "-3"}) {
    files->levelIdInputField = bad;
    EXPECT_FALSE(files->Save()) << bad;
    EXPECT_FALSE(files->Load()) << bad;
    EXPECT_NE(editor->message.find("not a level number"), std::string::npos) << editor->message;
  }
  // Shortens the road so that the level differs from the saved one; otherwise a load that did
  // nothing would pass the comparison.
  editor->RemoveLastPlane();
  editor->RemoveLastPlane();
  files->levelIdInputField = "200";
  ASSERT_TRUE(files->Load()) << editor->message;
  EXPECT_EQ(Text(), composed);
  // A corrupt file: the editor keeps what it has.
  std::ofstream(dir.File("Level 201.json")) << "{\"levelItemDatas\": [";
  // The file written above is cut off inside its item list. The temporary stream closes at the end
  // of its statement, so the text is on disk before the load.
  files->levelIdInputField = "201";
  EXPECT_FALSE(files->Load());
  EXPECT_EQ(Text(), composed);
  // A shipped level opens for editing and captures as it was read.
  files->levelIdInputField = "3";
  ASSERT_TRUE(files->Load()) << editor->message;
  std::string message;
  auto shipped = LevelStore::Load(3, message);
  ASSERT_TRUE(shipped);
  // Compares the numbers of items and path points with a direct read of the same level, so nothing
  // may be lost or added on the way through the editor.
  EXPECT_EQ(editor->CaptureLevel().levelItemDatas.size(), shipped->levelItemDatas.size());
  EXPECT_EQ(editor->CaptureLevel().pathPointsData.points.size(), shipped->pathPointsData.points.size());
  LaunchOptions::Get().levelsDir.clear();
}

// NextVariant is applied to its own result, so a family is followed all the way round: spike,
// moving spike, moved spike and back to spike. A kind without a family gives -1.
TEST(ItemVariants, EachFamilyCyclesAndALoneKindHasNone) {
  struct Case {
    int id;
    std::vector<int> cycle;  // the kinds that follow, back to the first
  };
  // The gun row starts at the thirteenth gun, kFirstGun + 12, and checks that the next one is the
  // first again.
  const Case cases[] = {
      {I::kAxe, {I::kHangerAxe, I::kAxe}},
      {I::kSpike, {I::kMovingSpike, I::kMovedSpike, I::kSpike}},
      {I::kLavaPool, {I::kSpikePool, I::kSpikePoolWithButton, I::kLavaPool}},
      {I::kHalfMergeGate, {I::kFullMergeGate, I::kHalfMergeGate}},
      {I::kEnemySpawner, {I::kEnemyGroupSpawner, I::kEnemySpawner}},
      {I::kFirstGun + 12, {I::kFirstGun}},
      {I::kArithmeticGate, {I::kArithmeticGate}},  // its variants are the panels' operations
      {I::kHammer, {-1}},
      {I::kFinishArea, {-1}},
  };
  for (const Case& c : cases) {
    int id = c.id;
    for (int next : c.cycle) {
      id = NextVariant(id);
      EXPECT_EQ(id, next) << "from " << c.id;
    }
  }
}

// Mirroring keeps the item's distance from the road's middle and its angle to the run, on the other
// side, whichever way the piece runs; twice gives the item back.
TEST(RoadEdits, MirrorCrossesTheMiddleOfEachRun) {
  EditorLevel level;
  // The first run lies on x = 0 up to z = 40. The bend ends at (-10,0,50), so the second run goes
  // along -X with its middle at z = 50.
  level.road = {{Kind::Straight, 1, 40.f}, {Kind::Bend, -1}, {Kind::Straight, 1, 40.f}};
  struct Case {
    Vec3 at;
    Quat rotation;
    Vec3 mirrored;
    float mirroredYaw;
  };
  const Case cases[] = {
      // A +Z run: x flips, the yaw turns the other way.
      {{2.f, 0.f, 20.f}, AngleAxis(30.f, kUp), {-2.f, 0.f, 20.f}, -30.f},
      // The -X run after the left bend (its middle at z = 50): right of it is +Z.
      {{-30.f, 0.f, 52.f}, AngleAxis(-90.f + 20.f, kUp), {-30.f, 0.f, 48.f}, -90.f - 20.f},
      // A saw standing on edge keeps standing on edge.
      {{1.f, 0.f, 10.f}, glm::quat(glm::radians(Vec3(90.f, 0.f, 90.f))), {-1.f, 0.f, 10.f}, NAN},
  };
  // On the second run z = 52 is 2 to the right and becomes 48, 2 to the left. The yaw of -70 is 20
  // off the run's -90 and becomes -110, 20 off on the other side.
  for (const Case& c : cases) {
    LevelItemData item;
    item.levelItemID = I::kSaw;
    item.transformSaveData.spawnPoint = c.at;
    item.transformSaveData.spawnRotation = c.rotation;
    level.items = {item};
    ASSERT_TRUE(RoadEdits::Mirror(level, 0));
    const TransformSaveData& t = level.items[0].transformSaveData;
    EXPECT_NEAR(glm::distance(t.spawnPoint, c.mirrored), 0.f, 1e-4f) << c.at.x << "," << c.at.z;
    const Vec3 forward = t.spawnRotation * kForward;
    // NAN marks the case on edge, where the yaw is not compared and the tilt check below does the
    // work. Yaw is measured from +Z, so a run along -X has -90.
    if (!std::isnan(c.mirroredYaw)) {
      EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.mirroredYaw, 1e-3f) << c.at.x;
    }
    // Absolute values are used because it matters how far the up axis leans, not which way it
    // points.
    EXPECT_NEAR(std::abs((t.spawnRotation * kUp).y), std::abs((c.rotation * kUp).y), 1e-5f)
        << "stays upright or on edge";
    ASSERT_TRUE(RoadEdits::Mirror(level, 0));
    EXPECT_NEAR(glm::distance(level.items[0].transformSaveData.spawnPoint, c.at), 0.f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so a dot product of either 1 or -1
    // means the original is back.
    EXPECT_NEAR(std::abs(glm::dot(level.items[0].transformSaveData.spawnRotation, c.rotation)), 1.f, 1e-5f);
  }
  EXPECT_FALSE(RoadEdits::Mirror(level, 3)) << "no such item";
}

// A weapon point is an item in the level and at the same time an object under the gun spawner,
// listed in its spawnLocations. Both sides must agree after placing, loading and changing the
// weapon.
TEST_F(EditorFixture, WeaponPointsStandUnderTheGunSpawnerAndSaveAsTheirWeapon) {
  Road();
  editor->AlignFinishSystems();
  // Weapons are numbered from 0 to 12, so 13 is the first number past the end.
  for (int bad : {-1, 13, 99}) {
    EXPECT_EQ(editor->PlaceWeaponPoint(bad), -1) << bad;
    EXPECT_NE(editor->message.find("No weapon"), std::string::npos) << editor->message;
  }
  EXPECT_EQ(editor->level().items.size(), 1u) << "only the finish";
  const int point = editor->PlaceWeaponPoint(3);
  ASSERT_GE(point, 0);
  GameObject* object = editor->itemObject(point);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "Gun_3");
  GunSpawner* spawner = editor->gunSpawner();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(&object->transform().parent()->gameObject(), &spawner->gameObject());
  ASSERT_EQ(spawner->spawnLocations.size(), 1u);
  EXPECT_EQ(spawner->spawnLocations[0].Get(), object);
  EXPECT_FALSE(spawner->enabled()) << "the editor's spawner places nothing of its own";

  Folder dir{"hc-editor-weapons"};
  LaunchOptions::Get().levelsDir = dir.path;
  files->levelIdInputField = "201";
  ASSERT_TRUE(files->Save()) << editor->message;
  // Empties the editor so that the checks after the load see what the file gave, not what was
  // still there.
  editor->SetLevel({}, "cleared");
  ASSERT_TRUE(files->Load()) << editor->message;
  LaunchOptions::Get().levelsDir.clear();
  const NewLevelData saved = editor->CaptureLevel();
  ASSERT_EQ(saved.levelItemDatas.size(), 2u);
  // Weapon 3 is stored as kFirstGun + 3. It comes before the finish in the list although it was
  // placed after it.
  EXPECT_EQ(saved.levelItemDatas[0].levelItemID, I::kFirstGun + 3) << "a weapon point is its weapon's pick-up";
  EXPECT_EQ(saved.levelItemDatas[1].levelItemID, I::kFinishArea);
  // Loaded back, it is a weapon point again; its variant is the next weapon.
  editor->Select(0);
  editor->SwapSelectedVariant();
  EXPECT_EQ(editor->itemObject(0)->name(), "Gun_4");
  // The new weapon takes over the old point's place in the list; a second entry would mean the
  // replaced object was still registered.
  EXPECT_EQ(editor->gunSpawner()->spawnLocations.size(), 1u);
}

// A refused change must leave the level as it was, which is checked by text for the hammer and by
// the last accepted scale for the numbers.
TEST_F(EditorFixture, VariantsScalesAndTheirRefusals) {
  Road();
  editor->Place(I::kArithmeticGate);
  ASSERT_TRUE(editor->SetField("doorData.singleDoors.0.doorType", static_cast<int>(DoorType::Add)));
  ASSERT_TRUE(editor->SetField("doorData.singleDoors.1.doorType", static_cast<int>(DoorType::Divide)));
  // One swap moves both panels, each from its own operation: Add becomes Subtract, and Divide, the
  // last, wraps to Add.
  editor->SwapSelectedVariant();
  const auto& doors = editor->level().items[0].doorData->singleDoors;
  EXPECT_EQ(doors[0].doorType, DoorType::Subtract) << "each panel turns to the next operation";
  EXPECT_EQ(doors[1].doorType, DoorType::Add) << "and round";
  EXPECT_EQ(doors[0].operatorString, "-");
  editor->Place(I::kAxe);
  const Vec3 at = editor->level().items[1].transformSaveData.spawnPoint;
  // The axe becomes another item kind, so its object is a different one, but the stored position
  // must carry over.
  editor->SwapSelectedVariant();
  EXPECT_EQ(editor->level().items[1].levelItemID, I::kHangerAxe);
  EXPECT_EQ(editor->level().items[1].transformSaveData.spawnPoint, at) << "where the axe stood";
  editor->Place(I::kHammer);
  const std::string before = Text();
  editor->SwapSelectedVariant();
  EXPECT_EQ(editor->message, "Hammer has no other kind");
  EXPECT_EQ(Text(), before);

  struct ScaleCase {
    const char* text;
    bool takes;
    float scale;
  };
  // Text is refused when it is not a number, not finite, negative, too small as 0.05 or too large
  // as 11.
  const ScaleCase scales[] = {{"2", true, 2.f},     {"0.5", true, 0.5f}, {"abc", false, 0.f}, {"", false, 0.f},
                              {"0.05", false, 0.f}, {"11", false, 0.f},  {"nan", false, 0.f}, {"inf", false, 0.f},
                              {"1e30", false, 0.f}, {"-2", false, 0.f}};
  // Holds the last accepted scale. After 0.5 all the other texts are refused, so it stays at 0.5
  // to the end of the list and in the captured level.
  float expected = 1.f;
  for (const ScaleCase& c : scales) {
    EXPECT_EQ(editor->SetSelectedScale(c.text), c.takes) << c.text;
    if (c.takes) expected = c.scale;
    EXPECT_EQ(editor->level().items[2].transformSaveData.spawnScale, Vec3(expected)) << c.text;
  }
  EXPECT_EQ(editor->CaptureLevel().levelItemDatas[2].transformSaveData.spawnScale, Vec3(0.5f)) << "saved";
  // With a road piece selected, the scale is its length in road lengths.
  editor->Select(-1);
  // Item selection is cleared first, so that the scale applies to the road piece: 1.5 road lengths
  // are 1.5 * 39.99, about 59.99 units.
  editor->selectedPiece = 0;
  ASSERT_TRUE(editor->SetSelectedScale("1.5"));
  EXPECT_NEAR(editor->level().road[0].length, 1.5f * 39.99f, 1e-3f);
  // 0.05 road lengths would be about 2 units, below the shortest piece of 4 that the drag test
  // shows.
  EXPECT_FALSE(editor->SetSelectedScale("0.05")) << "shorter than a road piece may be";
  editor->selectedPiece = 2;  // the bend
  // A bend takes no scale, so the call is refused.
  EXPECT_FALSE(editor->SetSelectedScale("2"));
}

// A drag shows the level following the pointer and is one undo step when it ends; a road piece
// takes what stands on it along, and a drag that would start the road with a bend leaves it be.
TEST_F(EditorFixture, DragsMovePiecesAndItemsInOneUndoStep) {
  Road();  // straight, straight, bend left, straight (-X)
  editor->ResizePanel(0, 20.f);
  editor->Place(I::kHammer);  // on the last piece
  // The last piece runs along X, so 2 in z shifts the hammer across the road. This is also the
  // undo step that the refused drag below must leave on top.
  editor->MoveSelected({0.f, 0.f, 2.f});
  const Vec3 hammer = editor->level().items[0].transformSaveData.spawnPoint;
  // A road spot gives the piece, the distance along it and the distance across it, so it can be
  // compared after the road itself has moved.
  const RoadSpot spot = FindRoadSpot(editor->level().road, hammer);
  ASSERT_EQ(spot.piece, 3);
  const std::string before = Text();

  // The bend to the second place: the road turns earlier and the hammer goes with its piece.
  editor->BeginDrag();
  // Both pointer positions fall on the second straight, which starts at z = 20, so the bend takes
  // index 1 and that straight moves behind it. The road after the bend then starts nearer and the
  // last piece lies further out along -X.
  editor->DragPieceTo(2, {0.f, 0.f, 35.f});
  EXPECT_EQ(editor->level().road[1].kind, Kind::Bend) << "shown while the pointer is held";
  // The piece is still named by 2, its index when the drag began, although it is already shown at
  // index 1.
  editor->DragPieceTo(2, {0.f, 0.f, 30.f});
  editor->EndDrag();
  // The selection follows the dragged piece to its new index.
  EXPECT_EQ(editor->selectedPiece, 1);
  const Vec3 moved = editor->level().items[0].transformSaveData.spawnPoint;
  EXPECT_GT(glm::distance(moved, hammer), 10.f);
  const RoadSpot after = FindRoadSpot(editor->level().road, moved);
  // The hammer's piece is still the last one. Its place in the world changed, but along and across
  // did not.
  EXPECT_EQ(after.piece, 3);
  EXPECT_NEAR(after.along, spot.along, 1e-3f);
  EXPECT_NEAR(after.across, spot.across, 1e-3f);
  editor->Undo();
  EXPECT_EQ(Text(), before) << "the whole drag undoes at once";

  // A bend cannot come first: nothing changes and no step is kept.
  editor->BeginDrag();
  // z = 5 is near the start of the first straight, so the bend would become piece 0.
  editor->DragPieceTo(2, {0.f, 0.f, 5.f});
  EXPECT_NE(editor->message.find("bend"), std::string::npos) << editor->message;
  editor->EndDrag();
  EXPECT_EQ(Text(), before);
  editor->Undo();
  EXPECT_EQ(editor->level().items.size(), 1u) << "the undo step before is the hammer's move";
  // Puts the hammer's move back, because the later comparisons with the earlier text include it.
  editor->Redo();

  // The first piece's end handle: whole units, what lies beyond moves with the road's end.
  editor->BeginDrag();
  // The end is measured along the piece and rounded: 33.4 gives 33, and the sideways 0.3 has no
  // effect. The piece grows from 20 by 13, so the hammer beyond it moves 13 in z.
  editor->DragPieceEndTo(0, {0.3f, 0.f, 33.4f});
  editor->EndDrag();
  EXPECT_EQ(editor->level().road[0].length, 33.f);
  EXPECT_NEAR(editor->level().items[0].transformSaveData.spawnPoint.z, hammer.z + 13.f, 1e-3f);
  editor->BeginDrag();
  // The pointer is behind the start of the piece, and the length stops at the minimum instead of
  // turning negative.
  editor->DragPieceEndTo(0, {0.f, 0.f, -50.f});
  editor->EndDrag();
  EXPECT_EQ(editor->level().road[0].length, 4.f) << "no shorter than 4";
  // Two drags were made, so two steps lead back to the starting text.
  editor->Undo();
  editor->Undo();
  EXPECT_EQ(Text(), before);

  // An item follows the pointer on the grid.
  editor->BeginDrag();
  editor->DragItemTo(0, {-20.2f, 0.f, 47.7f});
  // The item goes to the last pointer position, not to the sum of the moves: -24.2 snaps to -24
  // and 51.26 to 51.5.
  editor->DragItemTo(0, {-24.2f, 0.f, 51.26f});
  editor->EndDrag();
  EXPECT_EQ(editor->level().items[0].transformSaveData.spawnPoint, Vec3(-24.f, 0.f, 51.5f));
  editor->Undo();
  EXPECT_EQ(Text(), before);
}

}  // namespace
}  // namespace hc
