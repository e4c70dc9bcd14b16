/*
 * Checks how a level ends, how losses per obstacle are gathered, and how enemies pass from one
 * spawner to the next. The ending tests look beyond the controller's own flags to the saved
 * counter, the path follower and the analytics, because one call to LevelSuccess or LevelFail has
 * to bring all of them into step. The spawner tests replace the level's spawners with recording
 * ones and count the calls they receive.
 */
#include <gtest/gtest.h>

#include "core/SessionTestSupport.h"
#include "level/PathFollower.h"
#include "level/placeholders/PlaceholderSpawner.h"

namespace hc {
namespace {

using test::FakeArmy;
using test::Session;

// A spawner that records what the level controller asks of it.
class RecordingSpawner : public Component, public IEnemySpawner {
 public:
  void StartSpawn() override { ++starts; }
  void ResetAnimations() override { ++resets; }
  const std::vector<Ref<GameObject>>& EnemyList() const override { return enemies; }
  // Appends and does not replace, so enemies handed over twice would show up as a larger list.
  void AddOldEnemies(const std::vector<Ref<GameObject>>& old, bool group) override {
    enemies.insert(enemies.end(), old.begin(), old.end());
    lastWasGroup = group;
  }
  std::vector<Ref<GameObject>> enemies;
  int starts = 0, resets = 0;
  // Starts as true so that the false expected later can only come from a real hand-over.
  bool lastWasGroup = true;
};

struct EndingCase {
  const char* name;
  std::vector<char> calls;  // 'S' LevelSuccess, 'F' LevelFail
  bool success, fail;
  int counterAfter;
};

TEST(LevelControllerEnding, OnlyTheFirstEndingOfASceneCounts) {
  // Each case starts at counter 5, which a win raises to 6 and a loss leaves alone. In the cases
  // with two calls the second must change nothing: "loss then win" stays at 5, and "two wins"
  // gives 6 and not 7.
  const EndingCase cases[] = {
      {"win", {'S'}, true, false, 6},
      {"loss", {'F'}, false, true, 5},
      {"win then loss", {'S', 'F'}, true, false, 6},
      {"loss then win", {'F', 'S'}, false, true, 5},
      {"two wins", {'S', 'S'}, true, false, 6},
      {"two losses", {'F', 'F'}, false, true, 5},
  };
  for (const EndingCase& c : cases) {
    Session s;
    s.Load(5);
    auto* army = s.Add<FakeArmy>("Army");
    army->count = 12;
    s.engine.Step(1 / 60.f);
    s.game().StartGame();
    // Switched on by hand, since a follower that never moved would pass the stop check below for
    // nothing.
    PathFollower::instance->isMove = true;
    for (char call : c.calls) (call == 'S') ? s.level().LevelSuccess() : s.level().LevelFail();
    EXPECT_EQ(s.level().isSuccess, c.success) << c.name;
    EXPECT_EQ(s.level().isFail, c.fail) << c.name;
    EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), c.counterAfter) << c.name;
    EXPECT_FALSE(PathFollower::instance->isMove) << c.name << ": the follower stops at either ending";
    // Two wins still send one event, and a loss sends none.
    EXPECT_EQ(s.sink->Count("finishing_man_number"), c.success ? 1 : 0) << c.name;
    EXPECT_EQ(army->fireStops, c.success ? 1 : 0) << c.name;
    if (c.success) {
      EXPECT_EQ(s.level().transitionCharCount, 12);
      const auto e = s.sink->Named("finishing_man_number")[0];
      EXPECT_EQ(e.params[0].first, "Count_");
      EXPECT_EQ(std::get<int>(e.params[0].second), 12);
      EXPECT_EQ(e.level, 6);
    }
  }
}

TEST(LevelControllerEnding, ALossResetsAndDeactivatesOnlyTheActiveSpawners) {
  Session s;
  s.Start(1);
  LevelController& lc = s.level();
  // The shipped level brings its own spawners; they are dropped so that only the three recorders
  // are in the list.
  lc.enemySpawners.clear();
  std::vector<RecordingSpawner*> spawners;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = s.engine.scene().CreateObject("Spawner" + std::to_string(i));
    spawners.push_back(go->AddComponent<RecordingSpawner>());
    // The middle spawner is off from the start. It must get no reset, yet all three have to be off
    // at the end.
    go->SetActive(i != 1);
    lc.enemySpawners.emplace_back(go);
  }
  lc.LevelFail();
  EXPECT_EQ(spawners[0]->resets, 1);
  EXPECT_EQ(spawners[1]->resets, 0);
  EXPECT_EQ(spawners[2]->resets, 1);
  for (auto* sp : spawners) EXPECT_FALSE(sp->gameObject().activeSelf());
}

TEST(LevelControllerStatistics, KillsPerObstacleAreSentOnceWhenTheLevelEnds) {
  Session s;
  s.Start(2);
  // The losses are only counted here. Obstacle 14 is hit first and three times, but the report is
  // sorted by id, so obstacle 3 with its single loss comes first.
  for (int i = 0; i < 3; ++i) s.level().SetDeadCharacters(14);
  s.level().SetDeadCharacters(3);
  EXPECT_EQ(s.sink->Count("obstacle_hit"), 0);
  s.level().LevelFail();
  const auto hits = s.sink->Named("obstacle_hit");
  // The checks below index both entries, so a wrong size has to stop the test here.
  ASSERT_EQ(hits.size(), 2u);
  // In obstacle id order.
  EXPECT_EQ(std::get<int>(hits[0].params[0].second), 3);
  EXPECT_EQ(std::get<int>(hits[0].params[1].second), 1);
  EXPECT_EQ(hits[1].params[0].first, "obstacle_ID");
  EXPECT_EQ(std::get<int>(hits[1].params[0].second), 14);
  EXPECT_EQ(hits[1].params[1].first, "lost_man");
  EXPECT_EQ(std::get<int>(hits[1].params[1].second), 3);
  EXPECT_EQ(hits[1].level, 3);
  s.level().LevelSuccess();
  EXPECT_EQ(s.sink->Count("obstacle_hit"), 2) << "a second ending sends nothing";
}

TEST(LevelControllerSpawners, EachBendHandsTheLivingEnemiesToTheNextSpawner) {
  Session s;
  s.Start(1);
  LevelController& lc = s.level();
  lc.enemySpawners.clear();
  // This is the index of the spawner in use; it must match the one left active in the loop below.
  lc.enemySpawnerCount = 0;
  std::vector<RecordingSpawner*> spawners;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = s.engine.scene().CreateObject("Spawner" + std::to_string(i));
    spawners.push_back(go->AddComponent<RecordingSpawner>());
    go->SetActive(i == 0);
    lc.enemySpawners.emplace_back(go);
  }
  GameObject* enemy = s.engine.scene().CreateObject("Enemy");
  spawners[0]->enemies = {enemy};

  // One call switches the current spawner off, the next one on, hands over the enemies and starts
  // it.
  lc.ChangeSpawner();
  EXPECT_FALSE(spawners[0]->gameObject().activeSelf());
  EXPECT_TRUE(spawners[1]->gameObject().activeSelf());
  ASSERT_EQ(spawners[1]->enemies.size(), 1u);
  EXPECT_EQ(spawners[1]->enemies[0].Get(), enemy);
  EXPECT_FALSE(spawners[1]->lastWasGroup);
  EXPECT_EQ(spawners[1]->starts, 1);

  lc.ChangeSpawner();
  EXPECT_TRUE(spawners[2]->gameObject().activeSelf());
  EXPECT_EQ(spawners[2]->starts, 1);
  // Past the last spawner: the last one goes and none starts.
  lc.ChangeSpawner();
  EXPECT_FALSE(spawners[2]->gameObject().activeSelf());
  // The index now equals the size of the list, so it no longer names a spawner; any further call
  // must check it before using it.
  EXPECT_EQ(lc.enemySpawnerCount, 3);
  lc.ChangeSpawner();  // and again, harmlessly
  EXPECT_EQ(spawners[2]->starts, 1);
  EXPECT_TRUE(enemy->activeSelf()) << "living enemies stay in the scene";
}

}  // namespace
}  // namespace hc
