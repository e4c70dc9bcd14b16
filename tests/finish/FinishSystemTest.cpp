/*
 * Checks how a finish area hands its standing places and enemy target to the level controller, and
 * how the level is then won. The handover happens when the area is enabled or when LoadData is
 * called, so a controller has to exist first. A crowd that touches the area's trigger stops and
 * sends its soldiers to the places in turn. From then on the active spawner is watched, and the
 * level is won once no enemy is left, unless it is already lost. Some tests ride a real crowd in
 * along a road, others raise the finish event by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "core/LevelController.h"
#include "core/SessionHooks.h"
#include "core/StringConstants.h"
#include "finish/FinishSystemController.h"
#include "finish/FinishTemplates.h"
#include "level/LevelItemTable.h"
#include "level/PathFollower.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PathCreator.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc {
namespace {

const std::string kFinishTemplate = "LevelItem.FinishArea";

// Stands in for a real spawner: it reports whatever list the test puts in and ignores every order,
// so enemies appear or vanish only when a test says so.
class FakeSpawner : public Component, public IEnemySpawner {
 public:
  void StartSpawn() override {}
  void ResetAnimations() override {}
  const std::vector<Ref<GameObject>>& EnemyList() const override { return enemies; }
  void AddOldEnemies(const std::vector<Ref<GameObject>>&, bool) override {}
  std::vector<Ref<GameObject>> enemies;
};

class FinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The quiet setting is static and would outlast the test, so TearDown switches it back.
    Log::SetQuiet(true);
    RegisterFinishTemplates();
  }
  void TearDown() override { Log::SetQuiet(false); }

  // Call this before Finish when the area should hand itself over on being enabled. The scene owns
  // the controller, so the reference is good only as long as the engine.
  LevelController& AddLevelController(bool newLevelSystem = true) {
    auto* lc = engine.scene().CreateObject("LevelController")->AddComponent<LevelController>();
    lc->isNewLevelSystem = newLevelSystem;
    return *lc;
  }
  GameObject* Finish(const Vec3& at = Vec3(0.f), float yaw = 0.f) {
    return engine.scene().Instantiate(kFinishTemplate, at, QuatFromEuler(Vec3(0.f, yaw, 0.f)));
  }
  // A destroyed place shows up as null instead of being dropped, so positions in the result match
  // those in finishTs.
  static std::vector<GameObject*> Places(const LevelController& lc) {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& p : lc.finishTs) out.push_back(p.Get());
    return out;
  }

  Engine engine;
};

TEST_F(FinishTest, TheTemplateIsTheLevelItemTablesFinishArea) {
  EXPECT_EQ(FindLevelItemKind(LevelItemIds::kFinishArea)->recipe, kFinishTemplate);
  LevelController& lc = AddLevelController();
  GameObject* finish = Finish(Vec3(60.f, 0.f, 65.f), 90.f);  // as level 1 places it: facing +X
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->name(), "FinishSystem");
  EXPECT_TRUE(finish->CompareTag(StringConstants::Finish));
  auto* trigger = finish->GetComponent<BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  // The trigger begins before the road's last anchor, so the crowd meets it before the road ends.
  EXPECT_LT(trigger->center().z - trigger->size().z * 0.5f, -1.f);

  const std::vector<GameObject*> places = Places(lc);
  ASSERT_EQ(places.size(), static_cast<size_t>(FinishArea::kPlaceColumns * FinishArea::kPlaceRows));
  for (GameObject* p : places) {
    ASSERT_NE(p, nullptr);
    // With a yaw of 90 degrees the area's depth runs along world X and its width along world Z.
    // That is why x is compared with the road's end and z with half the width.
    const Vec3 w = p->transform().position();
    EXPECT_GT(w.x, 60.f) << "every place lies on the finish plate, beyond the road's end";
    EXPECT_LT(std::abs(w.z - 65.f), FinishArea::kWidth * 0.5f);
  }
  for (size_t i = 1; i < places.size(); ++i)
    EXPECT_GT(glm::distance(places[i]->transform().position(), places[i - 1]->transform().position()), 1.f);

  GameObject* target = lc.enemyFinishT.Get();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->CompareTag(StringConstants::EnemyFinish));
  ASSERT_NE(target->GetComponent<BoxCollider>(), nullptr);
  EXPECT_TRUE(target->GetComponent<BoxCollider>()->isTrigger()) << "an enemy arriving there must touch it";
  // The target lies straight ahead in the area's own Z, which the turn maps to world X, so the
  // offset is added to 60 and not to 65.
  EXPECT_NEAR(glm::distance(target->transform().position(), Vec3(60.f + FinishArea::kEnemyFinishZ, 0.f, 65.f)), 0.f,
              1e-3f);
}

TEST_F(FinishTest, TheLevelControllerHoldsTheAreaEnabledLast) {
  LevelController& lc = AddLevelController();
  GameObject* first = Finish(Vec3(0.f, 0.f, 10.f));
  GameObject* second = Finish(Vec3(0.f, 0.f, 50.f));
  auto* a = first->GetComponent<FinishSystemController>();
  auto* b = second->GetComponent<FinishSystemController>();
  EXPECT_EQ(lc.finishTs, b->finishTs);
  EXPECT_EQ(lc.enemyFinishT.Get(), b->enemyFinishT.Get());
  EXPECT_EQ(FinishSystemController::Active(), b);

  // Switching the area off and on enables it again, which makes it the latest one although it was
  // created first.
  first->SetActive(false);
  first->SetActive(true);
  EXPECT_EQ(lc.finishTs, a->finishTs);
  EXPECT_EQ(lc.enemyFinishT.Get(), a->enemyFinishT.Get());
  EXPECT_EQ(FinishSystemController::Active(), a);
}

TEST_F(FinishTest, WithoutALevelControllerNothingIsHandedOver) {
  GameObject* finish = Finish(Vec3(0.f, 2.5f, 10.f));
  engine.Run(2);
  EXPECT_EQ(FinishSystemController::Active(), nullptr);
  EXPECT_FLOAT_EQ(finish->transform().position().y, 2.5f) << "no controller: the area keeps its height";
  // A controller that appears later gets nothing by itself. The area has to be told to load again,
  // as the next lines do.
  LevelController& lc = AddLevelController();
  EXPECT_TRUE(lc.finishTs.empty());
  finish->GetComponent<FinishSystemController>()->LoadData();
  EXPECT_EQ(lc.finishTs.size(), static_cast<size_t>(FinishArea::kPlaceColumns * FinishArea::kPlaceRows));
}

// Runs outside the fixture, which would keep an engine of its own alive, and therefore has to
// register the templates itself.
TEST(FinishHeight, AreasOfRecordLevelsSitOnTheGroundOlderOnesKeepTheirHeight) {
  RegisterFinishTemplates();
  for (bool newer : {true, false}) {
    Engine local;  // a fresh engine per case, one at a time
    auto* lc = local.scene().CreateObject("LevelController")->AddComponent<LevelController>();
    // Set before the area is created, so the area finds the right mode from its first moment.
    lc->isNewLevelSystem = newer;
    GameObject* finish = local.scene().Instantiate(kFinishTemplate, Vec3(4.f, 3.f, 20.f), Quat(1, 0, 0, 0));
    local.Step(1 / 60.f);
    const Vec3 p = finish->transform().position();
    // Only the height may change: 3 becomes 0 in the newer system and stays 3 in the older one,
    // while x and z are kept in both.
    EXPECT_FLOAT_EQ(p.y, newer ? 0.f : 3.f) << "newer level system: " << newer;
    EXPECT_FLOAT_EQ(p.x, 4.f);
    EXPECT_FLOAT_EQ(p.z, 20.f);
  }
}

// A crowd of seven rides a straight road into a finish area of three places.
class FinishRunTest : public FinishTest {
 protected:
  // ArmyLinks is shared between tests, so it is cleared both before and after each run and no
  // crowd leaks into the next one.
  void SetUp() override {
    FinishTest::SetUp();
    ArmyLinks::Reset();
    RegisterArmyTemplates();
  }
  void TearDown() override {
    ArmyLinks::Reset();
    FinishTest::TearDown();
  }
  // Order matters here: the preference is written before the crowd is built from it, and the level
  // controller exists before the finish area hands itself over. A failed ASSERT at the end only
  // leaves this function.
  void Build(int soldiers, int places) {
    engine.prefs().SetInt("upgrade0_level", soldiers);
    level = &AddLevelController();
    Scene& scene = engine.scene();
    auto* road = scene.CreateObject("Road")->AddComponent<PathCreator>();
    BezierPath path({Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(0, 0, kRoadEnd)});
    path.SetAutoControlLength(0.01f);
    road->SetBezierPath(std::move(path));
    GameObject* followerObject = scene.CreateObject("Follower");
    followerObject->SetTag(StringConstants::Follower);
    follower = followerObject->AddComponent<PathFollower>();
    follower->pathCreator = road;
    // At 10 units a second the 40 units of road take about 4 s, well within the 6 s the tests
    // allow.
    follower->speed = 10.f;
    crowd = &BuildCrowd(scene, followerObject->transform());
    finish = Finish(Vec3(0.f, 0.f, kRoadEnd));
    auto* controller = finish->GetComponent<FinishSystemController>();
    // Cuts the area's list down to the wanted number. The full list was already handed over when
    // the area was created, so LoadData must run again. Asking for more than the area has would
    // add empty entries.
    controller->finishTs.resize(static_cast<size_t>(places));
    controller->LoadData();
    engine.Run(2);
    ASSERT_EQ(crowd->characterCount, soldiers);
  }
  // Runs until the crowd touches the finish (at most `seconds`).
  bool RunToFinish(double seconds) {
    // Returns in the very frame of the touch, so the caller can read the crowd's position before
    // anything else moves.
    for (double t = 0; t < seconds; t += 1 / 60.0) {
      engine.Step(1 / 60.f);
      if (crowd->isFinishReached) return true;
    }
    return false;
  }

  static constexpr float kRoadEnd = 40.f;
  LevelController* level = nullptr;
  PathFollower* follower = nullptr;
  CharacterParent* crowd = nullptr;
  GameObject* finish = nullptr;
};

TEST_F(FinishRunTest, TheCrowdStopsAtTheFinishAndEverySoldierTakesItsPlace) {
  Build(7, 3);
  const std::vector<GameObject*> places = Places(*level);
  ASSERT_EQ(places.size(), 3u);
  crowd->StartMovement();
  ASSERT_TRUE(RunToFinish(6.0)) << "the crowd never met the finish";
  // Kept for the last check: the soldiers walk on to their places, but the crowd object must not
  // move with them.
  const float zAtFinish = crowd->transform().position().z;
  EXPECT_LT(zAtFinish, kRoadEnd) << "met before the road's end (the follower would loop there)";
  EXPECT_GT(zAtFinish, kRoadEnd + FinishArea::kTriggerStart - 2.f);
  EXPECT_FALSE(crowd->isMoving);
  EXPECT_FALSE(follower->isMove);
  EXPECT_FALSE(follower->gameObject().activeSelf());

  // Soldier i goes to place i mod 3.
  const size_t expected[] = {0, 1, 2, 0, 1, 2, 0};
  ASSERT_EQ(crowd->charList.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    ASSERT_TRUE(crowd->charList[i]->isFinishSystem);
    EXPECT_EQ(crowd->charList[i]->finishTarget.Get(), places[expected[i]]) << "soldier " << i;
  }
  // Time for all to walk over. With seven soldiers on three places, soldiers 0, 3 and 6 share
  // place 0, and each must still end within 0.01 of its centre.
  engine.RunSeconds(3.0);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_NEAR(glm::distance(crowd->charList[i]->transform().position(), places[expected[i]]->transform().position()),
                0.f, 1e-2f)
        << "soldier " << i;
  EXPECT_NEAR(crowd->transform().position().z, zAtFinish, 1e-4f) << "the crowd itself stays where it stopped";
}

TEST_F(FinishRunTest, AnEmptyFinishIsWonOnceTheCrowdHasStoodThere) {
  Build(4, 20);
  crowd->StartMovement();
  ASSERT_TRUE(RunToFinish(6.0));
  EXPECT_FALSE(level->isSuccess);
  // Stops 0.1 s short of the grace period. The next wait of 0.2 s ends 0.1 s after it, so the win
  // is pinned between the two.
  engine.RunSeconds(FinishSystemController::kEmptyFinishGrace - 0.1);
  EXPECT_FALSE(level->isSuccess) << "the crowd gets its moment at the finish first";
  engine.RunSeconds(0.2);
  EXPECT_TRUE(level->isSuccess);
  EXPECT_EQ(level->transitionCharCount, 4);
  EXPECT_FALSE(level->isFail);
}

TEST_F(FinishTest, AFinishWithLivingEnemiesWaitsForTheLastOne) {
  LevelController& lc = AddLevelController();
  Scene& scene = engine.scene();
  GameObject* spawnerObject = scene.CreateObject("Spawner");
  auto* spawner = spawnerObject->AddComponent<FakeSpawner>();
  GameObject* enemy = scene.CreateObject("Enemy");
  GameObject* pooled = scene.CreateObject("PooledEnemy");
  pooled->SetActive(false);  // back in the pool: not alive
  // One standing enemy, one inactive and one empty entry. Only the first counts as living, so the
  // level must wait for it alone.
  spawner->enemies = {enemy, pooled, nullptr};
  lc.enemySpawners = {spawnerObject};
  Finish(Vec3(0.f, 0.f, 30.f));
  engine.Step(1 / 60.f);

  EXPECT_FALSE(FinishSystemController::NoEnemyLeft());
  // Raises the event directly, so the watch starts without a crowd or a road.
  CharacterParent::OnFinishReached().Raise();
  engine.RunSeconds(3.0);
  EXPECT_FALSE(lc.isSuccess) << "an enemy still stands";
  // The spawner's list keeps its entry, whose Ref is now empty. The watch has to notice this by
  // looking again, within one poll interval.
  scene.Destroy(enemy);  // gone without telling its spawner
  engine.RunSeconds(FinishSystemController::kEmptyFinishPoll + 0.05);
  EXPECT_TRUE(lc.isSuccess);
}

TEST_F(FinishTest, TheWatchLooksAtTheActiveSpawnerAndNeverEndsAnEndedLevel) {
  LevelController& lc = AddLevelController();
  Scene& scene = engine.scene();
  GameObject* first = scene.CreateObject("Spawner0");
  GameObject* second = scene.CreateObject("Spawner1");
  // The first spawner has a living enemy and the second has none, so the answer shows which of
  // them was looked at.
  first->AddComponent<FakeSpawner>()->enemies = {scene.CreateObject("Enemy")};
  second->AddComponent<FakeSpawner>();
  lc.enemySpawners = {first, second};
  EXPECT_FALSE(FinishSystemController::NoEnemyLeft());
  lc.enemySpawnerCount = 1;
  EXPECT_TRUE(FinishSystemController::NoEnemyLeft());
  // With two spawners, 5 is treated as index 1, the empty one, so the answer stays true.
  lc.enemySpawnerCount = 5;  // past the last spawner: the last one still counts
  EXPECT_TRUE(FinishSystemController::NoEnemyLeft());
  // Back to the spawner with a living enemy, so the level cannot be won before the failure is set.
  lc.enemySpawnerCount = 0;

  Finish(Vec3(0.f, 0.f, 30.f));
  engine.Step(1 / 60.f);
  lc.isFail = true;  // the last soldier fell as the crowd arrived
  CharacterParent::OnFinishReached().Raise();
  // Now no enemy is left at the active spawner, so the earlier failure is the only thing that
  // holds back the win.
  lc.enemySpawnerCount = 1;
  engine.RunSeconds(2.0);
  EXPECT_FALSE(lc.isSuccess) << "a lost level is never won afterwards";
}

}  // namespace
}  // namespace hc
