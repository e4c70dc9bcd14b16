/*
 * Checks the pool keeper's contract for bullets, explosion effects, enemies and soldiers: what is
 * made on demand, what is made ahead, and in which order returned objects go out again. Bullet
 * bases leave the free list when handed out, whereas enemies stay listed by kind and are judged by
 * whether they are active. Authored values, preferences, device figures and remote flags are read
 * as the keeper wakes or on its first frame, so the tests set them before MakePool. Bad indexes
 * and missing templates must give a clamped result or null, with one log line however often they
 * recur.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "army/CrowdRules.h"
#include "combat/BulletExplosionBaseController.h"
#include "combat/CombatFixture.h"
#include "combat/PoolController.h"
#include "core/PrefConstants.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc::test {
namespace {

class PoolTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Enemy and soldier templates that record which family made them.
    for (int kind = 0; kind < 6; ++kind)
      for (const char* family : {"plain", "new", "rb", "rbnew"}) {
        const std::string name = std::string(family) + ".enemy" + std::to_string(kind);
        // The recipe adds nothing, because the tests that use these names compare the names or
        // count objects and need no enemy behaviour.
        Templates::Register(name, [](GameObject&) {});
      }
    for (int look = 0; look < 3; ++look)
      Templates::Register("test.soldier" + std::to_string(look), [](GameObject& root) { root.SetActive(false); });
  }

  static std::vector<std::string> Family(const char* family) {
    std::vector<std::string> names;
    for (int kind = 0; kind < 6; ++kind) names.push_back(std::string(family) + ".enemy" + std::to_string(kind));
    return names;
  }
  // Gives each of the four families its own names, so the name left in enemyPrefabs or
  // characterPrefabs after waking tells which family was chosen.
  static void AuthorFamilies(PoolController& p) {
    p.enemyPrefabs = Family("plain");
    p.newEnemyPrefabs = Family("new");
    p.rbOptimizedEnemyPrefabs = Family("rb");
    p.rbOptimizedNewEnemyPrefabs = Family("rbnew");
    p.characterPrefabs = {"test.soldier0", "test.soldier1", "test.soldier2"};
    p.newCharacterPrefabs = {"new.soldier"};
    p.rbOptimizedCharPrefabs = {"rb.soldier"};
    p.rbOptimizedNewCharPrefabs = {"rbnew.soldier"};
  }
};

TEST_F(PoolTest, FirstShotsMakeBasesAndLeaveTheFreeListEmpty) {
  MakePool();
  GameObject* first = pool->GetBullet(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->GetComponent<Bullet>()->bulletType, 0);
  // The new base goes straight to the caller and must not also be listed as free, or the next shot
  // would receive the same object.
  EXPECT_TRUE(pool->bulletPool.empty());
  EXPECT_EQ(first->transform().parent(), &pool->bulletContainer->transform());

  GameObject* second = pool->GetBullet(0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(pool->bulletBasesMade(), 2);
  EXPECT_TRUE(pool->bulletPool.empty());
}

TEST_F(PoolTest, ReturnedBasesAreHandedOutOldestFirst) {
  MakePool();
  GameObject* a = pool->GetBullet(2);
  GameObject* b = pool->GetBullet(2);

  // The return order is the reverse of the order of making, so the checks below can tell a
  // first-in, first-out list from one sorted by age or taken from the back.
  pool->AddBulletPool(*b);  // b first, then a
  pool->AddBulletPool(*a);
  ASSERT_EQ(pool->bulletPool.size(), 2u);
  EXPECT_EQ(pool->bulletPool[1].Get(), a);
  EXPECT_FALSE(a->activeSelf());

  // Any type can come from any base: one base serves every weapon.
  GameObject* next = pool->GetBullet(7);
  EXPECT_EQ(next, b);
  EXPECT_EQ(next->GetComponent<Bullet>()->bulletType, 7);
  // The base was last used for type 2 and is now asked for type 0. Both requests are met from the
  // free list, so the count of bases made stays at 2.
  EXPECT_EQ(pool->GetBullet(0), a);
  EXPECT_EQ(pool->bulletBasesMade(), 2);
}

TEST_F(PoolTest, ABulletReturnedTwiceListsItsBaseOnce) {
  MakePool();
  GameObject* a = pool->GetBullet(0);
  // The second return finds the base already listed. Were it added twice, the two requests below
  // would hand one object to two shots.
  pool->AddBulletPool(*a);
  pool->AddBulletPool(*a);
  EXPECT_EQ(pool->bulletPool.size(), 1u);
  GameObject* x = pool->GetBullet(0);
  GameObject* y = pool->GetBullet(0);
  EXPECT_NE(x, y);
}

TEST_F(PoolTest, SteadyFiringStopsMakingBases) {
  MakePool();
  for (int round = 0; round < 6; ++round) {
    // The types run in a cycle with 10 replaced by 0, so i = 9 fires type 9, i = 10 fires type 0
    // and i = 14 fires type 1. The shots stand 3 units apart.
    for (int i = 0; i < 20; ++i) Fire(i % 13 == 10 ? 0 : i % 13, Vec3(static_cast<float>(i) * 3.f, 1, 0));
    engine.RunSeconds(4.5);  // every bullet of the round has expired (the grenade lives 4 s at most)
    EXPECT_EQ(BulletsInFlight(), 0) << "round " << round;
  }
  // Six rounds of 20 make 120 shots from 20 bases: the first round makes them, and the later
  // rounds reuse what expired.
  EXPECT_EQ(pool->bulletBasesMade(), 20);
  EXPECT_EQ(pool->bulletPool.size(), 20u);
}

TEST_F(PoolTest, ZombieOfANewKindMakesItsListAndOneEnemy) {
  MakePool(AuthorFamilies);
  EXPECT_TRUE(pool->zombiePool.empty());
  GameObject* e = pool->GetZombie(3);
  ASSERT_NE(e, nullptr);
  // count is used here because operator[] on a map would create the missing list and hide a
  // failure.
  ASSERT_EQ(pool->zombiePool.count(3), 1u);
  EXPECT_EQ(pool->zombiePool[3].size(), 1u);
  EXPECT_EQ(e->transform().parent(), &pool->enemyContainer->transform());
}

TEST_F(PoolTest, ZombieHandOutReusesTheFirstInactiveEntryOnly) {
  MakePool();
  // The template is registered after the pool has woken, which works because the name is looked up
  // when an enemy is first made.
  Templates::Register("Enemy.Normal", [](GameObject&) {});
  GameObject* a = pool->GetZombie(0);
  GameObject* b = pool->GetZombie(0);  // a is still active (dying, say): a new one
  ASSERT_NE(a, b);
  EXPECT_EQ(pool->zombiePool[0].size(), 2u);

  b->SetActive(false);
  a->SetActive(false);
  pool->AddZombiePool(0, b);  // both are listed already: nothing is added
  pool->AddZombiePool(0, a);
  EXPECT_EQ(pool->zombiePool[0].size(), 2u);
  EXPECT_EQ(pool->GetZombie(0), a);  // list order, not return order
  EXPECT_FALSE(a->activeSelf());     // handed out unchanged; the caller activates it
  a->SetActive(true);
  // The first entry is active again, so the search passes over it and reaches the second.
  EXPECT_EQ(pool->GetZombie(0), b);

  // An enemy made elsewhere joins the list of its kind.
  GameObject* stray = engine.scene().CreateObject("stray");
  stray->SetActive(false);
  pool->AddZombiePool(4, stray);
  EXPECT_EQ(pool->GetZombie(4), stray);
}

TEST_F(PoolTest, DestroyedEnemiesAreSkipped) {
  MakePool();
  Templates::Register("Enemy.Normal", [](GameObject&) {});
  GameObject* a = pool->GetZombie(0);
  a->SetActive(false);
  // The list keeps a Ref to the destroyed enemy, which now reads as null. The hand-out has to step
  // over it and append a live one, so the last entry is checked.
  engine.scene().DestroyImmediate(a);
  GameObject* b = pool->GetZombie(0);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(pool->zombiePool[0].back().Get(), nullptr);
}

TEST_F(PoolTest, ReusedSoldierKeepsTheLookItWasMadeWith) {
  MakePool([](PoolController& p) {
    // The optimised figures are on by default: both families make the same looks here.
    p.characterPrefabs = p.newCharacterPrefabs = {"test.soldier0", "test.soldier1", "test.soldier2"};
  });
  GameObject* first = pool->GetCharacter(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), nullptr);  // not parented, not listed
  EXPECT_TRUE(pool->characterPool.empty());

  pool->AddCharacterPool(*first, false);
  // The soldier was made with look 0 and is handed out for a request of look 2: the free list is
  // not searched by look. Unlike enemies, soldiers leave the list when they are handed out.
  EXPECT_EQ(pool->GetCharacter(2), first);
  EXPECT_TRUE(pool->characterPool.empty());

  // Bosses go to their own list, which hands nothing out.
  pool->AddCharacterPool(*first, true);
  // The boss list is separate from characterPool, so the request below finds no free soldier and
  // makes a new one.
  EXPECT_EQ(pool->bossCharacterPool.size(), 1u);
  GameObject* fresh = pool->GetCharacter(1);
  EXPECT_NE(fresh, first);
}

TEST_F(PoolTest, ArmyRequestsReachThePool) {
  MakePool([](PoolController& p) { p.characterPrefabs = p.newCharacterPrefabs = {"test.soldier0"}; });
  // The pool fills in these callbacks as it wakes, so army code can ask for soldiers and bullets
  // without knowing the pool. They are usable here before any frame has run.
  ArmyLinks& links = ArmyLinks::Get();
  GameObject* soldier = links.getCharacter(0);
  ASSERT_NE(soldier, nullptr);
  links.returnCharacter(*soldier, false);
  EXPECT_EQ(pool->characterPool.size(), 1u);
  links.clearCharacterPool();
  EXPECT_TRUE(pool->characterPool.empty());
  GameObject* bullet = links.getBullet(9);
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->activeSelf());
  EXPECT_EQ(bullet->GetComponent<Bullet>()->bulletType, 9);
}

// One combination of remote flags, with the enemy family and the first soldier template it must
// lead to.
struct FamilyCase {
  const char* remote;
  const char* enemyFamily;
  const char* soldier;
};

TEST_F(PoolTest, TemplateFamiliesFollowTheRemoteFlags) {
  const FamilyCase cases[] = {
      {R"({"optimized_stickman_active": false, "rigidbody_optimization_active": false})", "plain", "test.soldier0"},
      {R"({"optimized_stickman_active": false, "rigidbody_optimization_active": true})", "rb", "rb.soldier"},
      {R"({"optimized_stickman_active": true, "rigidbody_optimization_active": false})", "new", "new.soldier"},
      {R"({"optimized_stickman_active": true, "rigidbody_optimization_active": true})", "rbnew", "rbnew.soldier"},
  };
  for (const FamilyCase& c : cases) {
    // The settings are loaded before the pool is made, because the family is chosen while it
    // wakes; no frame runs before the checks.
    engine.remoteSettings().LoadText(c.remote, "test");
    MakePool(AuthorFamilies);
    // The chosen family overwrites the plain field, so the rest of the pool reads enemyPrefabs
    // whichever family is in use.
    EXPECT_EQ(pool->enemyPrefabs, Family(c.enemyFamily)) << c.remote;
    ASSERT_FALSE(pool->characterPrefabs.empty());
    EXPECT_EQ(pool->characterPrefabs[0], c.soldier) << c.remote;
  }
}

TEST_F(PoolTest, AnEmptyChosenFamilyKeepsThePlainOneWithOneLogLine) {
  engine.remoteSettings().LoadText(R"({"optimized_stickman_active": true})", "test");
  MakePool([](PoolController& p) {
    AuthorFamilies(p);
    // Only the enemy list is emptied. Enemies and soldiers fall back separately, so soldiers still
    // take the new family.
    p.newEnemyPrefabs.clear();
  });
  EXPECT_EQ(pool->enemyPrefabs, Family("plain"));
  EXPECT_EQ(pool->characterPrefabs[0], "new.soldier");
  EXPECT_EQ(Count("enemy template family is empty"), 1);
}

// One device and its remote text, with the bullet base template the pool must settle on.
struct DeviceCase {
  int memoryMB;
  int processorMHz;
  const char* remote;
  const char* expected;
};

TEST_F(PoolTest, SpriteBulletsOnSmallDevicesOrByRemoteFlag) {
  // Sprite bullets are chosen below 5120 MB, below 2200 MHz, or when the flag is on. The rows sit
  // on both limits: 5119 MB gives sprites, 5120 MB with 2200 MHz does not, and 2199 MHz does. A
  // flag set to false does not override a small device.
  const DeviceCase cases[] = {
      {8192, 3000, R"({"bullet_optimization_on": false})", "BulletBase"},
      {8192, 3000, R"({"bullet_optimization_on": true})", "SpriteBulletBase"},
      {4096, 3000, R"({"bullet_optimization_on": false})", "SpriteBulletBase"},
      {5119, 3000, R"({})", "SpriteBulletBase"},
      {5120, 2200, R"({})", "BulletBase"},
      {8192, 2199, R"({"bullet_optimization_on": false})", "SpriteBulletBase"},
  };
  for (const DeviceCase& c : cases) {
    engine.device().systemMemoryMB = c.memoryMB;
    engine.device().processorFrequencyMHz = c.processorMHz;
    engine.remoteSettings().LoadText(c.remote, "test");
    MakePool();
    EXPECT_EQ(pool->bulletBasePrefab, c.expected) << c.memoryMB << " MB, " << c.processorMHz << " MHz, " << c.remote;
  }
}

TEST_F(PoolTest, SpriteBasesServeEveryType) {
  // 4096 MB is below the memory limit, so the pool picks the sprite base.
  engine.device().systemMemoryMB = 4096;
  MakePool();
  for (int type = 0; type < 13; ++type) {
    GameObject* b = pool->GetBullet(type);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<Bullet>()->bulletType, type);
  }
}

TEST_F(PoolTest, PoolFilledIsRaisedOnceOnTheFirstFrame) {
  int raised = 0;
  // The event is static and outlives the test, while the handler refers to a local variable. The
  // token must be used to unsubscribe before that local goes out of scope.
  auto token = PoolController::OnPoolFilled.Subscribe([&] { ++raised; });
  MakePool();
  // Waking alone does not raise the event, so listeners may still subscribe between making the
  // pool and its first frame.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(PoolController::instance.Get(), pool);
  Frames(3);
  EXPECT_EQ(raised, 1);
  PoolController::OnPoolFilled.Unsubscribe(token);
}

TEST_F(PoolTest, SoldiersForTheRunAreMadeBeforeThePoolReportsFilled) {
  struct Case {
    int startCount, free;
  };
  // A start of 200 leaves 600 free soldiers, a start of 1 still leaves 300, and a start of 4000 is
  // held at the crowd limit.
  for (const Case c : {Case{200, 600}, Case{1, 300}, Case{4000, CrowdRules::kMaxCrowd}}) {
    engine.prefs().SetInt(PrefConstants::UpgradeLevel(0), c.startCount);
    engine.prefs().SetInt(PrefConstants::SelectedCharacterItem, 1);
    size_t freeWhenFilled = 0;
    // The size is read inside the handler, since a count taken after the frame could not show that
    // the soldiers were made before the event.
    auto token = PoolController::OnPoolFilled.Subscribe(
        [&] { freeWhenFilled = PoolController::instance->characterPool.size(); });
    MakePool([](PoolController& p) {
      p.characterPrefabs = p.newCharacterPrefabs = {"test.soldier0", "test.soldier1"};
    });
    Frames(1);
    PoolController::OnPoolFilled.Unsubscribe(token);
    EXPECT_EQ(freeWhenFilled, static_cast<size_t>(c.free)) << c.startCount;
    ASSERT_EQ(pool->characterPool.size(), static_cast<size_t>(c.free));
    GameObject* first = pool->characterPool.front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->name(), "test.soldier1") << "the selected look";
    EXPECT_EQ(pool->GetCharacter(1), first) << "handed out oldest first";
    // The keeper is destroyed so that the next case, with other preferences, starts from its own
    // pool.
    engine.scene().DestroyImmediate(&pool->gameObject());
  }
}

// Bullet and explosion bases for the starting crowd are made before the pool reports filled, wait
// free, and serve that many shots at once without another base being made.
TEST_F(PoolTest, BulletsForTheStartingCrowdAreMadeAhead) {
  struct Case {
    int startCount;
    float perSoldier, effectsPerSoldier;
    int bases, effects;
  };
  // The expected number is the starting crowd times the share per soldier, rounded up: 40 x 5 =
  // 200 bullets and 40 x 0.25 = 10 effects, while 1 x 0.25 gives 1 effect. A share of 0 makes
  // none. The last row starts with twice the crowd limit but is counted from the limit.
  for (const Case c :
       {Case{40, 5.f, 0.25f, 200, 10}, Case{1, 5.f, 0.25f, 5, 1}, Case{30, 0.f, 0.f, 0, 0},
        Case{2 * CrowdRules::kMaxCrowd, 0.01f, 0.001f, static_cast<int>(std::ceil(CrowdRules::kMaxCrowd * 0.01f)),
             static_cast<int>(std::ceil(CrowdRules::kMaxCrowd * 0.001f))}}) {
    engine.prefs().SetInt(PrefConstants::UpgradeLevel(0), c.startCount);
    size_t basesWhenFilled = 0;
    auto token =
        PoolController::OnPoolFilled.Subscribe([&] { basesWhenFilled = PoolController::instance->bulletPool.size(); });
    MakePool([&c](PoolController& p) {
      // No soldiers are made ahead here, so the case measures bullets and effects alone.
      p.prefillCharacters = 0;
      p.prefillBulletsPerSoldier = c.perSoldier;
      p.prefillExplosionsPerSoldier = c.effectsPerSoldier;
    });
    Frames(1);
    PoolController::OnPoolFilled.Unsubscribe(token);
    EXPECT_EQ(basesWhenFilled, static_cast<size_t>(c.bases)) << c.startCount;
    EXPECT_EQ(pool->bulletBasesMade(), c.bases) << c.startCount;
    EXPECT_EQ(pool->bulletExplosionPool.size(), static_cast<size_t>(c.effects)) << c.startCount;
    EXPECT_EQ(pool->explosionBasesMade(), c.effects) << c.startCount;
    if (c.bases > 0 && c.bases < 1000) {
      // Nothing is returned between these requests, so each one has to take a different base, and
      // the free list ends empty exactly at the last.
      for (int i = 0; i < c.bases; ++i) ASSERT_NE(pool->GetBullet(i % 13 == 10 ? 0 : i % 13), nullptr);
      EXPECT_EQ(pool->bulletBasesMade(), c.bases) << "every shot took a base made ahead";
      EXPECT_TRUE(pool->bulletPool.empty());
      ASSERT_NE(pool->GetBullet(0), nullptr);
      EXPECT_EQ(pool->bulletBasesMade(), c.bases + 1) << "past them, bases are made on demand";
    }
    engine.scene().DestroyImmediate(&pool->gameObject());
  }
}

// Enemies made ahead wait inactive in their kind list, which has room for what may join it later.
TEST_F(PoolTest, EnemiesMadeAheadWaitInactiveInTheirKindList) {
  MakePool(AuthorFamilies);
  // Asks for 7 enemies of kind 2 with room for 20. Reserving the room up front lets later enemies
  // join without the list being moved in memory.
  GameObject* sample = pool->FillEnemies(2, 7, 20, Vec3(1, 0, 2));
  ASSERT_NE(sample, nullptr);
  ASSERT_EQ(pool->zombiePool[2].size(), 7u);
  EXPECT_GE(pool->zombiePool[2].capacity(), 20u);
  for (const Ref<GameObject>& r : pool->zombiePool[2]) {
    ASSERT_NE(r.Get(), nullptr);
    EXPECT_FALSE(r->activeSelf());
  }
  EXPECT_EQ(pool->GetZombie(2), pool->zombiePool[2].front().Get()) << "hand-outs take them first";
  // The list already holds 7 and 3 are asked for, so nothing is made and the earlier sample comes
  // back.
  EXPECT_EQ(pool->FillEnemies(2, 3, 3, Vec3(0.f)), sample) << "a list that holds enough makes none";
  EXPECT_EQ(pool->zombiePool[2].size(), 7u);
  // This differs from GetZombie, which clamps a kind outside the table: a fill returns null and
  // makes nothing.
  EXPECT_EQ(pool->FillEnemies(9, 3, 3, Vec3(0.f)), nullptr) << "a kind outside the table";
}

TEST_F(PoolTest, BulletTypesOutsideTheTableAreClampedWithOneLogLine) {
  MakePool();
  GameObject* low = pool->GetBullet(-4);
  GameObject* high = pool->GetBullet(40);
  // Explosions share the bullet types' table and its log line. Three bad numbers (-4, 40 and 13)
  // therefore give one line in total, with the results clamped to 0, 12 and 12.
  GameObject* effect = pool->GetBulletExplosion(13);
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(low->GetComponent<Bullet>()->bulletType, 0);
  EXPECT_EQ(high->GetComponent<Bullet>()->bulletType, 12);
  EXPECT_EQ(effect->GetComponent<BulletExplosionBaseController>()->shapedType(), 12);
  EXPECT_EQ(Count("outside 0-12"), 1);
}

TEST_F(PoolTest, EnemyKindsOutsideTheTableAreClampedWithOneLogLine) {
  MakePool();
  Templates::Register("Enemy.Normal", [](GameObject&) {});
  Templates::Register("Enemy.Replacement", [](GameObject&) {});
  // The kinds run from 0 to 5, so -1 lands in list 0 and 17 in list 5. Two bad kinds still give
  // one log line.
  EXPECT_NE(pool->GetZombie(-1), nullptr);
  EXPECT_NE(pool->GetZombie(17), nullptr);
  EXPECT_EQ(pool->zombiePool[0].size(), 1u);
  EXPECT_EQ(pool->zombiePool[5].size(), 1u);
  EXPECT_EQ(Count("enemy kind"), 1);
}

TEST_F(PoolTest, MissingTemplatesGiveNothingAndDoNotGrowThePool) {
  Templates::Register("test.emptyBase", [](GameObject&) {});  // no bullet in it
  MakePool([](PoolController& p) {
    p.oldBulletBasePrefab = "test.emptyBase";
    // The new family is in use by default and an empty one falls back to the plain list, so both
    // must be emptied to leave no template at all.
    p.enemyPrefabs.clear();
    p.newEnemyPrefabs.clear();
    p.characterPrefabs.clear();
    p.newCharacterPrefabs.clear();
  });
  pool->GetBullet(3);  // makes the bullet container
  // The count is taken after the first failed request, so the container made by that request is
  // not mistaken for growth.
  const size_t objects = engine.scene().objectCount();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(pool->GetBullet(3), nullptr);
    EXPECT_EQ(pool->GetZombie(0), nullptr);
    EXPECT_EQ(pool->GetCharacter(0), nullptr);
  }
  // One frame passes before counting, so objects whose destruction was put off to the end of a
  // frame are gone.
  Frames(1);
  EXPECT_EQ(engine.scene().objectCount(), objects);
  EXPECT_EQ(pool->bulletBasesMade(), 0);
  EXPECT_EQ(Count("gives no bullet"), 1);
  EXPECT_EQ(Count("no enemy templates"), 1);
  EXPECT_EQ(Count("no soldier templates"), 1);
}

TEST_F(PoolTest, ADestroyedPooledBaseIsReplaced) {
  MakePool();
  GameObject* a = pool->GetBullet(0);
  pool->AddBulletPool(*a);
  engine.scene().DestroyImmediate(a);
  GameObject* b = pool->GetBullet(0);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeSelf());
  // The destroyed base stays in the count, which records bases made and not bases alive: the lost
  // one plus its replacement give 2.
  EXPECT_EQ(pool->bulletBasesMade(), 2);
}

}  // namespace
}  // namespace hc::test
