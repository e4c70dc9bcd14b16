#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/StringConstants.h"
#include "enemies/EnemyFixture.h"
#include "enemies/EnemyGroupSpawner.h"
#include "level/LevelData.h"
#include "level/PathFollower.h"
#include "platform/render/Animator.h"

namespace hc::test {
namespace {

namespace SC = StringConstants;

class SpawnerTest : public EnemyTest {
 protected:
  // A crowd standing at the finish the way the army gets there: through its "Finish" contact.
  void ReachFinish() {
    GameObject* finish = engine.scene().CreateObject("Finish");
    finish->SetTag(SC::Finish);
    crowd->HandleTrigger(*finish);
    ASSERT_FALSE(crowd->isMoving);
    ASSERT_TRUE(crowd->isFinishReached);
  }
};

// What the level's enemy kinds are filled with ahead: for each kind, its share of the release cap
// plus the dead still shown while the stream goes on (0.8 s at the release pace, one a frame at most),
// half again and four more; the largest of the level's spawners counts, kinds never drawn get none.
TEST_F(SpawnerTest, EnemiesMadeAheadFollowTheCapAndTheKindShares) {
  struct Case {
    const char* what;
    int soldiers, maxCount;
    float rate, ninja;
    std::array<int, 6> fill;
  };
  const Case cases[] = {
      {"small army: the record's cap, one release in the dying time", 10, 17, 2.f, 0.f, {31, 0, 0, 0, 0, 0}},
      {"big army: the 120 cap, 48 dying", 2000, 17, 2.f, 0.f, {256, 0, 0, 0, 0, 0}},
      {"half the draws are ninjas", 2000, 17, 2.f, 75.f, {130, 0, 0, 0, 130, 0}},
      {"a record of no enemies, small army", 10, 0, 2.f, 0.f, {0, 0, 0, 0, 0, 0}},
      {"a record of no enemies, big army: still the least cap of 20", 2000, 0, 2.f, 0.f, {64, 0, 0, 0, 0, 0}},
  };
  MakeCrowd(1);
  for (const Case& c : cases) {
    EnemySpawner& s = MakeSpawner();
    s.maxEnemyCount = c.maxCount;
    s.enemySpawnRate = c.rate;
    s.bigEnemyPercent = s.bossPercent = s.bomberPercent = 0.f;
    s.ninjaPercent = c.ninja;
    EXPECT_EQ(EnemySpawner::EnemiesToFill({&s}, c.soldiers), c.fill) << c.what;
  }
  EnemySpawner& few = MakeSpawner();
  few.maxEnemyCount = 3;
  few.bigEnemyPercent = few.bossPercent = few.bomberPercent = few.ninjaPercent = 0.f;
  EnemySpawner& many = MakeSpawner();
  many.maxEnemyCount = 17;
  many.enemySpawnRate = 2.f;
  many.bigEnemyPercent = many.bossPercent = many.bomberPercent = many.ninjaPercent = 0.f;
  EXPECT_EQ(EnemySpawner::EnemiesToFill({&few, &many, nullptr}, 10)[0], 31) << "the largest spawner counts";
}

// With 10 soldiers the spawner keeps at most maxEnemyCount enemies and waits enemySpawnRate.
TEST_F(SpawnerTest, ReleasesUpToTheCapAtTheRecordsRate) {
  MakeCrowd(10);
  EnemySpawner& s = MakeSpawner(Vec3(0, 0, 60));
  s.maxEnemyCount = 3;
  s.enemySpawnRate = 0.5f;
  s.StartSpawn();
  EXPECT_EQ(s.LivingEnemyCount(), 1) << "the first release comes at once";
  Seconds(0.45f);
  EXPECT_EQ(s.LivingEnemyCount(), 1);
  Seconds(0.1f);
  EXPECT_EQ(s.LivingEnemyCount(), 2);
  Seconds(3.f);
  EXPECT_EQ(s.LivingEnemyCount(), 3) << "held at the cap";
  EXPECT_EQ(s.myEnemiesList.size(), 3u);
  EXPECT_EQ(s.spawnersEnemiesList.size(), 3u);
  for (const Ref<GameObject>& r : s.enemyList) {
    Enemy* e = r->GetComponent<Enemy>();
    EXPECT_TRUE(e->isMoving);
    EXPECT_EQ(e->maxLife, s.enemyLifeCount * e->enemyLevel);
  }
  // A death frees a place.
  s.enemyList.front()->GetComponent<Enemy>()->Die(false);
  EXPECT_EQ(s.LivingEnemyCount(), 2);
  Seconds(0.6f);
  EXPECT_EQ(s.LivingEnemyCount(), 3);
}

TEST_F(SpawnerTest, DriftsDownTheRoadAheadOfTheArmyAtFiveUnitsPerSecond) {
  MakeCrowd(1);
  EnemySpawner& s = MakeSpawner(Vec3(0, 0, 60));
  s.maxEnemyCount = 0;
  s.StartSpawn();
  Seconds(2.f);
  EXPECT_NEAR(s.transform().position().z, 70.f, 0.2f) << "it faces the army and drifts away from it";
  EXPECT_LT(s.transform().forward().z, -0.99f) << "its enemies still run at the army";
}

// A spawner glides only to the end of its stretch of road: 6 units short of a bend ahead on its
// line, or 2 past the finish's gathering point; with the road's ends known and none on its line, it
// stays where it stands.
TEST_F(SpawnerTest, GlidesNoFurtherThanTheEndOfItsStretch) {
  MakeCrowd(1);
  PathFollower* road = engine.scene().CreateObject("Road")->AddComponent<PathFollower>();
  road->turnPoints = {Vec3(0, 0, 70), Vec3(50, 0, 80), Vec3(0, 0, 10)};  // ahead on its line, off it, behind it
  EnemySpawner& s = MakeSpawner(Vec3(0, 0, 60));
  s.maxEnemyCount = 0;
  s.StartSpawn();
  EXPECT_NEAR(s.glideLeft, 4.f, 1e-3f);
  Seconds(3.f);
  EXPECT_NEAR(s.transform().position().z, 64.f, 1e-3f) << "stopped 6 short of the bend";

  GameObject* gathering = engine.scene().CreateObject("EnemyFinish");
  gathering->transform().SetPosition(Vec3(1, 0, 30));
  level->enemyFinishT = gathering;
  EXPECT_NEAR(MakeSpawner(Vec3(0, 0, 20)).MeasureGlide(), 12.f, 1e-3f) << "the finish comes before the bend";
  EXPECT_FLOAT_EQ(MakeSpawner(Vec3(30, 0, 20)).MeasureGlide(), 0.f) << "no stretch end on its line";
}

TEST_F(SpawnerTest, ZeroRateStillYieldsEveryFrame) {
  MakeCrowd(10);
  EnemySpawner& s = MakeSpawner(Vec3(0, 0, 60));
  s.maxEnemyCount = 50;
  s.enemySpawnRate = 0.f;
  s.StartSpawn();  // returns: the routine waits for the next frame
  EXPECT_EQ(s.LivingEnemyCount(), 1);
  Frame(5);
  EXPECT_EQ(s.LivingEnemyCount(), 6) << "one release per frame";
}

TEST_F(SpawnerTest, BadRecordsAreClampedWithOneLogLine) {
  EnemySpawner& s = MakeSpawner();
  LevelItemData record;
  EnemySpawnerData bad;
  bad.enemySpawnRate = -1.f;
  bad.maxEnemyCount = -5;
  bad.enemyLifeCount = 0;
  bad.bigEnemyPercent = 1e9f;
  record.enemySpawnerData = bad;
  const size_t before = logLines.size();
  s.LoadData(record);
  EXPECT_EQ(logLines.size(), before + 1);
  EXPECT_EQ(Count("enemy spawner record"), 1);
  EXPECT_FLOAT_EQ(s.enemySpawnRate, 0.f);
  EXPECT_EQ(s.maxEnemyCount, 0);
  EXPECT_EQ(s.enemyLifeCount, 1);
  EXPECT_FLOAT_EQ(s.bigEnemyPercent, 150.f);
  // A spawner that may keep no enemy releases none, and the game goes on.
  MakeCrowd(5);
  s.StartSpawn();
  Seconds(1.f);
  EXPECT_EQ(s.LivingEnemyCount(), 0);

  EnemyGroupSpawner* group =
      engine.scene().Instantiate("LevelItem.EnemyGroupSpawner")->GetComponent<EnemyGroupSpawner>();
  LevelItemData groupRecord;
  GroupEnemySpawnerData g;
  g.maxEnemyCount = -2;
  g.enemyLifeCount = -1;
  g.enemySpeed = 5.f;
  groupRecord.groupEnemySpawnerData = g;
  group->LoadData(groupRecord);
  EXPECT_EQ(Count("enemy group record"), 1);
  Frame(3);
  EXPECT_TRUE(group->enemyList.empty());
}

TEST_F(SpawnerTest, RecordsRoundTrip) {
  EnemySpawner& s = MakeSpawner();
  LevelItemData record;
  EnemySpawnerData d{1.5f, 8.f, 60.f, 25.f, 15.f, 5.f, 30, 4};
  record.enemySpawnerData = d;
  s.LoadData(record);
  LevelItemData out;
  s.SaveData(out);
  ASSERT_TRUE(out.enemySpawnerData.has_value());
  EXPECT_FLOAT_EQ(out.enemySpawnerData->enemySpawnRate, 1.5f);
  EXPECT_FLOAT_EQ(out.enemySpawnerData->ninjaPercent, 5.f);
  EXPECT_EQ(out.enemySpawnerData->maxEnemyCount, 30);
  EXPECT_EQ(out.enemySpawnerData->enemyLifeCount, 4);
  EXPECT_FALSE(out.groupEnemySpawnerData.has_value());

  // The first spawner loaded goes live and every one joins the level's list in order.
  GameObject* second = engine.scene().Instantiate("LevelItem.EnemySpawner");
  ASSERT_FALSE(second->activeSelf());
  level->enemySpawners.clear();
  GameObject* first = engine.scene().Instantiate("LevelItem.EnemySpawner");
  first->GetComponent<EnemySpawner>()->LoadData(record);
  second->GetComponent<EnemySpawner>()->LoadData(record);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  ASSERT_EQ(level->enemySpawners.size(), 2u);
  EXPECT_EQ(level->enemySpawners[0].Get(), first);
  EXPECT_EQ(EnemySpawner::instance.Get(), first->GetComponent<EnemySpawner>());
}

// A first listed enemy 8 units from an army of 12 sets the stream to 6 x difficulty; bombers and
// ninjas get their factors.
TEST_F(SpawnerTest, SpeedControlSlowsTheStreamNearTheArmy) {
  MakeCrowd(12);
  EnemySpawner& s = MakeSpawner();
  s.gameDifficulty = 1.5f;
  Enemy& nearOne = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 8));
  Enemy& ninja = MakeEnemy(EnemyType::Ninja, Vec3(0, 0, 30));
  s.AddOldEnemies({&nearOne.gameObject(), &ninja.gameObject()}, false);
  s.SpeedControlPass();
  EXPECT_FLOAT_EQ(s.enemySpeed, 9.f);
  EXPECT_FLOAT_EQ(nearOne.speed, 9.f);
  EXPECT_FLOAT_EQ(ninja.speed, 9.f * 1.3f);

  // Nobody near: full speed, 9 x difficulty.
  nearOne.transform().SetPosition(Vec3(0, 0, 50));
  s.SpeedControlPass();
  EXPECT_FLOAT_EQ(s.enemySpeed, 13.5f);

  // A group's pack does not drive the speed control, but is sped up with the rest.
  EnemySpawner& t = MakeSpawner();
  Enemy& packMember = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 5));
  t.gameDifficulty = 1.f;
  t.AddOldEnemies({&packMember.gameObject()}, true);
  EXPECT_TRUE(t.spawnersEnemiesList.empty());
  t.SpeedControlPass();
  EXPECT_FLOAT_EQ(packMember.speed, 0.f) << "no listed enemy, nothing applied";
}

TEST_F(SpawnerTest, SpeedControlSkipsEnemiesThatAreGone) {
  MakeCrowd(6);
  EnemySpawner& s = MakeSpawner();
  Enemy& gone = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 5));
  Enemy& stays = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 5));
  s.AddOldEnemies({&gone.gameObject(), &stays.gameObject()}, false);
  engine.scene().DestroyImmediate(&gone.gameObject());
  s.SpeedControlPass();
  EXPECT_EQ(Count("Nullreference"), 1);
  EXPECT_FLOAT_EQ(stays.speed, 6.f);
  s.SpeedControlPass();
  EXPECT_EQ(Count("Nullreference"), 1) << "reported once";
}

// The last enemy dying while the army still runs does not end the level; at the finish it does.
TEST_F(SpawnerTest, TheLastEnemyWinsOnlyAtTheFinish) {
  MakeCrowd(8);
  EnemySpawner& s = MakeSpawner();
  Enemy& a = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 30));
  Enemy& b = MakeEnemy(EnemyType::Normal, Vec3(3, 0, 30));
  Enemy& c = MakeEnemy(EnemyType::Normal, Vec3(6, 0, 30));
  s.AddOldEnemies({&a.gameObject(), &b.gameObject()}, false);
  a.Die(false);
  b.Die(false);
  EXPECT_EQ(s.LivingEnemyCount(), 0);
  EXPECT_FALSE(level->isSuccess) << "the army still runs";

  s.AddCollectableEnemy(&c.gameObject());
  ReachFinish();
  EXPECT_FALSE(level->isSuccess) << "one enemy still stands";
  EXPECT_FALSE(c.isPoolable) << "enemies dying at the finish stay where they fall";
  c.Die(false);
  EXPECT_TRUE(level->isSuccess);
  EXPECT_FALSE(level->isFail);
  Seconds(1.f);
  EXPECT_TRUE(c.gameObject().activeSelf()) << "not pooled at the finish";
}

TEST_F(SpawnerTest, AnArmyReachingAnEmptyFinishWinsAtOnce) {
  MakeCrowd(4);
  MakeSpawner();
  ReachFinish();
  EXPECT_TRUE(level->isSuccess);
}

// The fight at the finish: enemies walk to the gathering point, then go for soldiers; the soldiers
// they reach die with them, and the last enemy's death wins once.
TEST_F(SpawnerTest, TheFightAtTheFinishEndsWithTheLastEnemy) {
  MakeCrowd(3);
  EnemySpawner& s = MakeSpawner();
  GameObject* gathering = engine.scene().CreateObject("EnemyFinish");
  gathering->transform().SetPosition(Vec3(0, 0, 6));
  level->enemyFinishT = gathering;
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 15));
  s.AddCollectableEnemy(&e.gameObject());
  ReachFinish();
  GameObject* finishArea = engine.scene().CreateObject("FinishArea");
  finishArea->SetTag(SC::Finish);
  e.HandleTrigger(*finishArea);
  EXPECT_FALSE(e.isMoving);
  Seconds(1.5f);
  EXPECT_LT(glm::distance(e.transform().position(), gathering->transform().position()), 0.1f);
  GameObject* arrived = engine.scene().CreateObject("EnemyFinishTrigger");
  arrived->SetTag(SC::EnemyFinish);
  e.HandleTrigger(*arrived);
  EXPECT_TRUE(e.isFinishArrived);
  const int before = crowd->characterCount;
  Seconds(2.f);  // walks into the nearest soldier; the physics contact kills both
  EXPECT_TRUE(e.isDie);
  EXPECT_EQ(crowd->characterCount, before - 1);
  EXPECT_TRUE(level->isSuccess);
}

// Losing the last soldier fails the level (army side) and freezes the enemies; the level is not won.
TEST_F(SpawnerTest, LosingTheLastSoldierFailsOnceAndFreezesTheEnemies) {
  MakeCrowd(1);
  EnemySpawner& s = MakeSpawner();
  level->enemySpawners.emplace_back(&s.gameObject());
  Enemy& killer = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 30));
  Enemy& other = MakeEnemy(EnemyType::Normal, Vec3(5, 0, 30));
  s.AddOldEnemies({&killer.gameObject(), &other.gameObject()}, false);
  ASSERT_EQ(crowd->charList.size(), 1u);
  killer.HandleTrigger(crowd->charList[0]->gameObject());
  EXPECT_EQ(crowd->characterCount, 0);
  EXPECT_TRUE(level->isFail);
  EXPECT_FALSE(level->isSuccess);
  EXPECT_TRUE(other.isFinished);
  EXPECT_FALSE(s.gameObject().activeSelf());
  other.Die(false);
  EXPECT_FALSE(other.isDie);
}

TEST_F(SpawnerTest, BendsHandTheLivingEnemiesToTheNextSpawner) {
  MakeCrowd(5);
  // Enemies that see the crowd chase it into a fight; these ones only need to stay alive.
  crowd->transform().Find("FollowerTrigger")->gameObject().SetActive(false);
  crowd->transform().parent()->Find("EnemyKiller")->gameObject().SetActive(false);  // nor the one behind
  GameObject* first = engine.scene().Instantiate("LevelItem.EnemySpawner");
  GameObject* second = engine.scene().Instantiate("LevelItem.EnemySpawner");
  LevelItemData record;
  record.enemySpawnerData = EnemyRules::DefaultSpawnerData();
  record.enemySpawnerData->enemySpawnRate = 1.f;  // a release a second
  first->GetComponent<EnemySpawner>()->LoadData(record);
  second->GetComponent<EnemySpawner>()->LoadData(record);
  first->transform().SetPosition(Vec3(40, 0, 0));  // off to the side: its stream never meets the crowd
  EnemySpawner* a = first->GetComponent<EnemySpawner>();
  a->StartSpawn();
  Seconds(2.2f);
  const std::vector<Ref<GameObject>> living = a->enemyList;
  ASSERT_GE(living.size(), 2u);

  level->ChangeSpawner();
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  EnemySpawner* b = second->GetComponent<EnemySpawner>();
  EXPECT_EQ(EnemySpawner::instance.Get(), b);
  EXPECT_TRUE(b->isMove);
  for (const Ref<GameObject>& r : living) {
    EXPECT_NE(std::find(b->enemyList.begin(), b->enemyList.end(), r), b->enemyList.end());
    EXPECT_NE(std::find(b->spawnersEnemiesList.begin(), b->spawnersEnemiesList.end(), r), b->spawnersEnemiesList.end());
  }
  // An old enemy's death is counted by the new spawner.
  const size_t count = b->enemyList.size();
  living[0]->GetComponent<Enemy>()->Die(false);
  EXPECT_EQ(b->enemyList.size(), count - 1);

  level->ChangeSpawner();  // past the last one: nothing more starts
  EXPECT_FALSE(second->activeSelf());
}

TEST_F(SpawnerTest, KillRoutineRemovesOwnEnemiesOverTime) {
  MakeCrowd(5);
  EnemySpawner& s = MakeSpawner();
  for (int i = 0; i < 4; ++i) s.AddCollectableEnemy(&MakeEnemy(EnemyType::Normal, Vec3(3.f * i, 0, 30)).gameObject());
  s.StartEnemyKillSystem(3, 0.6f, "Enemy.KillEffect");
  EXPECT_EQ(s.LivingEnemyCount(), 4);
  Seconds(0.25f);
  EXPECT_EQ(s.LivingEnemyCount(), 3);
  Seconds(0.5f);
  EXPECT_EQ(s.LivingEnemyCount(), 1);
  Seconds(1.f);
  EXPECT_EQ(s.LivingEnemyCount(), 1);
  s.StartEnemyKillSystem(0, 1.f, "");  // nothing to do
  s.StartEnemyKillSystem(5, 0.f, "");  // no duration: one per frame, and an empty list is fine
  Seconds(0.5f);
  EXPECT_EQ(s.LivingEnemyCount(), 0);
}

// A group pack stands idle, counts for the level, and wakes when the army comes within 30 units.
TEST_F(SpawnerTest, GroupPacksWakeWithinThirtyUnits) {
  MakeCrowd(5);
  EnemySpawner& s = MakeSpawner();
  GameObject* go = engine.scene().Instantiate("LevelItem.EnemyGroupSpawner", Vec3(0, 0, 45), AngleAxis(180.f, kUp));
  auto* group = go->GetComponent<EnemyGroupSpawner>();
  group->maxEnemyCount = 5;
  Frame(3);
  ASSERT_EQ(group->enemyList.size(), 5u);
  EXPECT_EQ(s.LivingEnemyCount(), 5);
  EXPECT_TRUE(s.spawnersEnemiesList.empty());
  for (const Ref<GameObject>& r : group->enemyList) {
    Enemy* e = r->GetComponent<Enemy>();
    EXPECT_FALSE(e->isMoving);
    EXPECT_TRUE(e->enemyAC->GetBool(SC::isIdle));
    EXPECT_LT(glm::distance(r->transform().position(), go->transform().position()), 2.01f);
  }
  Seconds(2.f);
  EXPECT_FALSE(group->isTriggered);
  go->transform().SetPosition(Vec3(0, 0, 29));
  Seconds(1.1f);
  EXPECT_TRUE(group->isTriggered);
  for (const Ref<GameObject>& r : group->enemyList) EXPECT_TRUE(r->GetComponent<Enemy>()->isMoving);
}

TEST_F(SpawnerTest, AGroupWhoseEnemiesAllDiedStartsNothing) {
  MakeCrowd(5);
  MakeSpawner();
  GameObject* go = engine.scene().Instantiate("LevelItem.EnemyGroupSpawner", Vec3(0, 0, 45), Quat(1, 0, 0, 0));
  auto* group = go->GetComponent<EnemyGroupSpawner>();
  group->maxEnemyCount = 3;
  Frame(3);
  ASSERT_EQ(group->enemyList.size(), 3u);
  for (const Ref<GameObject>& r : group->enemyList) r->GetComponent<Enemy>()->Die(false);
  go->transform().SetPosition(Vec3(0, 0, 10));
  Seconds(1.1f);
  EXPECT_TRUE(group->isTriggered);
  EXPECT_TRUE(group->myEnemiesList.empty());
  for (const Ref<GameObject>& r : group->enemyList)
    if (GameObject* e = r.Get()) {
      EXPECT_FALSE(e->GetComponent<Enemy>()->isMoving);
    }
}

}  // namespace
}  // namespace hc::test
