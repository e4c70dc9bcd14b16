// The set pieces: bridge jumpers, enemy trucks and the vacuum machine, with the real soldiers,
// enemies and spawner lists.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/StringConstants.h"
#include "enemies/BridgeEnemy.h"
#include "enemies/EnemyBridgeSystem.h"
#include "enemies/EnemyFixture.h"
#include "enemies/EnemyTally.h"
#include "enemies/EnemyTruckController.h"
#include "enemies/SetPieceStats.h"
#include "enemies/TruckSystem.h"
#include "enemies/VacuumSystem.h"
#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/SystemTrigger.h"
#include "platform/Collider.h"
#include "platform/Layers.h"
#include "platform/NavMeshAgent.h"
#include "platform/render/MeshRenderer.h"

namespace hc::test {
namespace {

namespace SC = StringConstants;
namespace Ids = LevelItemIds;

// Matches by object identity. Passing null would match an entry whose object is already destroyed,
// so callers hand in live objects.
bool Listed(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
  return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

class SetPieceTest : public EnemyTest {
 protected:
  // SetPieceStats and EnemyTally are reached through static accessors and outlive a single test.
  // Without the resets, the exact counts expected below would include what earlier tests added.
  void SetUp() override {
    EnemyTest::SetUp();
    SetPieceStats::Reset();
    EnemyTally::Get().Reset();
  }

  // The id must be in the level item table, because the lookup's result is used straight away. The
  // new item carries only its recipe's own values until Load applies a record.
  GameObject& MakeItem(int id, const Vec3& at = Vec3(0.f)) {
    GameObject* go = engine.scene().Instantiate(FindLevelItemKind(id)->recipe, at, Quat(1, 0, 0, 0));
    EXPECT_NE(go, nullptr);
    return *go;
  }

  // A level record of the item's kind, loaded the way the level builder does.
  void Load(GameObject& item, const LevelItemData& record) { item.GetComponent<TransformSaver>()->LoadItem(record); }

  // Makes a new object with a tag and none of the game's components added. That is enough for
  // trigger handlers that decide by tag, and a bullet made this way has no damage value of its
  // own.
  GameObject* Tagged(const char* tag) {
    GameObject* go = engine.scene().CreateObject(std::string("Tagged_") + tag);
    go->SetTag(tag);
    return go;
  }

  // Calls the crowd's trigger handler directly, so no road or finish area is needed. A failed
  // ASSERT here leaves only this helper, and the calling test goes on.
  void ReachFinish() {
    crowd->HandleTrigger(*Tagged(SC::Finish));
    ASSERT_TRUE(crowd->isFinishReached);
  }

  // A truck item 30 units ahead of the crowd with `passengers` aboard, set off and boarded.
  EnemyTruckController& StartTruck(int passengers) {
    GameObject& item = MakeItem(Ids::kEnemyTruck);
    LevelItemData record;
    record.levelItemID = Ids::kEnemyTruck;
    record.transformSaveData.spawnPoint = Vec3(0, 0, 30);
    record.enemyTruckData = EnemyTruckData{};
    record.enemyTruckData->enemyCount = passengers;
    record.enemyTruckData->triggerPos = Vec3(0, 0, -2);
    Load(item, record);
    // Fires the trigger by hand, so the truck sets off without the crowd having to walk up to it.
    Part(item, "Trigger").GetComponent<SystemTrigger>()->Trigger();
    EnemyTruckController* truck = item.GetComponentInChildren<EnemyTruckController>(true);
    EXPECT_TRUE(truck->gameObject().activeSelf());
    Frame(3);  // first frame, then boarding
    return *truck;
  }

  // Finds a child by its path in the item. A missing part fails the test but returns the root, so
  // the caller still gets a valid reference and the message names the path.
  static GameObject& Part(GameObject& root, const char* path) {
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : root;
  }
};

// ---- Truck -----------------------------------------------------------------------------------------

TEST_F(SetPieceTest, ATruckShotToPiecesTakesItsPassengersAndTheLevelCanStillBeWon) {
  MakeCrowd(6, false);
  EnemySpawner& spawner = MakeSpawner();
  EnemyTruckController& truck = StartTruck(5);
  ASSERT_EQ(truck.enemyList.size(), 5u);
  for (const Ref<GameObject>& p : truck.enemyList) {
    EXPECT_TRUE(Listed(spawner.enemyList, p.Get())) << "passengers count for the level";
    EXPECT_FALSE(Listed(spawner.spawnersEnemiesList, p.Get())) << "but do not drive the stream's speed";
    EXPECT_FALSE(p->GetComponent<Enemy>()->collider->enabled()) << "bullets pass them while aboard";
  }
  GameObject* bullet = Tagged(SC::Bullet);  // no bullet component: 1 damage a hit
  // 49 hits of 1 damage leave 1 of the 50 life. The single hit after the loop is the one that must
  // break the truck.
  for (int hit = 0; hit < 49; ++hit) truck.HandleTrigger(*bullet);
  EXPECT_FALSE(truck.isDie) << "50 life at difficulty 1";
  truck.HandleTrigger(*bullet);
  ASSERT_TRUE(truck.isDie);
  // 51 of 255 is 0.2 on each channel, a dark grey that shows the wreck.
  EXPECT_EQ(truck.truckRenderer->color(), Color::FromBytes(51, 51, 51));
  for (const Ref<GameObject>& p : truck.enemyList) {
    const Enemy* e = p->GetComponent<Enemy>();
    EXPECT_TRUE(e->isDie);
    EXPECT_FALSE(e->isMoving) << "they never run";
  }
  EXPECT_EQ(spawner.LivingEnemyCount(), 0) << "they left the spawner's lists";
  EXPECT_EQ(EnemyLinks::Get().deathEnemyCounter, 0) << "truck deaths are not the dead-enemy counter's";
  const EnemyTally& tally = EnemyTally::Get();
  EXPECT_EQ(tally.released(), 5);
  EXPECT_EQ(tally.deaths(EnemyDeathCause::Shot), 5) << "the bullets that broke the truck killed them";
  EXPECT_EQ(tally.Killed(), 5);
  const SetPieceStats& stats = SetPieceStats::Get();
  EXPECT_EQ(stats.trucksDestroyed, 1);
  EXPECT_EQ(stats.passengersLost, 5);
  EXPECT_EQ(stats.trucksUnloaded, 0);

  Seconds(4.f);
  EXPECT_TRUE(truck.enemyList.front().Get()) << "the wreck and its dead stay a while";
  // Takes Refs while truck and passenger still exist. A Ref reads as empty once its object is
  // destroyed, whereas the plain truck reference must not be used after the next wait.
  const Ref<GameObject> passenger = truck.enemyList.front();
  const Ref<EnemyTruckController> wreck(&truck);
  // 4 s and 1.5 s make 5.5 s since the blast, just past the 5 s after which the item is removed.
  Seconds(1.5f);
  EXPECT_FALSE(wreck.Get()) << "the truck's item goes 5 s after the blast";
  EXPECT_FALSE(passenger.Get()) << "passengers still aboard go with it";

  ReachFinish();
  // No frame runs between the trigger call and this check, so the win has to be in place by the
  // time the crowd's handler returns.
  EXPECT_TRUE(level->isSuccess) << "nothing the truck brought keeps the level from being won";
}

TEST_F(SetPieceTest, TruckLifeFollowsTheDifficultyAndGrenadesHitHarder) {
  struct Case {
    float difficulty, damage;
    int hitsToBreak;
  };
  // Life is 50 times the difficulty, and the hits are that life divided by the damage, rounded up.
  // With damage 4, 12 hits take 48 and leave 2, so the 13th breaks the truck; at difficulty 2
  // there are 100 points to shoot away.
  for (const Case& c : {Case{1.f, 1.f, 50}, Case{1.f, 4.f, 13}, Case{2.f, 1.f, 100}}) {
    // Each case needs a truck of its own, since the one before ends up broken.
    EnemyTruckController& truck = StartTruck(1);
    // Set after the truck has started and boarded, so the difficulty has to count when hits are
    // taken and not only when the truck is set up.
    truck.gameDifficulty = c.difficulty;
    for (int hit = 1; hit < c.hitsToBreak; ++hit) truck.TakeHit(c.damage);
    EXPECT_FALSE(truck.isDie) << c.hitsToBreak - 1 << " hits of " << c.damage;
    truck.TakeHit(c.damage);
    EXPECT_TRUE(truck.isDie) << c.hitsToBreak << " hits of " << c.damage;
  }
}

TEST_F(SetPieceTest, AStoppedTruckUnloadsPassengersThatRunAtTheArmyAndIgnoresBullets) {
  MakeCrowd(6, false);
  EnemySpawner& spawner = MakeSpawner();
  EnemyTruckController& truck = StartTruck(4);
  const Vec3 start = Vec3(1.5f, 0.f, 85.f);  // 55 units ahead of the item, 1.5 right of the middle
  // The drive is over by now but the swerve is not, which is why the distance is checked here and
  // the final heading 0.7 s later.
  Seconds(3.1f);
  EXPECT_NEAR(glm::distance(truck.transform().position(), start), EnemyTruckController::kDriveDistance, 0.2f);
  EXPECT_FALSE(truck.isSuicide()) << "still swerving";
  Seconds(0.7f);
  ASSERT_TRUE(truck.isSuicide());
  EXPECT_NEAR(truck.transform().eulerAngles().y, 120.f, 1.f) << "swerved 60 degrees off its heading of 180";
  GameObject* bullet = Tagged(SC::Bullet);
  // 100 hits are twice what would break a moving truck at this difficulty. The life check below
  // also rules out damage that was taken without breaking it.
  for (int hit = 0; hit < 100; ++hit) truck.HandleTrigger(*bullet);
  EXPECT_FALSE(truck.isDie) << "a stopped truck cannot be hurt";
  EXPECT_FLOAT_EQ(truck.life, 50.f);

  Seconds(0.75f);  // the 0.7 s jump
  // The position is read now because the truck drives off later. The landing distances are
  // measured from where it stood when the passengers jumped.
  const Vec3 truckAt = truck.transform().position();
  // A copy of the list, because the truck's own list is destroyed together with the truck. The
  // copy is what lets the last checks ask whether the passengers outlived it.
  const std::vector<Ref<GameObject>> passengers = truck.enemyList;
  for (const Ref<GameObject>& p : truck.enemyList) {
    ASSERT_TRUE(p.Get());
    const Enemy* e = p->GetComponent<Enemy>();
    EXPECT_FALSE(p->transform().parent()) << "off the truck";
    EXPECT_TRUE(e->enabled());
    EXPECT_TRUE(e->isMoving) << "running";
    EXPECT_FLOAT_EQ(e->speed, EnemyTruckController::kPassengerSpeed);
    EXPECT_TRUE(e->collider->enabled());
    EXPECT_GT(glm::distance(p->transform().position(), truckAt), 1.2f) << "landed off the bed, beside the truck";
    EXPECT_TRUE(Listed(spawner.enemyList, p.Get()));
  }
  EXPECT_EQ(SetPieceStats::Get().passengersUnloaded, 4);
  EXPECT_EQ(EnemyTally::Get().released(), 4) << "armed aboard and again on landing, released once";

  // Held as a Ref for the same reason as in the wreck test: after the wait the object is expected
  // to be gone.
  const Ref<EnemyTruckController> parked(&truck);
  Seconds(3.3f);
  EXPECT_FALSE(parked.Get()) << "it pulled away off the road and its item is gone";
  for (const Ref<GameObject>& p : passengers) EXPECT_TRUE(p.Get()) << "its passengers are not";
  EXPECT_EQ(SetPieceStats::Get().trucksUnloaded, 1);
}

TEST_F(SetPieceTest, TruckAndBridgeRecordsAreClampedWithOneLogLineEach) {
  // A null line means the count is in range and has to be accepted without any log output.
  struct Case {
    int id, count, expected;
    const char* line;
  };
  // A truck takes 1 to 8 passengers and a bridge 0 to 16 jumpers. So -5 becomes 1 for a truck,
  // while -1 becomes 0 for a bridge, which may stand empty.
  const Case cases[] = {
      {Ids::kEnemyTruck, 0, 1, "enemy truck record: enemyCount 0 is below 1; 1 used"},
      {Ids::kEnemyTruck, -5, 1, "enemy truck record: enemyCount -5 is below 1; 1 used"},
      {Ids::kEnemyTruck, 1000000, 8,
       "enemy truck record: enemyCount 1000000 is above the cap of 8 (the truck's seats)"},
      {Ids::kEnemyTruck, 6, 6, nullptr},
      {Ids::kEnemyBridge, 1000000, 16,
       "enemy bridge record: spawnCount 1000000 is above the cap of 16 (the bridge's spots)"},
      {Ids::kEnemyBridge, -1, 0, "enemy bridge record: spawnCount -1 is below 0; 0 used"},
      {Ids::kEnemyBridge, 12, 12, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared before the item is made, so the count at the end covers creating the item as well as
    // loading its record.
    logLines.clear();
    GameObject& item = MakeItem(c.id);
    LevelItemData record;
    record.levelItemID = c.id;
    if (c.id == Ids::kEnemyTruck) {
      record.enemyTruckData = EnemyTruckData{};
      record.enemyTruckData->enemyCount = c.count;
    } else {
      record.enemyBridgeData = EnemyBridgeData{c.count};
    }
    Load(item, record);
    const int count = c.id == Ids::kEnemyTruck ? item.GetComponentInChildren<EnemyTruckController>(true)->spawnCount
                                               : item.GetComponent<EnemyBridgeSystem>()->spawnCount;
    EXPECT_EQ(count, c.expected) << c.count;
    if (c.line) {
      EXPECT_EQ(Count(c.line), 1) << c.line;
    }
    // Together with the check above, this proves that the expected line came once and that nothing
    // else was logged.
    EXPECT_EQ(logLines.size(), c.line ? 1u : 0u) << c.count;
  }
}

// Loads two records into one item. The first must come back through SaveData; the second has an
// unusable trigger scale and must fall back to a usable one.
TEST_F(SetPieceTest, TruckRecordsRoundTripAndABadTriggerScaleStillStarts) {
  GameObject& item = MakeItem(Ids::kEnemyTruck);
  LevelItemData record;
  record.levelItemID = Ids::kEnemyTruck;
  record.enemyTruckData = EnemyTruckData{};
  record.enemyTruckData->enemyCount = 3;
  record.enemyTruckData->triggerPos = Vec3(1, 0, -30);
  record.enemyTruckData->triggerRot = AngleAxis(90.f, kUp);
  record.enemyTruckData->triggerScale = Vec3(2, 1, 1);
  record.enemyTruckData->truckPos = Vec3(100, 100, 100);  // the truck's own placement is not applied
  Load(item, record);
  LevelItemData saved;
  item.GetComponent<TruckSystem>()->SaveData(saved);
  ASSERT_TRUE(saved.enemyTruckData);
  EXPECT_EQ(saved.enemyTruckData->enemyCount, 3);
  EXPECT_LT(glm::distance(saved.enemyTruckData->triggerPos, Vec3(1, 0, -30)), 1e-4f);
  EXPECT_LT(glm::distance(saved.enemyTruckData->triggerScale, Vec3(2, 1, 1)), 1e-4f);
  // SaveData reports where the truck really stands in its item, not the 100, 100, 100 of the
  // record. The same offset puts the truck at z 85 in the unloading test, 30 for the item plus 55.
  EXPECT_LT(glm::distance(saved.enemyTruckData->truckPos, Vec3(1.5f, 0, 55)), 1e-4f);

  // One zero axis is enough to reject the whole scale. The result must be 1, 1, 1, neither the
  // record's other axes nor the 2, 1, 1 left by the first load.
  record.enemyTruckData->triggerScale = Vec3(0, 1, 1);
  logLines.clear();
  Load(item, record);
  EXPECT_EQ(Count("enemy truck record: triggerScale is not above zero"), 1);
  EXPECT_EQ(Part(item, "Trigger").transform().localScale(), Vec3(1.f));
}

// ---- Bridge ----------------------------------------------------------------------------------------

TEST_F(SetPieceTest, JumpersLeapAtTheArmyAndDieOnLandingWhetherOrNotTheyHitASoldier) {
  GameObject& item = MakeItem(Ids::kEnemyBridge);
  EnemyBridgeSystem& bridge = *item.GetComponent<EnemyBridgeSystem>();
  // No record is loaded here, so the ten are the item's own count. Placing them takes about 1 s,
  // which leaves a margin.
  Seconds(1.5f);  // ten jumpers, 0.1 s apart
  ASSERT_EQ(bridge.enemyList.size(), 10u);
  for (const Ref<BridgeEnemy>& j : bridge.enemyList) EXPECT_NEAR(j->transform().position().y, 4.2f, 1e-3f);

  // A row of soldiers where the leap comes down, and the first soldier of the crowd at the trigger.
  std::vector<CharacterController*> row;
  // Seven soldiers stand one unit apart, from x -3 to 3. As each can die only once, at least three
  // of the ten jumpers must come down without a kill.
  for (int i = -3; i <= 3; ++i) row.push_back(&MakeLooseSoldier(Vec3(static_cast<float>(i), 0, -8.2f)));
  // Stands 5.8 units behind the row, clear of the landing zone, so it can set off the leap and
  // still be alive at the end.
  CharacterController& front = MakeLooseSoldier(Vec3(0, 0, -14));
  GameObject* enemyObject = Tagged(SC::Enemy);
  // The enemy goes first, while the bridge is still waiting. Once a soldier has set off the leap,
  // this check could no longer tell a refused trigger from an accepted one.
  bridge.HandleTrigger(*enemyObject);
  EXPECT_FALSE(bridge.isSuicide()) << "only soldiers set the jumpers off";
  bridge.HandleTrigger(front.gameObject());
  ASSERT_TRUE(bridge.isSuicide());
  bridge.HandleTrigger(front.gameObject());  // a second soldier changes nothing
  EXPECT_EQ(SetPieceStats::Get().bridgeLeaps, 1);

  Seconds(0.3f);
  EXPECT_GT(bridge.enemyList.front()->transform().position().y, 4.2f) << "leaping up and out";
  Seconds(2.5f);
  int dead = 0;
  for (const Ref<BridgeEnemy>& j : bridge.enemyList) {
    // A jumper that has already been removed is skipped and not counted, so the total of 10 below
    // also needs all of them to be still lying there.
    if (!j) continue;
    EXPECT_TRUE(j->isDie);
    EXPECT_NEAR(j->transform().position().y, BridgeEnemy::kDeadHeight, 1e-3f);
    EXPECT_LT(j->transform().position().z, -4.f) << "they came down towards the army";
    dead += j->isDie;
  }
  EXPECT_EQ(dead, 10);
  const SetPieceStats& stats = SetPieceStats::Get();
  const int soldiersLeft =
      static_cast<int>(std::count_if(row.begin(), row.end(), [](CharacterController* s) { return !s->isDie; }));
  EXPECT_EQ(stats.jumpersLanded, 10);
  EXPECT_GT(stats.soldiersHitByJumpers, 0) << "some landed on a soldier";
  EXPECT_LT(stats.soldiersHitByJumpers, 10) << "and some on the bare road";
  // Ties the two counts together: each recorded hit costs exactly one soldier, and no soldier is
  // lost in another way.
  EXPECT_EQ(static_cast<int>(row.size()) - soldiersLeft, stats.soldiersHitByJumpers);
  EXPECT_FALSE(front.isDie);
  const EnemyTally& tally = EnemyTally::Get();
  EXPECT_EQ(tally.released(), 10);
  // A jumper that hits a soldier dies by Contact, one that meets the road by Other. With 4 hits
  // the split would be 4 and 6, always adding up to the ten released.
  EXPECT_EQ(tally.deaths(EnemyDeathCause::Contact), stats.soldiersHitByJumpers);
  EXPECT_EQ(tally.deaths(EnemyDeathCause::Other), 10 - stats.soldiersHitByJumpers);
  // All ten had landed before this wait, so 1.6 s is enough even for the last one to pass its 1.5
  // s.
  Seconds(1.6f);
  for (const Ref<BridgeEnemy>& j : bridge.enemyList) EXPECT_FALSE(j.Get()) << "removed 1.5 s after landing";
}

TEST_F(SetPieceTest, ACrowdArrivingWhileJumpersAreStillPlacedLeavesNoneStanding) {
  GameObject& item = MakeItem(Ids::kEnemyBridge);
  EnemyBridgeSystem& bridge = *item.GetComponent<EnemyBridgeSystem>();
  // At 0.1 s apart, 0.25 s is too short for all ten, so the soldier arrives in the middle of the
  // placing.
  Seconds(0.25f);  // a few of the ten are on the deck
  CharacterController& front = MakeLooseSoldier(Vec3(0, 0, -14));
  bridge.HandleTrigger(front.gameObject());
  Seconds(3.f);
  const SetPieceStats& stats = SetPieceStats::Get();
  EXPECT_GT(stats.jumpersPlaced, 0);
  EXPECT_LT(stats.jumpersPlaced, 10) << "no more are placed once the leap began";
  // A jumper placed after the leap had begun would stay on the deck and make these two counts
  // differ.
  EXPECT_EQ(stats.jumpersLanded, stats.jumpersPlaced) << "every one placed came down";
}

// ---- Vacuum ----------------------------------------------------------------------------------------

TEST_F(SetPieceTest, TheVacuumSucksInTheEnemiesNearItAndTheyLeaveTheSpawnersLists) {
  MakeCrowd(5, false);
  // Placed 80 units away, so the spawner itself is far from the vacuum at the origin.
  EnemySpawner& spawner = MakeSpawner(Vec3(0, 0, 80));
  GameObject& item = MakeItem(Ids::kVacuum);
  VacuumSystem& vacuum = *item.GetComponent<VacuumSystem>();
  // Distances from the vacuum are about 1.4 for near1, 2.7 for near2, 2 for small and 9 for far.
  // Since small stands closer than near2, only its scale can keep it from being caught.
  Enemy& near1 = MakeEnemy(EnemyType::Normal, Vec3(1, 0, 1));
  Enemy& near2 = MakeEnemy(EnemyType::Big, Vec3(-2.5f, 0, -1));
  Enemy& small = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 2));
  small.transform().SetLocalScale(Vec3(0.5f));  // still growing in: ignored
  Enemy& far = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 9));
  std::vector<Ref<GameObject>> all = {&near1.gameObject(), &near2.gameObject(), &small.gameObject(), &far.gameObject()};
  // The spawner must know all four, or their later absence from its lists would prove nothing.
  spawner.AddOldEnemies(all, false);
  Frame(2);
  EXPECT_EQ(vacuum.Suck(), 0) << "off until its button is pressed";
  EXPECT_FALSE(near1.isVacuumed);

  Part(item, "Button").GetComponent<PlatformButton>()->Press();
  ASSERT_TRUE(vacuum.isVacuumActive);
  EXPECT_TRUE(Part(item, "Suction").activeSelf());
  // The test does not call Suck here. The active vacuum has to catch them by itself as frames
  // pass.
  Frame(2);
  EXPECT_TRUE(near1.isVacuumed);
  EXPECT_TRUE(near2.isVacuumed);
  EXPECT_FALSE(small.isVacuumed);
  EXPECT_FALSE(far.isVacuumed);
  for (const Enemy* e : {&near1, &near2}) {
    EXPECT_TRUE(e->isDie);
    EXPECT_FALSE(Listed(spawner.enemyList, &e->gameObject()));
    EXPECT_FALSE(Listed(spawner.spawnersEnemiesList, &e->gameObject()));
  }
  // Four were added and two caught, which leaves small and far.
  EXPECT_EQ(spawner.LivingEnemyCount(), 2);
  EXPECT_EQ(SetPieceStats::Get().enemiesVacuumed, 2);
  // The caught pair is still close by, and the other two remain too small or too far, so another
  // pass finds nobody.
  EXPECT_EQ(vacuum.Suck(), 0) << "nobody is caught twice";

  Seconds(3.f);
  const Vec3 tank = Part(item, "Waypoint4").transform().position();
  for (const Enemy* e : {&near1, &near2}) {
    EXPECT_LT(glm::distance(e->transform().position(), tank), 0.5f) << "inside the tank";
    // Both end at the same scale of 0.7, although one is a Normal enemy and the other a Big one.
    EXPECT_NEAR(e->transform().localScale().x, 0.7f, 1e-3f);
    EXPECT_TRUE(e->gameObject().activeSelf()) << "not handed back to the pool";
  }
  EXPECT_EQ(EnemyLinks::Get().deathEnemyCounter, 0);
  EXPECT_EQ(EnemyTally::Get().deaths(EnemyDeathCause::LevelSystem), 2);
}

}  // namespace
}  // namespace hc::test
