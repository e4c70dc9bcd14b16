/*
 * Fires bullets of types 0 to 12 into a stepped engine and checks their flight, their hits and
 * their way back to the pool. A test that fires calls MakePool first, then sets up what the shot
 * may meet, calls Fire and lets the engine run, because contacts and timeouts show only as time
 * passes. The looping tests share one table of expected values, in which a zero speed or lifetime
 * marks a type they may have to skip. Bullets, effects and burning patches are reused, so a
 * reference kept from an earlier shot can name the object that is now flying again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/BulletKinds.h"
#include "combat/CombatFixture.h"
#include "combat/ExplosionPooler.h"
#include "combat/LavaGround.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Preferences.h"
#include "platform/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace hc::test {
namespace {

using BulletTest = CombatTest;

// Leaves out y, so a bullet that gravity is pulling down can still be checked for a constant speed
// over the ground.
float Horizontal(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The expected behaviour of one type, written out here rather than read from BulletKindOf, so that
// a changed entry there fails a test. The three flags describe the first hit on a lone enemy.
struct TypeCase {
  int type;
  float speed;      // horizontal speed in straight flight; 0 for physics flight
  float lifetime;   // seconds; 0 for none
  float damage;     // base damage
  bool effect;      // a hit shows the explosion effect
  bool handedBack;  // a hit returns the bullet
  bool patch;       // a hit leaves a burning patch
};

// Types 5 and 11 have no set speed and type 10 has no lifetime; the loops skip on those zeros.
// Types 9 and 10 are not handed back because they outlast a first hit. Type 12 is handed back only
// because no other enemy is in range to turn to.
const TypeCase kTypes[] = {
    {0, 30, 1.5f, 1, false, true, false},  {1, 30, 1.5f, 1, false, true, false}, {2, 30, 1.5f, 1, true, true, false},
    {3, 30, 1.5f, 1, false, true, false},  {4, 30, 1.5f, 1, true, true, true},   {5, 0, 2.5f, 4, true, true, false},
    {6, 30, 1.5f, 1, true, true, false},   {7, 30, 1.5f, 1, true, true, true},   {8, 30, 1.5f, 2, true, true, false},
    {9, 85, 1.5f, 2, false, false, false}, {10, 20, 0, 2, true, false, false},   {11, 0, 4.f, 1, true, true, false},
    {12, 20, 1.5f, 1, true, true, false},
};

TEST_F(BulletTest, TableMatchesTheTypes) {
  for (const TypeCase& c : kTypes) {
    const BulletKind& k = BulletKindOf(c.type);
    EXPECT_FLOAT_EQ(k.speed, c.speed) << c.type;
    EXPECT_FLOAT_EQ(k.lifetime, c.lifetime) << c.type;
    EXPECT_FLOAT_EQ(k.baseDamage, c.damage) << c.type;
  }
}

TEST_F(BulletTest, StraightBulletsFlyAlongTheirForwardAtTheirSpeed) {
  MakePool();
  for (const TypeCase& c : kTypes) {
    // Types 5 and 11 take an impulse along the crowd's forward, so the bullet's own heading would
    // not predict their velocity.
    if (c.speed == 0) continue;
    const Quat yaw = QuatFromEuler(0, 90, 0);  // facing +X
    // Each type gets its own lane, 100 units from the next, because earlier bullets are still
    // flying.
    Bullet& b = Fire(c.type, Vec3(0, 1, 100.f * static_cast<float>(c.type)), yaw);
    Frames(3);
    const Vec3 v = b.bulletRB->velocity();
    EXPECT_NEAR(v.x, c.speed, 1e-3f) << c.type;
    EXPECT_NEAR(v.z, 0.f, 1e-3f) << c.type;
    EXPECT_NEAR(v.y, 0.f, 1e-3f) << c.type;  // no gravity on straight bullets
    EXPECT_GT(b.transform().position().x, 0.f) << c.type;
  }
}

// A straight shot sets its speed once and then rests out of the update pass; fired again from the
// pool along another heading, it flies along the new one.
TEST_F(BulletTest, AStraightBulletFiredAgainFliesAlongItsNewHeading) {
  MakePool();
  for (const TypeCase& c : kTypes) {
    // Besides the physics types this skips type 10, which has no lifetime to bring it back for the
    // second shot.
    if (c.speed == 0 || c.lifetime == 0) continue;
    Bullet& first = Fire(c.type, Vec3(0, 1, 0), QuatFromEuler(0, 90, 0));  // facing +X
    Frames(3);
    EXPECT_NEAR(first.bulletRB->velocity().x, c.speed, 1e-3f) << c.type;
    engine.RunSeconds(c.lifetime + 0.1);
    ASSERT_TRUE(first.isHandedBack()) << c.type;
    Bullet& again = Fire(c.type, Vec3(0, 1, 0), QuatFromEuler(0, 180, 0));  // facing -Z
    // Both references now name one object, so the velocities read below belong to the second
    // flight.
    EXPECT_EQ(&again, &first) << "the pool hands the same bullet out again";
    Frames(3);
    EXPECT_NEAR(again.bulletRB->velocity().z, -c.speed, 1e-3f) << c.type;
    EXPECT_NEAR(again.bulletRB->velocity().x, 0.f, 1e-3f) << c.type;
    // Waits out the second flight as well, so the next type again finds this one bullet in the
    // pool.
    engine.RunSeconds(c.lifetime + 0.1);
  }
}

TEST_F(BulletTest, ThrownAndLobbedBulletsGetOneImpulseAlongTheCrowdForward) {
  MakePool();
  // Turned to +X on purpose: the velocity expected along +Z can then come only from the crowd.
  Bullet& grenade = Fire(5, Vec3(0, 1, 0), QuatFromEuler(0, 90, 0));
  EXPECT_NEAR(grenade.bulletRB->velocity().z, 18.f, 1e-4f);  // the crowd's forward, not the bullet's
  EXPECT_NEAR(grenade.bulletRB->velocity().y, 2.f, 1e-4f);
  Bullet& lobbed = Fire(11, Vec3(10, 1, 0));
  EXPECT_NEAR(lobbed.bulletRB->velocity().z, 5.f, 1e-4f);
  EXPECT_NEAR(lobbed.bulletRB->velocity().y, 3.5f, 1e-4f);
  Frames(30);
  // Free physics flight: gravity pulls them down, nothing keeps their speed.
  EXPECT_LT(grenade.bulletRB->velocity().y, 0.f);
  // The impulse gave 18 along z and nothing along x, so the speed over the ground must still be 18
  // after the fall has begun.
  EXPECT_NEAR(Horizontal(grenade.bulletRB->velocity()), 18.f, 1e-3f);
}

TEST_F(BulletTest, UnusedBulletsGoBackAtTheEndOfTheirLifetimeWithoutEffect) {
  MakePool();
  for (const TypeCase& c : kTypes) {
    if (c.lifetime == 0) continue;
    // High up and 1000 units from the other types' shots, so that only the timeout can end the
    // flight.
    Bullet& b = Fire(c.type, Vec3(1000.f * static_cast<float>(c.type), 50, 0));
    // The two waits bracket the timeout: with a lifetime of 1.5 s the bullet is checked at 1.45 s
    // and again at 1.55 s.
    engine.RunSeconds(c.lifetime - 0.05);
    EXPECT_FALSE(b.isHandedBack()) << c.type;
    EXPECT_TRUE(b.gameObject().activeSelf()) << c.type;
    engine.RunSeconds(0.1);
    EXPECT_TRUE(b.isHandedBack()) << c.type;
    EXPECT_FALSE(b.gameObject().activeSelf()) << c.type;
    EXPECT_EQ(ShownEffects(), 0) << c.type;
    // Stays at one for each type, since every shot takes the returned bullet out and its timeout
    // puts it back.
    EXPECT_EQ(pool->bulletPool.size(), 1u) << c.type;
  }
}

TEST_F(BulletTest, AHitReactsByType) {
  MakePool();
  for (const TypeCase& c : kTypes) {
    // Enemies of earlier types stay in the scene. Spacing of 1000 units keeps them out of the
    // shot's path and out of the reach of type 12 when it looks for another target.
    const float z = 1000.f * static_cast<float>(c.type + 1);
    StandInEnemy& enemy = MakeEnemy(Vec3(0, 1, z + 3.f));
    const size_t patchesBefore = engine.scene().FindObjectsOfType<LavaGround>().size();
    Bullet& b = Fire(c.type, Vec3(0, 1, z));
    // Stops on the frame of the first hit, or after one second without one, so the checks see the
    // bullet just after that hit.
    for (int frame = 0; frame < 60 && enemy.hits == 0; ++frame) engine.Step(1 / 60.f);
    ASSERT_EQ(enemy.hits, 1) << c.type;
    EXPECT_FLOAT_EQ(enemy.damage, c.damage) << c.type;
    EXPECT_EQ(ShownEffects() > 0, c.effect) << c.type;
    EXPECT_EQ(b.isHandedBack(), c.handedBack) << c.type;
    EXPECT_EQ(b.gameObject().activeSelf(), !c.handedBack) << c.type;
    EXPECT_EQ(engine.scene().FindObjectsOfType<LavaGround>().size() > patchesBefore, c.patch) << c.type;
    // Five seconds is longer than the longest lifetime in the table, 4 s for type 11.
    engine.RunSeconds(5);  // effects, patches and flying bullets are all gone again
    EXPECT_EQ(ShownEffects(), 0) << c.type;
  }
}

// One base serves every type in turn: each shot out of it is shaped as its own type, with nothing
// left of the one before (the piercing shot's capsule, a grenade's gravity, a trail).
TEST_F(BulletTest, OneBaseServesEveryTypeInTurn) {
  MakePool();
  // Type 9 comes first and returns after type 0, so the capsule has to be switched on, off and on
  // again on the same base.
  for (const int type : {9, 5, 0, 9, 11, 12, 10, 2}) {
    Bullet& b = Fire(type, Vec3(0, 1, 0));
    EXPECT_EQ(pool->bulletBasesMade(), 1) << type;
    EXPECT_EQ(b.bulletType, type);
    GameObject& go = b.gameObject();
    const auto* sphere = go.GetComponent<SphereCollider>();
    const auto* capsule = go.GetComponent<CapsuleCollider>();
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(capsule, nullptr);
    Frames(1);
    EXPECT_EQ(capsule->inWorld(), type == 9) << type;
    EXPECT_EQ(sphere->inWorld(), type != 9) << type;
    // The cast gives both arms of the conditional one pointer type, without which it would not
    // compile.
    EXPECT_EQ(b.bulletCollider.Get(), type == 9 ? static_cast<const Collider*>(capsule) : sphere) << type;
    const bool physicsFlight = type == 5 || type == 11;
    if (type != 9) {
      EXPECT_FLOAT_EQ(sphere->radius(), physicsFlight ? 0.3f : 0.2f) << type;
    }
    EXPECT_EQ(b.bulletRB->useGravity(), physicsFlight) << type;
    EXPECT_EQ(go.GetComponent<TrailRenderer>()->isActiveAndEnabled(), type == 9 || type == 11 || type == 12) << type;
    EXPECT_EQ(go.GetComponent<MeshRenderer>()->mesh(), "Shot" + std::to_string(type));
    // Handed back by hand instead of waiting for the lifetime. Without this the next Fire would
    // find the pool empty and a second base would be made.
    pool->AddBulletPool(go);
  }
  // Hits land on the shape of the type now flying: a grenade's sphere (0.3) passing 0.45 from the
  // middle of an enemy of 0.2 touches it, the plain shot's (0.2) does not.
  StandInEnemy& enemy = MakeEnemy(Vec3(0.45f, 1, 1.f), 0.2f);
  Fire(0, Vec3(0, 1, 0));
  Frames(10);
  // The radii add up to 0.2 + 0.2 = 0.4, short of the 0.45 between the paths; the grenade's 0.3 +
  // 0.2 = 0.5 reaches.
  EXPECT_EQ(enemy.hits, 0);
  Fire(5, Vec3(0, 1, 0));
  Frames(10);
  EXPECT_EQ(enemy.hits, 1);
}

TEST_F(BulletTest, ExplosionStandsUpAlongWorldBackAndGoesBackAfterHalfASecond) {
  MakePool();
  // The 45 degree turn shows that the effect's upright pose does not follow the bullet's heading.
  Bullet& b = Fire(2, Vec3(3, 1, 7), QuatFromEuler(0, 45, 0));
  b.SpawnExplosion(b.gameObject());
  ASSERT_EQ(ShownEffects(), 1);
  ASSERT_EQ(pool->bulletExplosionContainer->transform().childCount(), 1u);
  GameObject& effect = pool->bulletExplosionContainer->transform().GetChild(0)->gameObject();
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_EQ(effect.GetComponent<ParticleEffect>()->kind, EffectNames::kExplosion);
  const Vec3 up = effect.transform().up();
  EXPECT_NEAR(up.z, -1.f, 1e-4f);
  EXPECT_NEAR(glm::length(effect.transform().position() - Vec3(3, 1, 7)), 0.f, 1e-4f);
  ExplosionPooler* pooler = effect.GetComponent<ExplosionPooler>();
  ASSERT_NE(pooler, nullptr);
  EXPECT_EQ(pooler->bulletType, 2);
  // Checked at 0.45 s and 0.55 s, on either side of the half second after which the effect goes
  // back.
  engine.RunSeconds(0.45);
  EXPECT_TRUE(pool->bulletExplosionPool.empty());
  engine.RunSeconds(0.1);
  EXPECT_FALSE(effect.activeSelf());
  ASSERT_EQ(pool->bulletExplosionPool.size(), 1u);
  EXPECT_EQ(pool->bulletExplosionPool.front().Get(), &effect);
  // Shown again for another type: the same effect and pooler, shaped as the other type's.
  Bullet& again = Fire(8, Vec3(0, 1, 0));
  again.SpawnExplosion(again.gameObject());
  EXPECT_EQ(pool->explosionBasesMade(), 1);
  EXPECT_EQ(effect.GetComponent<ExplosionPooler>(), pooler);
  EXPECT_EQ(pooler->bulletType, 8);
  EXPECT_EQ(effect.GetComponent<ParticleEffect>()->kind, EffectNames::kSparks);
}

TEST_F(BulletTest, AHitAfterTheHandBackDoesNothing) {
  MakePool();
  Bullet& b = Fire(2, Vec3(0, 1, 0));
  b.SpawnExplosion(b.gameObject());
  EXPECT_TRUE(b.isHandedBack());
  // A second hand-back would put the same bullet into the pool twice, and two later shots would
  // then share one object.
  b.SpawnExplosion(b.gameObject());
  EXPECT_EQ(ShownEffects(), 1);
  EXPECT_EQ(pool->bulletPool.size(), 1u);
  // Zero damage tells the caller that a returned bullet no longer counts as a hit.
  EXPECT_EQ(Bullet::Hit(b.gameObject(), b.gameObject()), 0.f);
}

TEST_F(BulletTest, PiercingShotPassesThreeEnemiesAndTheFourthReturnsIt) {
  MakePool();
  std::vector<StandInEnemy*> row;
  for (int i = 1; i <= 5; ++i) row.push_back(&MakeEnemy(Vec3(0, 1, 6.f * static_cast<float>(i)), 0.4f));
  Bullet& b = Fire(9, Vec3(0, 1, 0));
  // At 85 units a second the bullet would cover 51 units in this time, well past the fifth enemy
  // at 30. That one stays unhit only because the fourth hit ended the flight.
  engine.RunSeconds(0.6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row[static_cast<size_t>(i)]->hits, 1) << "enemy " << i;
  EXPECT_EQ(row[4]->hits, 0);
  // The fourth enemy still takes the full base damage of 2: passing through the others costs
  // nothing.
  EXPECT_FLOAT_EQ(row[3]->damage, 2.f);
  EXPECT_TRUE(b.isHandedBack());
  EXPECT_EQ(ShownEffects(), 0);
}

TEST_F(BulletTest, AxeThatHitsNothingStopsThenFliesBackAndIsCaught) {
  MakePool();
  CharacterController& thrower = MakeThrower(Vec3(0, 0, 0));
  // Set by hand to the state of a soldier whose axe is away, so that the catch has something to
  // change.
  thrower.isAxeThrowable = false;
  Transform& hand = thrower.guns[10].gunObject->transform();
  Bullet& axe = Fire(10, hand.position());
  axe.ComebackSystem(hand, thrower);

  // 0.7 s at 20 units a second is about 14 units, just before the turn at 0.75 s; the next wait
  // goes past it.
  engine.RunSeconds(0.7);
  EXPECT_FALSE(axe.isReturning());
  EXPECT_GT(axe.transform().position().z, 12.f);
  engine.RunSeconds(0.1);
  ASSERT_TRUE(axe.isReturning());
  EXPECT_EQ(axe.bulletRB->velocity(), Vec3(0.f));

  // Back at 33 units per second; caught only on arrival, and only then may the soldier throw again.
  const float dt = 1.f / 60.f;
  float last = glm::length(axe.transform().position() - hand.position());
  const float startDistance = last;
  EXPECT_GT(startDistance, 10.f);
  int frames = 0;
  // The limit of 200 frames ends the loop if the axe is never caught, and the check after it then
  // fails.
  while (!axe.isHandedBack() && frames < 200) {
    EXPECT_FALSE(thrower.isAxeThrowable);
    engine.Step(dt);
    ++frames;
    const float now = glm::length(axe.transform().position() - hand.position());
    // A full step is 33 / 60 = 0.55 units. The catching frame is left out because the distance
    // remaining may be less than that.
    if (!axe.isHandedBack()) {
      EXPECT_NEAR(last - now, 33.f * dt, 1e-3f);
    }
    last = now;
  }
  ASSERT_TRUE(axe.isHandedBack());
  EXPECT_TRUE(thrower.isAxeThrowable);
  // From 15 units out, 15 / 0.55 is about 27 frames; the tolerance of one covers the partial last
  // step.
  EXPECT_NEAR(static_cast<float>(frames), startDistance / (33.f * dt), 1.f);
}

TEST_F(BulletTest, AxeShowsAnEffectOnEveryHitAndTheFourthSendsItBack) {
  MakePool();
  CharacterController& thrower = MakeThrower(Vec3(0, 0, 0));
  for (int i = 1; i <= 4; ++i) MakeEnemy(Vec3(0, 1, 2.f * static_cast<float>(i)), 0.5f);
  Transform& hand = thrower.guns[10].gunObject->transform();
  Bullet& axe = Fire(10, Vec3(0, 1, 0));
  axe.ComebackSystem(hand, thrower);
  // Eight units out: all four are hit well before the turn at 0.75 s.
  for (int frame = 0; frame < 40 && axe.hitCount() < 4; ++frame) engine.Step(1 / 60.f);
  // The timed turn has not come yet, so the return checked below can only be due to the fourth
  // hit.
  EXPECT_LT(engine.time().time(), 0.7);
  EXPECT_EQ(axe.hitCount(), 4);
  EXPECT_TRUE(axe.isReturning());
  EXPECT_FALSE(axe.isHandedBack());
  // All four are still showing: the hits fall within about 0.3 s, and an effect lasts half a
  // second.
  EXPECT_EQ(ShownEffects(), 4);
}

TEST_F(BulletTest, AxeWhoseHandIsGoneIsHandedBack) {
  MakePool();
  CharacterController& thrower = MakeThrower(Vec3(0, 0, 0));
  Bullet& axe = Fire(10, Vec3(0, 1, 0));
  axe.ComebackSystem(thrower.guns[10].gunObject->transform(), thrower);
  // The hand goes with the soldier, leaving the axe nowhere to return to. Type 10 has no lifetime,
  // so no timeout would bring it back to the pool either.
  engine.scene().Destroy(&thrower.gameObject());
  engine.RunSeconds(0.8);
  EXPECT_TRUE(axe.isHandedBack());
}

TEST_F(BulletTest, BoomerangAloneIsReturnedAtOnce) {
  MakePool();
  StandInEnemy& only = MakeEnemy(Vec3(0, 1, 3));
  Bullet& b = Fire(12, Vec3(0, 1, 0));
  engine.RunSeconds(0.3);
  EXPECT_EQ(only.hits, 1);
  EXPECT_TRUE(b.isHandedBack());
  EXPECT_EQ(ShownEffects(), 1);
}

TEST_F(BulletTest, BoomerangTurnsToTheNearestOtherEnemyAfterTwoHits) {
  MakePool();
  StandInEnemy& first = MakeEnemy(Vec3(0, 1, 3), 0.5f);
  // Even with the height counted it is sqrt(16 + 4), about 4.5 units from the first enemy, and so
  // nearer than the one at 5.5.
  StandInEnemy& near = MakeEnemy(Vec3(4, 3, 3), 0.5f);  // 4 units aside, 2 above: the target
  MakeEnemy(Vec3(-5.5f, 1, 3), 0.5f);                   // farther away
  MakeEnemy(Vec3(0, 1, -20), 0.5f);                     // out of range
  Bullet& b = Fire(12, Vec3(0, 1, 0));
  // Time for about 3 units of flight: enough to touch the first enemy, too little to reach the
  // next.
  engine.RunSeconds(0.15);
  ASSERT_EQ(first.hits, 1);
  ASSERT_TRUE(b.isFollowing());
  EXPECT_EQ(b.target(), &near.gameObject());
  engine.Step(1 / 60.f);
  // Aimed at the target's position taken at the bullet's own height: it stays level.
  const Vec3 f = b.transform().forward();
  EXPECT_NEAR(f.y, 0.f, 1e-4f);
  EXPECT_GT(f.x, 0.9f);
  EXPECT_FALSE(b.isHandedBack());
}

TEST_F(BulletTest, BoomerangRetargetsTwiceThenIsReturned) {
  MakePool();
  StandInEnemy& a = MakeEnemy(Vec3(0, 1, 3), 0.5f);
  StandInEnemy& c = MakeEnemy(Vec3(3, 1, 3), 0.5f);
  Bullet& b = Fire(12, Vec3(0, 1, 0));
  // Kept below the 1.5 s lifetime, so the hand-back must come from the third hit and not from the
  // timeout.
  engine.RunSeconds(1.4);
  // a, then c, then a again: the third hit ends it.
  EXPECT_EQ(a.hits + c.hits, 3);
  EXPECT_EQ(b.hitCount(), 3);
  EXPECT_TRUE(b.isHandedBack());
}

TEST_F(BulletTest, BoomerangWhoseTargetDiesIsReturned) {
  MakePool();
  MakeEnemy(Vec3(0, 1, 3), 0.5f);
  StandInEnemy& next = MakeEnemy(Vec3(5, 1, 3), 0.5f);
  Bullet& b = Fire(12, Vec3(0, 1, 0));
  engine.RunSeconds(0.15);
  ASSERT_TRUE(b.isFollowing());
  // Installed only after the bullet has chosen its target, so the enemy counts as dead while it is
  // already being followed.
  CombatLinks::Get().enemyState = [&](GameObject& go) {
    return &go == &next.gameObject() ? TargetState::Dead : TargetState::Alive;
  };
  engine.Step(1 / 60.f);
  EXPECT_TRUE(b.isHandedBack());
  EXPECT_FALSE(b.isFollowing());
}

TEST_F(BulletTest, FireBulletOnTheGroundLeavesAPatchThatBurnsOutAfter1_3Seconds) {
  MakePool();
  GameObject* ground = engine.scene().CreateObject("Ground");
  ground->SetTag(StringConstants::Ground);
  // The box's top lies at y 0 and the bullet starts at 0.1 with a radius of 0.2, so they overlap
  // from the start and no flight is needed for the contact.
  ground->AddComponent<BoxCollider>(Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
  Bullet& b = Fire(4, Vec3(2, 0.1f, 3));
  Frames(2);  // the first physics step
  ASSERT_TRUE(b.isHandedBack());
  EXPECT_EQ(ShownEffects(), 1);
  std::vector<LavaGround*> patches = engine.scene().FindObjectsOfType<LavaGround>();
  ASSERT_EQ(patches.size(), 1u);
  GameObject& patch = patches[0]->gameObject();
  EXPECT_TRUE(patch.CompareTag(StringConstants::FireGround));
  EXPECT_NEAR(patch.transform().position().y, 0.2f, 1e-4f);
  EXPECT_NEAR(patch.transform().position().x, b.transform().position().x, 1e-4f);
  // The three waits see the patch at full size just before 1 s, shrinking at about 1.2 s and
  // hidden after 1.3 s.
  engine.RunSeconds(0.95);
  EXPECT_FLOAT_EQ(patch.transform().localScale().x, 1.f);
  engine.RunSeconds(0.2);
  EXPECT_TRUE(patch.activeSelf());
  EXPECT_LT(patch.transform().localScale().x, 1.f);
  engine.RunSeconds(0.2);
  EXPECT_FALSE(patch.activeSelf());
  // The next patch reuses it at full size.
  Bullet& again = Fire(7, Vec3(-4, 0.1f, 0));
  Frames(2);
  EXPECT_TRUE(again.isHandedBack());
  EXPECT_TRUE(patch.activeSelf());
  EXPECT_FLOAT_EQ(patch.transform().localScale().x, 1.f);
  // The count takes in hidden patches too: type 7 reused the one left by type 4 and no second was
  // made.
  EXPECT_EQ(engine.scene().FindObjectsOfType<LavaGround>(true).size(), 1u);
}

TEST_F(BulletTest, OtherBulletsIgnoreTheGround) {
  MakePool();
  GameObject* ground = engine.scene().CreateObject("Ground");
  ground->SetTag(StringConstants::Ground);
  ground->AddComponent<BoxCollider>(Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
  Bullet& b = Fire(2, Vec3(2, 0.1f, 3));
  // The same overlapping start as the fire bullet's, with more frames than that one needed to be
  // handed back.
  Frames(5);
  EXPECT_FALSE(b.isHandedBack());
}

TEST_F(BulletTest, DamageFollowsTheUpgradeLevel) {
  MakePool();
  engine.prefs().SetInt("DamagePowerLevel", 3);
  StandInEnemy& enemy = MakeEnemy(Vec3(0, 1, 3));
  Fire(8, Vec3(0, 1, 0));
  engine.RunSeconds(0.3);
  // Base damage 2 for type 8, plus 0.6 for upgrade level 3.
  EXPECT_FLOAT_EQ(enemy.damage, 2.6f);
  // A tagged bullet without the bullet component deals 1.
  GameObject* stray = engine.scene().CreateObject("stray");
  // The tag alone marks the object as a bullet here, and both calls must cope with the absent
  // component.
  stray->SetTag(StringConstants::Bullet);
  EXPECT_FLOAT_EQ(Bullet::DamageOf(*stray), 1.f);
  EXPECT_FLOAT_EQ(Bullet::Hit(*stray, enemy.gameObject()), 1.f);
}

}  // namespace
}  // namespace hc::test
