/*
 * Checks how a level laid out as scene objects is turned back into a level record. The fixture
 * builds small object trees in a bare engine; the capturer then gathers the objects that carry a
 * TransformSaver as items, and takes the road either from a PathCreator below it or from way
 * points in the scene. The last test covers the step before capture, in which SetComponents gives
 * a hand-built level its savers by object name and place in the tree.
 */
#include <gtest/gtest.h>

#include "core/SessionTestSupport.h"
#include "level/LevelDataCapturer.h"
#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "level/WayPointObject.h"
#include "platform/PathCreator.h"

namespace hc {
namespace {

// The log is declared before the engine, so it is constructed first and destroyed last and also
// catches what the engine logs while starting and shutting down.
struct CaptureFixture : ::testing::Test {
  test::LogCapture log;
  Engine engine;
  Scene& scene() { return engine.scene(); }
  // A negative id leaves out the TransformSaver, which makes a plain holder that capture does not
  // record as an item. A null parent puts the object at the top of the scene.
  GameObject* Item(GameObject* parent, const char* name, int id, Vec3 at = Vec3(0.f)) {
    GameObject* o = scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(at);
    if (id >= 0) o->AddComponent<TransformSaver>(id);
    return o;
  }
};

TEST_F(CaptureFixture, TemplateModeTakesActiveItemsInOrderAndTheRoadInWorldSpace) {
  GameObject* level = Item(nullptr, "Level", -1);
  auto* capturer = level->AddComponent<LevelDataCapturer>();
  Item(level, "Gate", LevelItemIds::kBend, {1, 0, 5});
  GameObject* off = Item(level, "Hidden", 40, {2, 0, 6});
  off->SetActive(false);
  GameObject* holder = Item(level, "Holder", -1);
  Item(holder, "Building", LevelItemIds::kSideBuilding, {15, 0, 20});
  GameObject* road = Item(level, "Road", -1, {0, 0, 100});
  // Four anchors with two control points for each of the three stretches: 4 + 3 x 2 = 10. Only the
  // anchors belong in the record.
  BezierPath path({{0, 0, 0}, {0, 0, 40}, {0, 0, 80}, {10, 0, 90}});  // 10 points: anchors 0, 3, 6, 9
  ASSERT_EQ(path.NumPoints(), 10);
  road->AddComponent<PathCreator>()->SetBezierPath(path);

  const NewLevelData captured = capturer->SaveLevelData(7);
  ASSERT_EQ(captured.levelItemDatas.size(), 2u) << "the inactive item is left out";
  EXPECT_EQ(captured.levelItemDatas[0].levelItemID, LevelItemIds::kBend);
  EXPECT_EQ(captured.levelItemDatas[1].levelItemID, LevelItemIds::kSideBuilding);
  EXPECT_EQ(captured.levelItemDatas[1].transformSaveData.spawnPoint, Vec3(15, 0, 20));
  // The road object stands at z 100, so the anchor at z 40 is stored as 140.
  const std::vector<Vec3> expected{{0, 0, 100}, {0, 0, 140}, {0, 0, 180}, {10, 0, 190}};
  EXPECT_EQ(captured.pathPointsData.points, expected);
  EXPECT_EQ(capturer->pathCreator.Get(), road->GetComponent<PathCreator>());
}

TEST_F(CaptureFixture, NoRoadInTemplateModeKeepsTheItemsAndSaysSo) {
  GameObject* level = Item(nullptr, "Level", -1);
  auto* capturer = level->AddComponent<LevelDataCapturer>();
  Item(level, "Building", LevelItemIds::kSideBuilding);
  NewLevelData captured;
  // False reports the missing road, but the items gathered up to then stay in the record.
  EXPECT_FALSE(capturer->WriteDataToLevel(captured));
  EXPECT_EQ(captured.levelItemDatas.size(), 1u);
  EXPECT_TRUE(captured.pathPointsData.points.empty());
  EXPECT_TRUE(log.Contains("the level has no road"));
}

TEST_F(CaptureFixture, SceneModeWalksTheWayPointsFromLastToFirst) {
  auto* capturer = Item(nullptr, "Capturer", -1)->AddComponent<LevelDataCapturer>();
  // Switches from template to scene mode: the spawner and the way points below are not children of
  // the capturer and are still found.
  capturer->isSavingLevelPrefab = false;
  Item(nullptr, "Spawner", LevelItemIds::kEnemySpawner, {0, 0, 10});
  for (float z : {0.f, 40.f, 80.f}) Item(nullptr, "WayPoint", -1, {0, 0, z})->AddComponent<WayPointObject>();
  const NewLevelData captured = capturer->SaveLevelData(1);
  ASSERT_EQ(captured.levelItemDatas.size(), 1u);
  // The way points were created at z 0, 40 and 80 and come back in reverse.
  const std::vector<Vec3> expected{{0, 0, 80}, {0, 0, 40}, {0, 0, 0}};
  EXPECT_EQ(captured.pathPointsData.points, expected);
}

TEST_F(CaptureFixture, SetComponentsEquipsAHandBuiltLevel) {
  GameObject* root = Item(nullptr, "LevelRoot", -1);
  GameObject* env = Item(root, "Environment", -1);
  GameObject* buildings = Item(env, "Buildings", -1);
  GameObject* house = Item(buildings, "House", -1);
  Item(env, "Ground (2)", -1);
  GameObject* level = Item(root, "Level", -1);
  auto* capturer = level->AddComponent<LevelDataCapturer>();
  GameObject* guns = Item(level, "Guns", -1);
  GameObject* gun = Item(guns, "Gun_3", -1);
  GameObject* barriers = Item(Item(level, "Environment", -1), "Barriers", -1);
  GameObject* barrier = Item(barriers, "Barrier", -1);
  GameObject* spawner = Item(level, "EnemySpawner (1)", -1);
  // Starts switched off to show that equipping also turns the spawner on.
  spawner->SetActive(false);
  GameObject* bend = Item(level, "RotateController", -1);
  GameObject* turn = Item(bend, "Turn", -1);
  GameObject* equippedTurn = nullptr;
  // A static hook that holds a reference to a local variable, so it is reset below before this
  // test ends.
  LevelDataCapturer::equipRotateController = [&](GameObject&, GameObject& t) { equippedTurn = &t; };

  // Has to succeed before going on, as the lines below use the added components without a null
  // check.
  ASSERT_TRUE(capturer->SetComponents());
  EXPECT_EQ(gun->GetComponent<TransformSaver>()->levelItemID, 19) << "Gun_3 is gun pick-up 3";
  EXPECT_EQ(house->GetComponent<TransformSaver>()->levelItemID, LevelItemIds::kSideBuilding);
  EXPECT_EQ(barrier->GetComponent<TransformSaver>()->levelItemID, LevelItemIds::kBarrier);
  EXPECT_TRUE(spawner->activeSelf());
  EXPECT_EQ(spawner->GetComponent<TransformSaver>()->levelItemID, LevelItemIds::kEnemySpawner);
  EXPECT_EQ(bend->GetComponent<TransformSaver>()->levelItemID, LevelItemIds::kBend);
  EXPECT_EQ(equippedTurn, turn);
  // The number in brackets does not stop the name from matching, and this Environment is a sibling
  // of the level, not a child.
  EXPECT_EQ(env->transform().Find("Ground (2)")->gameObject().GetComponent<TransformSaver>()->levelItemID,
            LevelItemIds::kGround);
  LevelDataCapturer::equipRotateController = nullptr;

  gun->SetName("Gun");  // no number: the operation stops there
  EXPECT_FALSE(capturer->SetComponents());
  EXPECT_TRUE(log.Contains("has no number"));
}

}  // namespace
}  // namespace hc
