/*
 * Checks the level data format: door panel names become typed doors, whole levels go to JSON text
 * and back, and item ids are looked up in the table of kinds. Broken input comes from fixture
 * files and inline text. There the tests read both the returned result and the captured log,
 * because the result holds only a count of rejected items while the log names the field at fault.
 * The last test works on live scene objects instead, where TransformSaver gathers an object's
 * placement and component records into a level item and applies them to a copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/SessionTestSupport.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/ObstacleIdentifier.h"
#include "level/TransformSaver.h"

namespace hc {
namespace {

// HC_SOURCE_DIR points at the source tree. Without it the path starts at the current directory, so
// the tests must then be run from the source root.
std::string Fixture(const std::string& name) {
  const char* src = std::getenv("HC_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/level/fixtures/" + name;
}

TEST(SingleDoor, PanelNamesGiveTypeValueAndGlyph) {
  struct Case {
    const char* name;
    DoorType type;
    float value;
    const char* glyph;
    const char* backName;
    const char* label;
  };
  // Power_3 becomes an Add door with an empty glyph, so its label is the bare 3 and its name comes
  // back as Add_3. A name without an underscore reads as value 0. The divide label is split into
  // two literals because a hex escape takes in every hex digit that follows, and the 2 would be
  // read as part of \xB7.
  const Case cases[] = {
      {"Divide_2", DoorType::Divide, 2.f, "\xC3\xB7", "Divide_2",
       "\xC3\xB7"
       "2"},
      {"Power_3", DoorType::Add, 3.f, "", "Add_3", "3"},
      {"Multiply_1.5", DoorType::Multiply, 1.5f, "x", "Multiply_1.5", "x1.5"},
      {"Subtract_10", DoorType::Subtract, 10.f, "-", "Subtract_10", "-10"},
      {"Add", DoorType::Add, 0.f, "+", "Add_0", "+0"},
  };
  for (const Case& c : cases) {
    const SingleDoor d = SingleDoor::FromName(c.name);
    EXPECT_EQ(d.doorType, c.type) << c.name;
    EXPECT_FLOAT_EQ(d.doorValue, c.value) << c.name;
    EXPECT_EQ(d.operatorString, c.glyph) << c.name;
    EXPECT_EQ(d.ToDoorName(), c.backName) << c.name;
    EXPECT_EQ(d.ToDoorText(), c.label) << c.name;
  }
  // A door built from type and value gets its glyph too, and a whole value is shown without
  // decimals.
  EXPECT_EQ(SingleDoor(DoorType::Multiply, 2.f).ToDoorText(), "x2");
}

// The first item carries nearly every optional record and the second carries none, so the round
// trip covers both presence and absence. gunData is left unset on the first item to give a null to
// look for in the text.
TEST(LevelJson, EveryRecordSurvivesWritingAndReading) {
  NewLevelData level;
  LevelItemData a;
  a.levelItemID = 66;
  a.transformSaveData = TransformSaveData({1.5f, 0.f, -3.f}, AngleAxis(90.f, kUp), {1.f, 2.f, 1.f});
  a.obstacleData = ObstacleData{66};
  a.poolSystemData = PoolSystemData{4.f, PoolType::SpikePool, {1, 2, 3}, AngleAxis(30.f, kUp), {2, 1, 2}};
  a.SquashBallData = SquashBallData{2.f};
  a.doorData = Door{};
  // The glyphs are not set here. The constructor derives them from the type, and the + read back
  // for the second door relies on that.
  a.doorData->singleDoors = {SingleDoor(DoorType::Divide, 2.f), SingleDoor(DoorType::Add, 7.f)};
  a.rotaterData = RotaterData{};
  a.rotaterData->pos = {3, 0, 4};
  a.enemySpawnerData = EnemySpawnerData{1.2f, 5.f, 60.f, 25.f, 15.f, 5.f, 30, 2};
  a.metalBallData = MetalBallData{};
  a.metalBallData->ballSpeed = 8.f;
  a.enemyTruckData = EnemyTruckData{};
  a.enemyTruckData->enemyCount = 6;
  a.movingObstacleData = MovingObstacleData{true};
  a.rotateObject = RotateObjectData{45.f, {0, 1, 0}};
  a.gameSystemData = GameSystemData{};
  a.groupEnemySpawnerData = GroupEnemySpawnerData{4.f, 30.f, 10.f, 12, 3};
  a.enemyBridgeData = EnemyBridgeData{9};
  level.AddLevelItem(a);
  level.AddLevelItem(LevelItemData{});
  level.pathPointsData.points = {{0, 0, 0}, {0, 0, 40}};

  const std::string text = LevelToJson(level);
  EXPECT_NE(text.find("\"SquashBallData\""), std::string::npos) << "stored under its capitalised name";
  EXPECT_NE(text.find("\"gunData\": null"), std::string::npos) << "absent records are null";
  const LevelReadResult back = ParseLevelJson(text, "round trip");
  // Must stop the test on failure, since the lines below dereference the level.
  ASSERT_TRUE(back.level);
  EXPECT_EQ(back.itemsRejected, 0);
  ASSERT_EQ(back.level->levelItemDatas.size(), 2u);
  const LevelItemData& b = back.level->levelItemDatas[0];
  EXPECT_EQ(b.levelItemID, 66);
  EXPECT_NEAR(b.transformSaveData.spawnPoint.x, 1.5f, 1e-6f);
  // Compared as an angle, since q and -q are the same turn and a check of the components would
  // tell them apart.
  EXPECT_NEAR(QuatAngle(b.transformSaveData.spawnRotation, AngleAxis(90.f, kUp)), 0.f, 0.01f);
  ASSERT_TRUE(b.poolSystemData);
  EXPECT_EQ(b.poolSystemData->poolType, PoolType::SpikePool);
  EXPECT_FLOAT_EQ(b.poolSystemData->maxDropCount, 4.f);
  EXPECT_EQ(b.poolSystemData->triggerScale, Vec3(2, 1, 2));
  ASSERT_TRUE(b.doorData);
  EXPECT_EQ(b.doorData->singleDoors[0].ToDoorName(), "Divide_2");
  EXPECT_EQ(b.doorData->singleDoors[1].operatorString, "+");
  EXPECT_EQ(b.enemySpawnerData->maxEnemyCount, 30);
  EXPECT_FLOAT_EQ(b.enemySpawnerData->bomberPercent, 15.f);
  EXPECT_FLOAT_EQ(b.SquashBallData->firstTimeDelay, 2.f);
  EXPECT_TRUE(b.movingObstacleData->isMovingRight);
  EXPECT_EQ(b.enemyBridgeData->spawnCount, 9);
  EXPECT_EQ(b.groupEnemySpawnerData->enemyLifeCount, 3);
  EXPECT_FALSE(b.gunData);
  EXPECT_FALSE(back.level->levelItemDatas[1].obstacleData);
  EXPECT_EQ(back.level->pathPointsData.points[1], Vec3(0, 0, 40));
  // Also covers the records with no check of their own above, such as enemyTruckData: a value lost
  // or changed while reading would alter the second text.
  EXPECT_EQ(LevelToJson(*back.level), text) << "writing is stable";
}

// A fault in the file as a whole, such as bad JSON or a missing path, gives no level. A fault
// inside one item drops that item, adds one to itemsRejected and keeps the rest of the level.
TEST(LevelJson, BrokenFilesAreNamedAndNeverCrash) {
  struct Case {
    const char* file;
    bool isLevel;
    size_t items;
    int rejected;
    const char* logged;
  };
  // missing_field.json appears twice because it has two faulty items. Both rows expect the same
  // one item kept and two rejected, but each looks for the log line of a different item.
  const Case cases[] = {
      {"not_json.json", false, 0, 0, "not valid JSON"},
      {"no_path.json", false, 0, 0, "pathPointsData is missing"},
      {"wrong_type.json", true, 1, 1, "levelItemDatas[0].levelItemID is not an integer"},
      {"missing_field.json", true, 1, 2, "levelItemDatas[0].transformSaveData.spawnRotation is missing"},
      {"missing_field.json", true, 1, 2, "levelItemDatas[1].doorData.singleDoors[0].doorType is not one of 0..3"},
      {"no_such_file.json", false, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row keeps the lines of one file from satisfying the check of the
    // next.
    test::LogCapture log;
    const LevelReadResult r = ReadLevelFile(Fixture(c.file));
    EXPECT_EQ(static_cast<bool>(r.level), c.isLevel) << c.file;
    if (r.level) {
      EXPECT_EQ(r.level->levelItemDatas.size(), c.items) << c.file;
    }
    EXPECT_EQ(r.itemsRejected, c.rejected) << c.file;
    // The row for the file that does not exist asks for no particular line, only for a result
    // without a level.
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.file << " should log: " << c.logged;
      EXPECT_TRUE(log.Contains(c.file)) << "the line names the file";
    }
  }
}

// 1e30 is a valid number in JSON but too far out for a position. Its item is refused while the
// path is good, so the result is a level with no items, not a failed read.
TEST(LevelJson, ValuesOutOfTheWorldAreRejected) {
  test::LogCapture log;
  const char* text = R"({"levelItemDatas": [{"levelItemID": 11, "transformSaveData": {
      "spawnPoint": {"x": 1e30, "y": 0, "z": 0}, "spawnRotation": {"x": 0, "y": 0, "z": 0, "w": 0},
      "spawnScale": {"x": 1, "y": 1, "z": 1}}}], "pathPointsData": {"points": [{"x": 0, "y": 0, "z": 0}]}})";
  const LevelReadResult r = ParseLevelJson(text, "far.json");
  ASSERT_TRUE(r.level);
  EXPECT_TRUE(r.level->levelItemDatas.empty());
  EXPECT_TRUE(log.Contains("spawnPoint.x is out of range")) << (log.lines.empty() ? "" : log.lines[0]);
}

// One bad panel rejects the whole item, gate and all. The panel under test comes second, after a
// valid +5, so the logged path has to say singleDoors[1].
TEST(LevelJson, NegativeMultiplyAndDividePanelsAreRefused) {
  struct Case {
    int doorType;  // DoorType: 0 add, 1 subtract, 2 multiply, 3 divide
    // Held as text so that it enters the JSON as written; std::to_string would turn -0.5 into
    // -0.500000.
    const char* value;
    const char* logged;  // nullptr: the gate is kept
  };
  const Case cases[] = {
      {2, "-2", "singleDoors[1].doorValue is negative (-2) on a multiply panel"},
      {3, "-0.5", "singleDoors[1].doorValue is negative (-0.5) on a divide panel"},
      {2, "0.5", nullptr},
      {3, "4", nullptr},
      {1, "-3", nullptr},  // subtracting -3 adds 3, as the label says
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    // The raw literal is cut open where the type and value of the row go in. operatorString stays
    // x in every row, so the rows differ in doorType and doorValue alone.
    const std::string text = std::string(R"({"levelItemDatas": [{"levelItemID": 12, "transformSaveData": {
      "spawnPoint": {"x": 0, "y": 0, "z": 30}, "spawnRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
      "spawnScale": {"x": 1, "y": 1, "z": 1}}, "doorData": {"singleDoors": [
        {"doorType": 0, "doorValue": 5, "operatorString": "+"},
        {"doorType": )") + std::to_string(c.doorType) +
                             R"(, "doorValue": )" + c.value +
                             R"(, "operatorString": "x"}]}}],
      "pathPointsData": {"points": [{"x": 0, "y": 0, "z": 0}, {"x": 0, "y": 0, "z": 60}]}})";
    const LevelReadResult r = ParseLevelJson(text, "Level 7.json");
    ASSERT_TRUE(r.level) << c.value;
    if (c.logged) {
      EXPECT_TRUE(r.level->levelItemDatas.empty()) << c.value;
      EXPECT_EQ(r.itemsRejected, 1);
      EXPECT_TRUE(log.Contains(c.logged)) << (log.lines.empty() ? "" : log.lines[0]);
      EXPECT_TRUE(log.Contains("Level 7.json")) << "the line names the file";
    } else {
      EXPECT_EQ(r.level->levelItemDatas.size(), 1u) << c.value;
      EXPECT_EQ(r.itemsRejected, 0);
    }
  }
}

// Level files store these ids as numbers, so moving a kind to another id would turn items in saved
// levels into something else.
TEST(LevelItemTable, FixedIdsKeepTheirRolesAndEveryKindHasOne) {
  EXPECT_EQ(FindLevelItemKind(9)->name, "EnemySpawner");
  EXPECT_EQ(FindLevelItemKind(11)->name, "SideBuilding");
  EXPECT_EQ(FindLevelItemKind(13)->name, "Bend");
  EXPECT_EQ(FindLevelItemKind(16)->name, "GunPickup0");
  // Gun pickups take a run of ids in order: 16 + 12 = 28 is GunPickup12.
  EXPECT_EQ(FindLevelItemKind(16 + 12)->name, "GunPickup12");
  EXPECT_EQ(FindLevelItemKind(37)->name, "MetalBallSystem");
  EXPECT_EQ(FindLevelItemKind(54)->name, "Ground");
  EXPECT_EQ(FindLevelItemKind(55)->name, "Barrier");
  EXPECT_EQ(FindLevelItemKind(57)->name, "BendMirrored");
  // The nearest ids outside the table on either side, -1 and kCount, must give null and not an
  // entry.
  EXPECT_EQ(FindLevelItemKind(-1), nullptr);
  EXPECT_EQ(FindLevelItemKind(LevelItemIds::kCount), nullptr);
  std::set<std::string> names;
  for (const LevelItemKind& k : LevelItemTable()) {
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(k.name).second) << "duplicate kind " << k.name;
    // Holds in both directions: a reserved kind has no recipe, and a kind outside that group must
    // have one.
    EXPECT_EQ(k.recipe.empty(), k.group == LevelItemGroup::Reserved) << k.name;
  }
  for (const char* kind : {"ArithmeticGate", "HalfMergeGate", "FullMergeGate", "CollectableStickman", "Hammer", "Axe",
                           "Whirligig", "Mine", "LavaPool", "FireWall", "SpikePool", "SpikeBridge", "SpikeRoad",
                           "Boiler", "Vacuum", "EnemyBridge", "EnemyTruck", "FinishArea", "EnemyGroupSpawner"})
    EXPECT_TRUE(names.count(kind)) << kind;
}

TEST(TransformSaver, SavesAndLoadsPlacementAndTheItemsOwnRecords) {
  Engine engine;
  GameObject* hazard = engine.scene().CreateObject("hazard");
  hazard->AddComponent<TransformSaver>(39);
  hazard->AddComponent<ObstacleIdentifier>(5);
  hazard->transform().SetPosition({2, 0, 30});
  hazard->transform().SetRotation(AngleAxis(90.f, kUp));
  hazard->transform().SetLocalScale({1, 2, 1});
  NewLevelData level;
  hazard->GetComponent<TransformSaver>()->SaveItem(level);
  ASSERT_EQ(level.levelItemDatas.size(), 1u);
  const LevelItemData& rec = level.levelItemDatas[0];
  EXPECT_EQ(rec.levelItemID, 39);
  EXPECT_EQ(rec.obstacleData->obstacleId, 5);
  // The object has no gun component, so the record must stay absent and not be filled with
  // defaults.
  EXPECT_FALSE(rec.gunData);

  GameObject* copy = engine.scene().CreateObject("copy");
  copy->AddComponent<TransformSaver>(39);
  // Starts at 0, so the 5 checked below can only have come from the record.
  auto* id = copy->AddComponent<ObstacleIdentifier>(0);
  copy->GetComponent<TransformSaver>()->LoadItem(rec);
  EXPECT_EQ(id->obstacleID, 5);
  EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(2, 0, 30)), 0.f, 1e-5f);
  EXPECT_NEAR(QuatAngle(copy->transform().rotation(), AngleAxis(90.f, kUp)), 0.f, 0.01f);
  EXPECT_EQ(copy->transform().localScale(), Vec3(1, 2, 1));
}

}  // namespace
}  // namespace hc
