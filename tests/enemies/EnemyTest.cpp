/*
 * Puts single enemies through damage, trigger contacts and elapsed time, and checks how each one
 * lives, fights and ends. The EnemyTest fixture builds the scene and arms each enemy standing
 * still, so a test that needs movement arms it again. Most contacts are delivered by calling
 * HandleTrigger with an object carrying the right tag; the bomber's blast instead comes from a
 * real physics step. Many endings run over several frames, so tests step the engine and check
 * before and after a delay. Counters held by EnemyLinks, EnemyTally and the spawner show that an
 * ending is counted once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/PoolController.h"
#include "core/StringConstants.h"
#include "enemies/EnemyFixture.h"
#include "enemies/EnemyTally.h"
#include "obstacles/PoolSystem.h"
#include "platform/Collider.h"
#include "platform/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace hc::test {
namespace {

namespace SC = StringConstants;

// The tag is all such an object carries: no collider is added here, so it affects an enemy only
// when a test passes it to HandleTrigger.
GameObject* Tagged(Scene& scene, const char* tag, const Vec3& at = Vec3(0.f)) {
  GameObject* go = scene.CreateObject(std::string("Tagged_") + tag);
  go->SetTag(tag);
  go->transform().SetPosition(at);
  return go;
}

// The life ceiling of a level-3 enemy spawned with life 2, against armies of 25 and 5.
TEST_F(EnemyTest, LifeCeilingFollowsTheArmySize) {
  struct Case {
    int soldiers;
    float life;
    int maxLife;
  };
  // Both enemies are armed with 2 x 3 = 6 life and take 1 damage. With 25 soldiers the ceiling
  // becomes 9 and life goes from 6 to 5: a higher ceiling does not heal. With 5 soldiers the
  // ceiling is 3, so life is cut to 3 first and the hit leaves 2.
  for (const Case& c : {Case{25, 5.f, 9}, Case{5, 2.f, 3}}) {
    // MakeCrowd overwrites the follower pointer, so the previous crowd has to go first or two
    // armies would share the scene. On the first pass the pointer is null and nothing is
    // destroyed.
    if (GameObject* old = follower) engine.scene().DestroyImmediate(old);
    MakeCrowd(c.soldiers);
    ASSERT_EQ(crowd->characterCount, c.soldiers);
    Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 30));
    // The level has to be set before SetDefaults, which multiplies it into maxLife. MakeEnemy has
    // already armed the enemy at its original level, hence the second arming.
    e.enemyLevel = 3;
    e.SetDefaults(2, 0.f, false, false);
    EXPECT_EQ(e.maxLife, 6);
    EXPECT_FLOAT_EQ(e.life, 6.f);
    e.SetDamage(1.f);
    EXPECT_EQ(e.maxLife, c.maxLife) << c.soldiers << " soldiers";
    EXPECT_FLOAT_EQ(e.life, c.life) << c.soldiers << " soldiers";
    EXPECT_FALSE(e.isDie);
  }
}

TEST_F(EnemyTest, DeathHandsTheEnemyBackToThePool) {
  MakeCrowd(3);
  auto* pool = engine.scene().CreateObject("PoolController")->AddComponent<PoolController>();
  GameObject* go = pool->GetZombie(static_cast<int>(EnemyType::Big));
  ASSERT_NE(go, nullptr);
  go->SetActive(true);
  Enemy& e = *go->GetComponent<Enemy>();
  EXPECT_TRUE(go->CompareTag(SC::Enemy));
  EXPECT_EQ(Layers::Name(go->layer()), "Enemy");
  e.SetDefaults(1, 7.f, false, true);
  e.SetDamage(100.f);
  ASSERT_TRUE(e.isDie);
  // SetUp resets EnemyLinks, so this 1 can only be the death just caused.
  EXPECT_EQ(EnemyLinks::Get().deathEnemyCounter, 1);
  EXPECT_TRUE(e.enemyRB->isKinematic());
  EXPECT_FALSE(e.collider->enabled());
  EXPECT_TRUE(e.enemyAC->GetBool(SC::isDie));
  EXPECT_EQ(e.skinnedMeshRenderer->color(), e.deathColor);
  e.Die(false);  // a second death changes nothing
  EXPECT_EQ(EnemyLinks::Get().deathEnemyCounter, 1);
  // Death is staged: at 0.6 s the body is still in the scene, and by 1.0 s it is inactive and
  // marked as pooled.
  Seconds(0.6f);
  EXPECT_TRUE(go->activeSelf()) << "shrinking";
  Seconds(0.4f);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(e.isPooled);
  // The next request of that kind reuses it, and activation brings it back to life.
  EXPECT_EQ(pool->GetZombie(static_cast<int>(EnemyType::Big)), go);
  // SetDefaults is not called again, so movement, collider, physics and colour all have to be
  // restored by the pool request and this activation.
  go->SetActive(true);
  EXPECT_FALSE(e.isDie);
  EXPECT_FALSE(e.isPooled);
  EXPECT_TRUE(e.isMoving);
  EXPECT_TRUE(e.collider->enabled());
  EXPECT_FALSE(e.enemyRB->isKinematic());
  EXPECT_EQ(e.skinnedMeshRenderer->color(), e.lifeColor);
}

TEST_F(EnemyTest, BossLosesItsShieldAtLife35AndFlashesItsArmour) {
  MakeCrowd(100);
  Enemy& boss = MakeEnemy(EnemyType::Boss, Vec3(0, 0, 30));
  GameObject* shield = boss.shield.Get();
  ASSERT_NE(shield, nullptr);
  // Give it the shield whatever the draw was.
  shield->SetActive(true);
  // The flag and the shield object must agree, as the next test checks, so both are set by hand.
  boss.isShied = true;
  // Life is written directly to start just above the threshold: 40 - 2 = 38 keeps the shield, 38 -
  // 3 = 35 drops it, so the limit itself counts as reached. The army must be large enough for its
  // life ceiling to leave the 40 uncut.
  boss.life = 40.f;
  boss.SetDamage(2.f);
  EXPECT_TRUE(shield->activeSelf()) << "38 left";
  boss.SetDamage(3.f);
  EXPECT_FALSE(shield->activeSelf()) << "35 left";
  EXPECT_TRUE(boss.enemyAC->GetBool(SC::isRun));
  EXPECT_FALSE(boss.enemyAC->GetBool(SC::isShield));
  // The chest armour flashes grey and back.
  MeshRenderer* chest = boss.chestArmor->GetComponent<MeshRenderer>();
  // Two frames, 0.04 s, fall inside the flash; the further 0.2 s outlasts it.
  Frame(2);
  EXPECT_NE(chest->color(), boss.armorBaseColor);
  Seconds(0.2f);
  EXPECT_EQ(chest->color(), boss.armorBaseColor);
}

TEST_F(EnemyTest, ABossRaisesItsLevelBeforeItsFirstLife) {
  int shielded = 0;
  // The shield is a matter of chance, so forty bosses are drawn and only a wide band is asserted:
  // more than 10 shielded, but not all of them. The fixture's fixed seed keeps the draws
  // repeatable.
  for (int i = 0; i < 40; ++i) {
    Enemy& boss = MakeEnemy(EnemyType::Boss, Vec3(static_cast<float>(i) * 3.f, 0, 30), 2);
    // Holds only if the boss raises its level before its life is computed: at level 4, the least
    // allowed here, a base life of 2 gives 8.
    EXPECT_EQ(boss.maxLife, 2 * boss.enemyLevel);
    EXPECT_EQ(boss.isShied, boss.shield->activeSelf());
    if (boss.isShied) ++shielded;
    EXPECT_GE(boss.enemyLevel, 4);
  }
  EXPECT_GT(shielded, 10);
  EXPECT_LT(shielded, 40);
}

// A bomber touching a soldier: every soldier and enemy within 2 units goes, farther ones stay.
TEST_F(EnemyTest, BomberBlastKillsEverythingWithinTwoUnits) {
  Enemy& bomber = MakeEnemy(EnemyType::Bomber, Vec3(0, 0, 20));
  // Distances from the bomber are 0.5 for the soldier that sets it off, 1.2 and 1.5 for the two
  // caught in the blast, and 5 and 6 for the two that must survive.
  CharacterController& touched = MakeLooseSoldier(Vec3(0, 0, 20.5f));
  CharacterController& near = MakeLooseSoldier(Vec3(1.2f, 0, 20));
  CharacterController& far = MakeLooseSoldier(Vec3(5, 0, 20));
  Enemy& nearEnemy = MakeEnemy(EnemyType::Normal, Vec3(-1.5f, 0, 20));
  Enemy& farEnemy = MakeEnemy(EnemyType::Normal, Vec3(-6, 0, 20));
  ASSERT_TRUE(bomber.bombObject->activeSelf());
  Frame();  // the physics step reports the touch
  EXPECT_TRUE(touched.isDie);
  EXPECT_TRUE(near.isDie);
  EXPECT_FALSE(far.isDie);
  EXPECT_TRUE(nearEnemy.isDie);
  EXPECT_FALSE(farEnemy.isDie);
  EXPECT_TRUE(bomber.isDie);
  EXPECT_FALSE(bomber.bombObject->activeSelf());
}

// A ninja: its first soldier starts the dash and kills nobody; soldiers touched in the next 1.15 s
// die; then the ninja dies on its own.
TEST_F(EnemyTest, NinjaDashesThroughTheCrowdAndDies) {
  MakeCrowd(5);
  Enemy& ninja = MakeEnemy(EnemyType::Ninja, Vec3(0, 0, 15));
  CharacterController& first = MakeLooseSoldier(Vec3(0, 0, 14.5f));
  CharacterController& second = MakeLooseSoldier(Vec3(0, 0, 14.f));
  CharacterController& late = MakeLooseSoldier(Vec3(10, 0, 13.f));  // off the dash's line
  ninja.HandleTrigger(first.gameObject());
  EXPECT_FALSE(first.isDie);
  EXPECT_TRUE(ninja.isDashActive);
  EXPECT_FALSE(ninja.isDie);
  // 0.9 s is still inside the 1.15 s window, so this contact kills; the later 0.4 s brings the
  // total to 1.3 s, past its end.
  Seconds(0.9f);  // winding up, then dashing
  ninja.HandleTrigger(second.gameObject());
  EXPECT_TRUE(second.isDie);
  EXPECT_FALSE(ninja.isDie) << "lives on through its dash";
  Seconds(0.4f);
  EXPECT_TRUE(ninja.isDie) << "dies at the end of its dash";
  EXPECT_FALSE(ninja.isDashActive);
  ninja.HandleTrigger(late.gameObject());
  EXPECT_FALSE(late.isDie);
}

// At the gathering point bombers and ninjas fight like ordinary enemies.
TEST_F(EnemyTest, BombersAndNinjasAtTheFinishFightLikeOrdinaryEnemies) {
  for (EnemyType type : {EnemyType::Bomber, EnemyType::Ninja, EnemyType::Normal}) {
    Enemy& e = MakeEnemy(type, Vec3(0, 0, 20));
    CharacterController& soldier = MakeLooseSoldier(Vec3(0, 0, 20.5f));
    CharacterController& bystander = MakeLooseSoldier(Vec3(1, 0, 20));
    // Set before the frame is stepped, because at 0.5 units the physics step can already report
    // the touch, and a bomber not yet marked as arrived would explode.
    e.isFinishArrived = true;
    Frame();
    // Called directly so the contact is certain even if the physics step did not report it.
    e.HandleTrigger(soldier.gameObject());
    EXPECT_TRUE(soldier.isDie) << EnemyRules::EnemyTypeName(type);
    EXPECT_TRUE(e.isDie) << EnemyRules::EnemyTypeName(type);
    // The bystander stands 1 unit away, well within a bomber's 2 unit blast, so its survival shows
    // that no blast went off.
    EXPECT_FALSE(bystander.isDie) << EnemyRules::EnemyTypeName(type);
    EXPECT_FALSE(e.isDashActive);
    engine.scene().DestroyImmediate(&bystander.gameObject());
  }
}

TEST_F(EnemyTest, StuckEnemiesDieAndRunningOnesDoNot) {
  Enemy& stuck = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 20));
  Enemy& runner = MakeEnemy(EnemyType::Normal, Vec3(10, 0, 20));
  stuck.SetDefaults(2, 0.f, false, true);  // moving, at speed 0
  runner.SetDefaults(2, 7.f, false, true);
  // At 7 units per second the runner covers about 23 units in 3.3 s, from z 20 to about 43. The
  // still enemy is alive now and dead by 3.7 s, which brackets the stuck check.
  Seconds(3.3f);
  EXPECT_FALSE(stuck.isDie);
  EXPECT_GT(runner.transform().position().z, 40.f) << "runs along its forward at 7";
  Seconds(0.4f);
  EXPECT_TRUE(stuck.isDie);
  EXPECT_FALSE(runner.isDie);
  // Takes the runner to 7.2 s, nearly twice the time that killed the still enemy.
  Seconds(3.5f);
  EXPECT_FALSE(runner.isDie);
}

TEST_F(EnemyTest, EnemiesSteerAtTheArmyOnceTheyMeetTheFollower) {
  MakeCrowd(3);
  // Moving the crowd sideways gives the chase an x part as well. The enemy starts out facing +Z,
  // so a velocity towards +x and -z proves that it turned, with its speed still 7.
  crowd->transform().SetPosition(Vec3(6, 0, 0));
  // The army's follower trigger: its parent's first child is the point enemies steer at.
  GameObject* trigger = engine.scene().CreateObject("FollowerTrigger", &crowd->transform());
  trigger->SetTag(SC::Follower);
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 20));
  e.SetDefaults(2, 7.f, false, true);
  e.HandleTrigger(*trigger);
  ASSERT_TRUE(e.isPlayerChasing);
  EXPECT_EQ(e.chaseTarget.Get(), &crowd->transform().GetChild(0)->gameObject());
  Frame();
  const Vec3 v = e.enemyRB->velocity();
  EXPECT_NEAR(glm::length(v), 7.f, 1e-3f);
  EXPECT_GT(v.x, 0.f);
  EXPECT_LT(v.z, 0.f);
}

TEST_F(EnemyTest, FinishedEnemiesCannotBeKilled) {
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 20));
  e.SetFinish();
  EXPECT_TRUE(e.isFinished);
  EXPECT_TRUE(e.enemyAC->GetBool(SC::isIdle));
  e.SetDamage(1000.f);
  e.HandleTrigger(*Tagged(engine.scene(), SC::MetallBall));
  e.HandleTrigger(*Tagged(engine.scene(), SC::PoolSystem));
  e.Die(false);
  // A pit kills only after a delay, so checking straight after the contacts would miss a drop that
  // had wrongly begun.
  Seconds(1.f);
  EXPECT_FALSE(e.isDie);
}

TEST_F(EnemyTest, PitAndBridgeDropsEndInDeath) {
  Enemy& pit = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 20));
  Enemy& bridge = MakeEnemy(EnemyType::Normal, Vec3(10, 0, 20));
  // These objects have the tag but no PoolSystem component, and the enemy still falls: a bare pit
  // tag acts as an open pit.
  pit.HandleTrigger(*Tagged(engine.scene(), SC::PoolSystem));
  bridge.HandleTrigger(*Tagged(engine.scene(), SC::BridgeTrigger));
  Seconds(0.15f);
  EXPECT_TRUE(pit.enemyRB->useGravity());
  EXPECT_TRUE(bridge.enemyAC->GetBool(SC::isFall));
  Seconds(0.6f);
  EXPECT_TRUE(pit.isDie);
  EXPECT_TRUE(bridge.isDie);

  // A closed pit is run over; an open one swallows the enemy and counts it.
  GameObject* pitObject = Tagged(engine.scene(), SC::PoolSystem);
  PoolSystem* system = pitObject->AddComponent<PoolSystem>();
  system->isOpened = false;
  Enemy& over = MakeEnemy(EnemyType::Normal, Vec3(20, 0, 20));
  over.HandleTrigger(*pitObject);
  Seconds(1.f);
  EXPECT_FALSE(over.isDie);
  system->isOpened = true;
  // The same enemy meets the same pit again, so the closed contact must not have used up its
  // reaction. The drop count of 1 shows that only the open contact was counted.
  over.HandleTrigger(*pitObject);
  Seconds(1.f);
  EXPECT_TRUE(over.isDie);
  EXPECT_FLOAT_EQ(system->currentDropCount, 1.f);
}

TEST_F(EnemyTest, VacuumedEnemiesFollowThePointsAndStayThere) {
  EnemySpawner& spawner = MakeSpawner();
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 10));
  spawner.AddCollectableEnemy(&e.gameObject());
  ASSERT_EQ(spawner.LivingEnemyCount(), 1);
  GameObject* a = engine.scene().CreateObject("PointA");
  GameObject* b = engine.scene().CreateObject("PointB");
  a->transform().SetPosition(Vec3(0, 2, 4));
  b->transform().SetPosition(Vec3(0, 3, 0));
  e.SetVacuuming({&a->transform(), &b->transform()});
  EXPECT_TRUE(e.isVacuumed);
  EXPECT_TRUE(e.isDie);
  EXPECT_EQ(spawner.LivingEnemyCount(), 0);
  // Read after the vacuuming began, so the last check shows that neither the second call nor the 3
  // s of pulling adds a death.
  const int deaths = EnemyLinks::Get().deathEnemyCounter;
  e.SetVacuuming({&b->transform()});  // once only
  Seconds(3.f);
  EXPECT_LT(glm::distance(e.transform().position(), b->transform().position()), 0.35f);
  EXPECT_TRUE(e.gameObject().activeSelf()) << "not returned to the pool";
  EXPECT_EQ(EnemyLinks::Get().deathEnemyCounter, deaths);
}

TEST_F(EnemyTest, ColourOverrideNeverTouchesTheSharedMaterial) {
  Enemy& a = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 10));
  Enemy& b = MakeEnemy(EnemyType::Normal, Vec3(3, 0, 10));
  const Color before = b.skinnedMeshRenderer->color();
  a.ChangeColorOfEnemy(Colors::kBlue);
  EXPECT_EQ(a.skinnedMeshRenderer->color(), Colors::kBlue);
  EXPECT_TRUE(a.skinnedMeshRenderer->hasColorOverride());
  EXPECT_EQ(b.skinnedMeshRenderer->color(), before);
  // Both enemies still point at one material; writing the blue into it would have recoloured the
  // second enemy too.
  EXPECT_EQ(a.skinnedMeshRenderer->material(), b.skinnedMeshRenderer->material());
}

TEST_F(EnemyTest, SuicideEnemiesLeaveTheLevelsCount) {
  EnemySpawner& spawner = MakeSpawner();
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 10));
  e.isSuicide = true;
  spawner.AddCollectableEnemy(&e.gameObject());
  e.HandleTrigger(*Tagged(engine.scene(), SC::Ground));
  EXPECT_TRUE(e.isDie);
  EXPECT_EQ(spawner.LivingEnemyCount(), 0);
  // The enemy is destroyed during the wait, which leaves the reference e unusable; the Ref reads
  // as null instead.
  Ref<GameObject> ref(&e.gameObject());
  Seconds(1.6f);
  EXPECT_EQ(ref.Get(), nullptr) << "destroyed, not pooled";
}

TEST_F(EnemyTest, BulletsDamageThroughTheirHitReaction) {
  MakeCrowd(30);
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 10), 3);
  GameObject* bullet = Tagged(engine.scene(), SC::Bullet);  // a bare bullet deals 1
  e.HandleTrigger(*bullet);
  EXPECT_FLOAT_EQ(e.life, 2.f);
  // Fire ground also deals 1, so life runs 3, 2, 1, 0 over the three contacts. The bullet object
  // is used twice, and each contact counts.
  e.HandleTrigger(*Tagged(engine.scene(), SC::FireGround));
  EXPECT_FLOAT_EQ(e.life, 1.f);
  e.HandleTrigger(*bullet);
  EXPECT_TRUE(e.isDie);
  EXPECT_EQ(CombatLinks::Get().enemyState(e.gameObject()), TargetState::Dead);
}

// Every ending is counted once under what caused it; the stuck check's is the one that is not a
// kill.
TEST_F(EnemyTest, EveryEndingIsCountedUnderItsCause) {
  MakeCrowd(3);
  EnemyTally& tally = EnemyTally::Get();
  // The totals below are checked as absolute numbers, so counts from earlier enemies must be
  // cleared first.
  tally.Reset();
  struct Case {
    const char* what;
    EnemyDeathCause cause;
    std::function<void(Enemy&)> end;
  };
  // This is the army's own object, found beside the crowd. It counts as Other, while a plain
  // object tagged EnemyKiller, the falling spike below, counts as LevelSystem.
  GameObject* armyKiller = crowd->transform().parent()->Find("EnemyKiller")
                               ? &crowd->transform().parent()->Find("EnemyKiller")->gameObject()
                               : nullptr;
  ASSERT_NE(armyKiller, nullptr);
  const std::vector<Case> cases = {
      {"a soldier's bullet", EnemyDeathCause::Shot,
       [&](Enemy& e) { e.HandleTrigger(*Tagged(engine.scene(), SC::Bullet)); }},
      {"touching a soldier", EnemyDeathCause::Contact,
       [&](Enemy& e) { e.HandleTrigger(MakeLooseSoldier(e.transform().position()).gameObject()); }},
      {"a metal ball", EnemyDeathCause::LevelSystem,
       [&](Enemy& e) { e.HandleTrigger(*Tagged(engine.scene(), SC::MetallBall)); }},
      {"a falling spike", EnemyDeathCause::LevelSystem,
       [&](Enemy& e) { e.HandleTrigger(*Tagged(engine.scene(), SC::EnemyKiller)); }},
      {"spilt lava", EnemyDeathCause::LevelSystem,
       [&](Enemy& e) { e.HandleTrigger(*Tagged(engine.scene(), SC::FireGround)); }},
      {"running past the army", EnemyDeathCause::Other, [&](Enemy& e) { e.HandleTrigger(*armyKiller); }},
      {"its truck shot to pieces", EnemyDeathCause::Shot, [](Enemy& e) { e.TruckDie(); }},
      {"an air strike", EnemyDeathCause::AirStrike, [](Enemy& e) { e.Die(false, EnemyDeathCause::AirStrike); }},
  };
  int ended = 0;
  for (const Case& c : cases) {
    // One life is enough for a single bullet or lava contact, each dealing 1, to end the enemy.
    Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(20, 0, 30), 1);
    const int before = tally.deaths(c.cause);
    c.end(e);
    EXPECT_TRUE(e.isDie) << c.what;
    EXPECT_EQ(tally.deaths(c.cause), before + 1) << c.what;
    c.end(e);  // a second end of the same enemy counts nothing
    EXPECT_EQ(tally.deaths(c.cause), before + 1) << c.what;
    ++ended;
  }
  // The stuck check's ending is counted but is no kill.
  Enemy& stuck = MakeEnemy(EnemyType::Normal, Vec3(-20, 0, 30));
  stuck.SetDefaults(2, 0.f, false, true);
  Seconds(7.5f);
  ASSERT_TRUE(stuck.isDie);
  EXPECT_EQ(tally.deaths(EnemyDeathCause::Stuck), 1);
  // The eight cases all count as kills, Other included; the stuck enemy makes nine released but
  // leaves this at eight.
  EXPECT_EQ(tally.Killed(), ended);
  // Every enemy armed counts as released, once a life (the stuck one was armed twice).
  EXPECT_EQ(tally.released(), static_cast<int>(cases.size()) + 1);
  EXPECT_STREQ(EnemyTally::Name(EnemyDeathCause::LevelSystem), "levelSystem");
  EXPECT_STREQ(EnemyTally::Name(EnemyDeathCause::AirStrike), "airStrike");
}

// At the gathering point an enemy waits for the army: it goes for the soldiers once the army is
// near, not while the army is still far down the road.
TEST_F(EnemyTest, AtTheGatheringPointEnemiesWaitForTheArmy) {
  MakeCrowd(3);
  Enemy& e = MakeEnemy(EnemyType::Normal, Vec3(0, 0, 80));
  e.SetDefaults(2, 7.f, false, true);
  e.HandleTrigger(*Tagged(engine.scene(), SC::EnemyFinish));
  EXPECT_TRUE(e.isFinishArrived);
  Seconds(2.f);
  // The enemy was armed as moving at speed 7, so standing still here is the effect of reaching the
  // gathering point.
  EXPECT_NEAR(e.transform().position().z, 80.f, 1e-3f) << "the army is 80 units away";
  // Moving the crowd's grandparent carries the whole army rig along, from 80 units away to about
  // 10.
  crowd->transform().parent()->parent()->SetPosition(Vec3(0, 0, 70));
  Seconds(0.5f);
  EXPECT_LT(e.transform().position().z, 80.f) << "the army came within " << Enemy::kFinishHoldRange;
}

}  // namespace
}  // namespace hc::test
