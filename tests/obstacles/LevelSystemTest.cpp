// The triggered level systems: plates and crowd triggers fire once, what each system does when set
// off, and their records.

#include <gtest/gtest.h>

#include "core/StringConstants.h"
#include "level/LevelJson.h"
#include "level/TransformSaver.h"
#include "obstacles/Boiler.h"
#include "obstacles/BridgeSpike.h"
#include "obstacles/FireWall.h"
#include "obstacles/FirewallGun.h"
#include "obstacles/FirewallSystem.h"
#include "obstacles/MetalBall.h"
#include "obstacles/MetalBallSystem.h"
#include "obstacles/MovingObstacle.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/PoolSystem.h"
#include "obstacles/RotateController.h"
#include "obstacles/RotateObject.h"
#include "obstacles/SpikeBridgeSystem.h"
#include "obstacles/SpikePoolSystem.h"
#include "obstacles/SquashBall.h"
#include "obstacles/SystemTrigger.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Rigidbody.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

namespace Ids = LevelItemIds;
namespace SC = StringConstants;

// Adds what these tests share to the obstacle fixture: a soldier with a body, access to an item's
// plate and crowd trigger through its named parts, and a record of the bullets fired.
class LevelSystems : public ObstacleTest {
 protected:
  // The body is kinematic, so gravity does not move it and a test walks the soldier by translating
  // it.
  GameObject* Soldier(const Vec3& at) {
    GameObject* go = scene().CreateObject("Soldier");
    go->SetTag(SC::Player);
    go->transform().SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    go->AddComponent<CapsuleCollider>(0.3f, 2.f, CapsuleCollider::kY, Vec3(0.f, 1.f, 0.f), true);
    return go;
  }
  PlatformButton* ButtonOf(GameObject& item) { return Part(item, "Button").GetComponent<PlatformButton>(); }
  SystemTrigger* TriggerOf(GameObject& item) { return Part(item, "Trigger").GetComponent<SystemTrigger>(); }

  // Fake bullets for the fire guns: plain dynamic bodies, counted.
  std::vector<GameObject*> bullets;
  // The fire guns get their bullets through this link, so a test has to install it before the
  // first shot. Each bullet handed out is kept in the list, whose size is then the number of
  // shots. Gravity is off so that only the push of the gun moves them.
  void FakeBullets() {
    ObstacleLinks::Get().getBullet = [this](int type) -> GameObject* {
      EXPECT_EQ(type, 2);
      GameObject* b = scene().CreateObject("Bullet");
      b->AddComponent<Rigidbody>()->SetUseGravity(false);
      bullets.push_back(b);
      return b;
    };
  }
};

// ---- Plates and crowd triggers -----------------------------------------------------------------------
TEST_F(LevelSystems, PlatePressedOnceBySoldiersOnlyWithOneEvent) {
  // Set before the press, because the event takes its level from this counter: 4 is reported as
  // level 5.
  engine.prefs().SetInt("LevelCounter", 4);
  GameObject* item = Make(Ids::kFireWall);
  PlatformButton* plate = ButtonOf(*item);
  ASSERT_NE(plate, nullptr);
  int raised = 0;
  plate->buttonEvent.Subscribe([&] { ++raised; });

  GameObject* enemy = scene().CreateObject("Enemy");
  enemy->SetTag(SC::Enemy);
  // Called directly, without physics, so the result depends on the plate's own checks and not on
  // contacts.
  plate->HandleTrigger(*enemy);
  EXPECT_FALSE(plate->isActivated) << "only soldiers press plates";

  GameObject* first = scene().CreateObject("S1");
  first->SetTag(SC::Player);
  // The same soldier twice and then another one: neither repeat may raise the event or log the tap
  // again.
  plate->HandleTrigger(*first);
  plate->HandleTrigger(*first);
  GameObject* second = scene().CreateObject("S2");
  second->SetTag(SC::Player);
  plate->HandleTrigger(*second);
  EXPECT_TRUE(plate->isActivated);
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(EventCount("push_button_tapped"), 1);
  EXPECT_EQ(sink->events().back().level, 5) << "the level played: counter + 1";
  EXPECT_TRUE(sink->events().back().params.empty());
  // The plate also switches its collider off, so it stops meeting the rest of the crowd.
  EXPECT_FALSE(plate->GetComponent<BoxCollider>()->enabled());
  // Read after the press but before time moves on, so it is still the resting height. The plate
  // sinks over the following frames.
  const float y0 = plate->transform().localPosition().y;
  RunTo(0.35);
  EXPECT_NEAR(plate->transform().localPosition().y, y0 + PlatformButton::kPressedHeight, 1e-4f);
}

// The whole path from contact to falling spikes. The soldier starts 4 in front of the plate and
// moves 0.1 a step, so it is over the centre after 40 steps; the limit of 100 ends the loop if no
// contact comes.
TEST_F(LevelSystems, SoldierWalkingOverThePlatePressesItThroughPhysics) {
  GameObject* item = Make(Ids::kSpikeBridge, Vec3(0.f, 0.f, 20.f));
  PlatformButton* plate = ButtonOf(*item);
  const Vec3 over = plate->transform().position();
  GameObject* soldier = Soldier(over + Vec3(0.f, 0.f, -4.f));
  for (int i = 0; i < 100 && !plate->isActivated; ++i) {
    soldier->transform().Translate(Vec3(0.f, 0.f, 0.1f));
    engine.Step(kDt);
  }
  EXPECT_TRUE(plate->isActivated);
  EXPECT_EQ(EventCount("push_button_tapped"), 1);
  auto* bridge = item->GetComponent<SpikeBridgeSystem>();
  ASSERT_FALSE(bridge->spikes.empty());
  EXPECT_FALSE(bridge->spikes[0]->GetComponent<Rigidbody>()->isKinematic()) << "the plate drops the spikes";
}

TEST_F(LevelSystems, CrowdTriggerReleasesTheMetalBallOnce) {
  GameObject* item = Make(Ids::kMetalBallSystem, Vec3(0.f, 0.f, 10.f));
  auto* system = item->GetComponent<MetalBallSystem>();
  MetalBall* ball = system->metalBall.Get();
  ASSERT_NE(ball, nullptr);
  SystemTrigger* trigger = TriggerOf(*item);
  ASSERT_NE(trigger, nullptr);
  // The test never links the two. The trigger has to find the system of its item by itself.
  EXPECT_EQ(trigger->gameSystem(), system);
  RunTo(0.5);
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "the ball waits";
  const Vec3 start = ball->transform().position();

  trigger->Trigger();
  EXPECT_TRUE(trigger->isTriggered);
  EXPECT_TRUE(ball->gameObject().activeSelf());
  // The mesh spins about its own x axis at rotateSpeed degrees a second: summed frame by frame (a
  // frame turns it a few degrees, so no turn is mistaken for its shorter way round).
  ASSERT_NE(ball->ballMesh.Get(), nullptr);
  Transform& mesh = ball->ballMesh->transform();
  ASSERT_GT(ball->rotateSpeed, 0.f);
  float spun = 0.f;
  int offAxisFrames = 0;
  // Half a step is added to the clock so that rounding in the summed time cannot add or drop a
  // frame. From 0.5 to 1.5 the loop covers one second.
  while (engine.time().time() + 0.5 * kDt < 1.5) {
    const Quat before = mesh.localRotation();
    engine.Step(kDt);
    const Quat turn = glm::inverse(before) * mesh.localRotation();  // in the mesh's own frame
    const float angle = AngleBetween(before, mesh.localRotation());
    // Frames with hardly any turn are left out, because normalising an axis close to zero gives
    // noise or NaN.
    if (angle > 1e-3f) {
      // q and -q are the same turn, so the axis is flipped when w is negative. Without that a
      // forward turn could read as one about -x.
      const Vec3 axis = glm::normalize(Vec3(turn.x, turn.y, turn.z)) * (turn.w < 0.f ? -1.f : 1.f);
      offAxisFrames += std::fabs(axis.x - 1.f) > 1e-3f;
    }
    spun += angle;
  }
  EXPECT_EQ(offAxisFrames, 0) << "the ball turns about its own x axis, forwards";
  EXPECT_NEAR(spun, ball->rotateSpeed * 1.f, ball->rotateSpeed * 0.02f) << "one second of spin";
  const Vec3 rolled = ball->transform().position() - start;
  EXPECT_NEAR(rolled.z, -ball->ballSpeed * 1.f, 0.5f) << "rolls back along the road at its speed";
  EXPECT_NEAR(rolled.x, 0.f, 1e-3f);

  // Hidden by hand so that a second release would show: had the trigger worked again, the ball
  // would be active.
  ball->gameObject().SetActive(false);
  trigger->Trigger();
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "a second entry does nothing";
}

// In these three kinds the crowd trigger is tied to its system but must not start it. A second is
// allowed to pass so that a delayed start would show as well.
TEST_F(LevelSystems, CrowdRunningThroughPitFireWallAndBridgeTriggersChangesNothing) {
  FakeBullets();
  GameObject* pit = Make(Ids::kLavaPool);
  GameObject* wall = Make(Ids::kFireWall, Vec3(0.f, 0.f, 40.f));
  GameObject* bridge = Make(Ids::kSpikeBridge, Vec3(0.f, 0.f, 80.f));
  for (GameObject* item : {pit, wall, bridge}) {
    SystemTrigger* t = TriggerOf(*item);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->gameSystem(), nullptr);
    t->Trigger();
  }
  RunTo(1.0);
  EXPECT_FALSE(pit->GetComponent<PoolSystem>()->isOpened);
  EXPECT_FALSE(wall->GetComponent<FirewallSystem>()->isEnabled);
  EXPECT_TRUE(bullets.empty());
  for (const Ref<GameObject>& s : bridge->GetComponent<SpikeBridgeSystem>()->spikes)
    EXPECT_TRUE(s->GetComponent<Rigidbody>()->isKinematic());
}

// ---- What each system does ------------------------------------------------------------------------------
TEST_F(LevelSystems, LavaPitOpensTakesItsEnemiesAndShuts) {
  GameObject* item = Make(Ids::kLavaPool);
  auto* pit = item->GetComponent<PoolSystem>();
  // Checked first because the steps below rely on the third enemy being the one that shuts the
  // pit.
  ASSERT_EQ(pit->maxDropCount, 3.f);
  pit->DropEnemy();
  EXPECT_EQ(pit->currentDropCount, 0.f) << "a closed pit counts nobody";

  GameObject* soldier = scene().CreateObject("S");
  soldier->SetTag(SC::Player);
  ButtonOf(*item)->HandleTrigger(*soldier);
  EXPECT_TRUE(pit->isOpened);
  RunTo(0.8);
  // Open, the doors stand at z = 3 and -3 at height 0.11. Shut, as checked further down, they are
  // back at 0.81 and -0.87 at height 0.1.
  EXPECT_NEAR(glm::length(pit->frontDoor->transform().localPosition() - Vec3(0.f, 0.11f, 3.f)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(pit->rearDoor->transform().localPosition() - Vec3(0.f, 0.11f, -3.f)), 0.f, 1e-4f);

  pit->DropEnemy();
  pit->DropEnemy();
  EXPECT_TRUE(pit->isOpened);
  pit->DropEnemy();
  EXPECT_FALSE(pit->isOpened) << "the third enemy shuts it";
  pit->DropEnemy();
  EXPECT_EQ(pit->currentDropCount, 3.f) << "a fourth enemy is not taken";
  RunTo(1.6);
  EXPECT_NEAR(glm::length(pit->frontDoor->transform().localPosition() - Vec3(0.f, 0.1f, 0.81f)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(pit->rearDoor->transform().localPosition() - Vec3(0.f, 0.1f, -0.87f)), 0.f, 1e-4f);

  // Opened again through its operation, it takes three more.
  pit->OpenPool();
  // Opening has to start the count again. With the earlier 3 left in place, the pit could not stay
  // open after this enemy and shut on the third.
  pit->DropEnemy();
  EXPECT_TRUE(pit->isOpened);
  pit->DropEnemy();
  pit->DropEnemy();
  EXPECT_FALSE(pit->isOpened);
  EXPECT_TRUE(Part(*item, "Pit").CompareTag(SC::PoolSystem));
}

TEST_F(LevelSystems, SpikePitSwingsItsTrapdoorsDownAndUp) {
  GameObject* item = Make(Ids::kSpikePool);
  auto* pit = item->GetComponent<PoolSystem>();
  ASSERT_EQ(pit->poolType, PoolType::SpikePool);
  pit->OpenPool();
  // RunTo takes a time on the engine's clock, not a duration, so 0.35 and then 0.7 give each swing
  // 0.35 seconds.
  RunTo(0.35);
  EXPECT_LT(AngleBetween(pit->frontDoor->transform().localRotation(), QuatFromEuler(-90.f, 0.f, 0.f)), 0.1f);
  // The rear door faces the other way, turned 180 degrees about y both open and shut, so both
  // doors make the same swing of -90 degrees about x.
  EXPECT_LT(AngleBetween(pit->rearDoor->transform().localRotation(), QuatFromEuler(-90.f, 180.f, 0.f)), 0.1f);
  pit->ClosePool();
  RunTo(0.7);
  EXPECT_LT(AngleBetween(pit->frontDoor->transform().localRotation(), Quat(1, 0, 0, 0)), 0.1f);
  EXPECT_LT(AngleBetween(pit->rearDoor->transform().localRotation(), QuatFromEuler(0.f, 180.f, 0.f)), 0.1f);
}

TEST_F(LevelSystems, PitWithItsOwnButtonPressesTheButtonWhenItOpens) {
  GameObject* item = Make(Ids::kSpikePoolWithButton);
  auto* pit = item->GetComponent<SpikePoolSystem>();
  ASSERT_NE(pit, nullptr);
  // Looked up by the base type, which must return this derived system.
  EXPECT_EQ(item->GetComponentInChildren<PoolSystem>(), pit) << "enemies find it as a pit";
  pit->OpenPool();
  RunTo(0.8);
  EXPECT_NEAR(pit->buttonObject->transform().localPosition().y, PlatformButton::kPressedHeight, 1e-4f);
  EXPECT_NEAR(pit->frontDoor->transform().localPosition().z, 3.f, 1e-4f) << "slides like a lava pit";
  for (int i = 0; i < 4; ++i) pit->DropEnemy();
  EXPECT_FALSE(pit->isOpened);
  LevelItemData record;
  pit->SaveData(record);
  EXPECT_FALSE(record.poolSystemData.has_value()) << "no record of its own";
}

TEST_F(LevelSystems, SpikeBridgeDropsPairsAndLeavesAnOddSpike) {
  // Five spikes built by hand, kinematic so that they hang until released. Pairs go 0.1 seconds
  // apart: 0 and 1 at once, then 2 and 3, checked at 0.05 and 0.12 on either side of that moment.
  // Spike 4 has no partner and stays up however long the test runs.
  GameObject* root = scene().CreateObject("Bridge");
  std::vector<Rigidbody*> bodies;
  auto* bridge = root->AddComponent<SpikeBridgeSystem>();
  for (int i = 0; i < 5; ++i) {
    GameObject* s = scene().CreateObject("Spike" + std::to_string(i), &root->transform());
    s->transform().SetLocalPosition(Vec3(static_cast<float>(i), 5.f, 0.f));
    auto* rb = s->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    bodies.push_back(rb);
    bridge->spikes.emplace_back(s);
  }
  bridge->DropSpikes();
  EXPECT_FALSE(bodies[0]->isKinematic());
  EXPECT_FALSE(bodies[1]->isKinematic());
  EXPECT_TRUE(bodies[2]->isKinematic());
  RunTo(0.05);
  EXPECT_TRUE(bodies[2]->isKinematic()) << "the next pair 0.1 s later";
  RunTo(0.12);
  EXPECT_FALSE(bodies[2]->isKinematic());
  EXPECT_FALSE(bodies[3]->isKinematic());
  RunTo(1.0);
  EXPECT_TRUE(bodies[4]->isKinematic()) << "the odd last spike stays";
}

TEST_F(LevelSystems, BridgeSpikesFallShatterOnTheRoadAndGo) {
  GameObject* item = Make(Ids::kSpikeBridge, Vec3(0.f, 0.f, 30.f));
  auto* bridge = item->GetComponent<SpikeBridgeSystem>();
  // Six spikes make three pairs, the last of them released at 0.2 seconds, which leaves time for
  // all to land before the check at 2.0.
  ASSERT_EQ(bridge->spikes.size(), 6u);
  for (const Ref<GameObject>& s : bridge->spikes) EXPECT_TRUE(s->CompareTag(SC::EnemyKiller));
  bridge->DropSpikes();
  RunTo(0.5);
  EXPECT_LT(bridge->spikes[0]->transform().position().y, 4.f) << "falling";
  RunTo(2.0);
  // The list keeps its six entries. A Ref tests false once its object is destroyed, so each entry
  // is checked and not the size of the list.
  for (const Ref<GameObject>& s : bridge->spikes) EXPECT_FALSE(s) << "shattered and destroyed";
  EXPECT_EQ(scene().FindObjectsOfType<ParticleEffect>().size(), 6u);
}

// Six guns fire together about every 0.15 seconds: 6 bullets until 0.14, 12 by 0.16. Forty volleys
// make 40 x 6 = 240, the last at about 39 x 0.15 = 5.85 seconds, so the check at 7.0 comes after
// the end.
TEST_F(LevelSystems, FireWallFiresFortyVolleysFromEveryGunOnce) {
  FakeBullets();
  GameObject* item = Make(Ids::kFireWall, Vec3(0.f, 0.f, 10.f));
  auto guns = item->GetComponentsInChildren<FirewallGun>();
  ASSERT_EQ(guns.size(), 6u);
  auto* system = item->GetComponent<FirewallSystem>();
  system->EnableSystem();
  ASSERT_EQ(bullets.size(), 6u) << "the first volley at once";
  const Transform& muzzle = guns[0]->fireTransform->transform();
  // Compared before time moves on, since the bullet leaves the muzzle in the steps that follow.
  EXPECT_NEAR(glm::length(bullets[0]->transform().position() - muzzle.position()), 0.f, 1e-4f);
  EXPECT_LT(AngleBetween(bullets[0]->transform().rotation(), muzzle.rotation()), 0.1f);
  RunTo(0.14);
  EXPECT_EQ(bullets.size(), 6u);
  RunTo(0.16);
  EXPECT_EQ(bullets.size(), 12u);
  // Called again while the volleys are running. A second series would take the total above 240.
  system->EnableSystem();
  RunTo(7.0);
  EXPECT_EQ(bullets.size(), 240u) << "40 volleys of 6, and no restart";
  EXPECT_GT(bullets[0]->GetComponent<Rigidbody>()->velocity().z, 0.f) << "pushed along the muzzle";
}

TEST_F(LevelSystems, FireGunFiresByItselfWhileSwitchedOnAndFireWallOnTheSpaceKey) {
  FakeBullets();
  GameObject* item = Make(Ids::kFireWall);
  auto guns = item->GetComponentsInChildren<FirewallGun>();
  // Only this gun fires on its own timer. A shot comes once more than 0.3 seconds have gathered,
  // so the first second holds three, shortly after 0.3, 0.6 and 0.9.
  guns[0]->isFireOn = true;
  guns[0]->firePeriod = 0.3f;
  RunTo(1.0);
  EXPECT_EQ(bullets.size(), 3u) << "once the timer is past 0.3 s";
  // Cleared so that only the shots from the key are counted.
  bullets.clear();
  // Held for one step and released for the next, which makes a single press; each of the six guns
  // may answer it once.
  engine.input().SetKey(Key::Space, true);
  engine.Step(kDt);
  engine.input().SetKey(Key::Space, false);
  engine.Step(kDt);
  EXPECT_EQ(bullets.size(), 6u) << "one shot from every gun";
}

TEST_F(LevelSystems, BoilerTipsAndSpillsItsLava) {
  GameObject* item = Make(Ids::kBoiler);
  auto* boiler = item->GetComponent<Boiler>();
  GameObject* soldier = scene().CreateObject("S");
  soldier->SetTag(SC::Player);
  ButtonOf(*item)->HandleTrigger(*soldier);
  auto* fx = boiler->liquidParticle->GetComponent<ParticleEffect>();
  // The checks at 0.45 and 0.55 bracket the start of the pouring, which comes about half a second
  // into the tipping and not with the press.
  RunTo(0.45);
  EXPECT_FALSE(fx->isPlaying());
  RunTo(0.55);
  EXPECT_TRUE(fx->isPlaying());
  RunTo(1.0);
  // onRotateTarget is a marker whose rotation gives the tipped pose. lavaSpillTransform below does
  // the same for the place and size of the spilled lava.
  EXPECT_LT(AngleBetween(boiler->boilerRotater->transform().localRotation(),
                         boiler->onRotateTarget->transform().localRotation()),
            0.1f);
  GameObject& lava = *boiler->lavaOnSpill;
  EXPECT_TRUE(lava.activeSelf());
  EXPECT_TRUE(lava.CompareTag(SC::FireGround));
  // The lava spreads gradually, so its scale and position are compared only after it has had time
  // to reach the marker.
  RunTo(4.9);
  EXPECT_NEAR(glm::length(lava.transform().localScale() - boiler->lavaSpillTransform->transform().localScale()), 0.f,
              1e-3f);
  EXPECT_NEAR(glm::length(lava.transform().position() - boiler->lavaSpillTransform->transform().position()), 0.f,
              1e-3f);
}

// ---- Records --------------------------------------------------------------------------------------------
LevelItemData Saved(GameObject& item) {
  // SaveItem appends to a level, so a temporary one takes the record. at(0) throws if nothing was
  // saved, where an index would read past the end.
  NewLevelData level;
  item.GetComponent<TransformSaver>()->SaveItem(level);
  return level.levelItemDatas.at(0);
}

// Uses the length of the difference, so one tolerance covers all three axes.
void ExpectNear(const Vec3& a, const Vec3& b) { EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4f); }

TEST_F(LevelSystems, PoolRecordRoundTripsThroughTheLevelFile) {
  GameObject* item = Make(Ids::kSpikePool, Vec3(3.f, 0.f, 50.f), 90.f);
  auto* pit = item->GetComponent<PoolSystem>();
  pit->maxDropCount = 4.f;
  // The trigger's position and rotation are set and read back as world values. They must come out
  // the same although the item stands at (3, 0, 50) and is turned by 90 degrees.
  GameObject& trigger = *pit->triggerTransform;
  trigger.transform().SetPosition(Vec3(1.f, 0.f, 44.f));
  trigger.transform().SetRotation(AngleAxis(30.f, kUp));
  trigger.transform().SetLocalScale(Vec3(2.f, 1.f, 3.f));
  NewLevelData level;
  item->GetComponent<TransformSaver>()->SaveItem(level);
  // Goes through the JSON text and not just the record in memory, so the pool fields are tested in
  // the writer and the parser as well.
  const LevelReadResult read = ParseLevelJson(LevelToJson(level), "round trip");
  ASSERT_TRUE(read.level.has_value());
  const LevelItemData& record = read.level->levelItemDatas.at(0);
  ASSERT_TRUE(record.poolSystemData.has_value());

  // The record of a spike pit is loaded into a lava pit on purpose. The type has to change to the
  // recorded one, which a copy of the same kind could not show.
  GameObject* copy = Make(Ids::kLavaPool);
  copy->GetComponent<TransformSaver>()->LoadItem(record);
  auto* loaded = copy->GetComponent<PoolSystem>();
  EXPECT_EQ(loaded->poolType, PoolType::SpikePool);
  EXPECT_EQ(loaded->maxDropCount, 4.f);
  const Transform& t = loaded->triggerTransform->transform();
  ExpectNear(t.position(), Vec3(1.f, 0.f, 44.f));
  EXPECT_LT(AngleBetween(t.rotation(), AngleAxis(30.f, kUp)), 0.05f);
  ExpectNear(t.localScale(), Vec3(2.f, 1.f, 3.f));
  ExpectNear(copy->transform().position(), Vec3(3.f, 0.f, 50.f));
}

TEST_F(LevelSystems, MetalBallRecordRoundTrips) {
  GameObject* item = Make(Ids::kMetalBallSystem, Vec3(0.f, 0.f, 30.f));
  // Starts from a saved record so that the item's id and placement stay valid while the ball and
  // trigger values are replaced.
  LevelItemData record = Saved(*item);
  ASSERT_TRUE(record.metalBallData.has_value());
  MetalBallData& d = *record.metalBallData;
  d.ballSpeed = 14.f;
  d.rotateSpeed = 500.f;
  d.metalBallPos = Vec3(2.f, 0.f, 90.f);
  d.metalBallRot = AngleAxis(180.f, kUp);
  d.metalBallScale = Vec3(1.5f);
  d.triggerPos = Vec3(0.f, 0.f, 40.f);
  d.triggerRot = AngleAxis(10.f, kUp);
  d.triggerScale = Vec3(1.2f, 1.f, 1.f);

  GameObject* copy = Make(Ids::kMetalBallSystem);
  copy->GetComponent<TransformSaver>()->LoadItem(record);
  // Saving the loaded copy closes the circle, so a value missed by either LoadItem or SaveItem
  // shows as a difference from the record.
  const LevelItemData again = Saved(*copy);
  ASSERT_TRUE(again.metalBallData.has_value());
  const MetalBallData& e = *again.metalBallData;
  EXPECT_EQ(e.ballSpeed, 14.f);
  EXPECT_EQ(e.rotateSpeed, 500.f);
  ExpectNear(e.metalBallPos, d.metalBallPos);
  EXPECT_LT(AngleBetween(e.metalBallRot, d.metalBallRot), 0.05f);
  ExpectNear(e.metalBallScale, d.metalBallScale);
  ExpectNear(e.triggerPos, d.triggerPos);
  EXPECT_LT(AngleBetween(e.triggerRot, d.triggerRot), 0.05f);
  ExpectNear(e.triggerScale, d.triggerScale);
}

// Both kinds keep the pose of their trigger in the shared gameSystemData record, so one loop tests
// them alike.
TEST_F(LevelSystems, TriggerRecordsOfFireWallAndSpikeBridgeRoundTrip) {
  for (int id : {Ids::kFireWall, Ids::kSpikeBridge}) {
    LevelItemData record;
    record.levelItemID = id;
    record.gameSystemData = GameSystemData();
    record.gameSystemData->triggerPos = Vec3(4.f, 0.f, 12.f);
    record.gameSystemData->triggerRot = AngleAxis(-90.f, kUp);
    record.gameSystemData->triggerScale = Vec3(1.f, 2.f, 1.f);
    GameObject* item = Make(id);
    item->GetComponent<TransformSaver>()->LoadItem(record);
    const LevelItemData again = Saved(*item);
    ASSERT_TRUE(again.gameSystemData.has_value()) << id;
    ExpectNear(again.gameSystemData->triggerPos, record.gameSystemData->triggerPos);
    EXPECT_LT(AngleBetween(again.gameSystemData->triggerRot, record.gameSystemData->triggerRot), 0.05f);
    ExpectNear(again.gameSystemData->triggerScale, record.gameSystemData->triggerScale);
    EXPECT_EQ(again.levelItemID, id);
  }
}

TEST_F(LevelSystems, HazardRecordsRoundTrip) {
  // One record carries the data of several hazards at once. Each item below must take the part
  // that belongs to its components and pass over the rest.
  LevelItemData record;
  record.movingObstacleData = MovingObstacleData{true};
  record.rotateObject = RotateObjectData{75.f, Vec3(0.f, 0.f, 1.f)};
  record.SquashBallData = SquashBallData{1.5f};
  record.rotaterData = RotaterData();
  record.rotaterData->pos = Vec3(10.f, 0.f, 10.f);
  record.rotaterData->rot = AngleAxis(-90.f, kUp);
  record.rotaterData->scale = Vec3(1.f, 1.f, 2.f);
  record.obstacleData = ObstacleData{123};

  struct Case {
    int id;
    const char* what;
  };
  for (const Case& c : {Case{Ids::kHorizontalSecond, "moving"}, Case{Ids::kTurningChopper, "rotating"},
                        Case{Ids::kSquashBall, "squash"}, Case{Ids::kBend, "bend"}}) {
    // Set for each case, so the record names the kind it is loaded into.
    record.levelItemID = c.id;
    GameObject* item = Make(c.id);
    item->GetComponent<TransformSaver>()->LoadItem(record);
    const LevelItemData again = Saved(*item);
    EXPECT_EQ(again.levelItemID, c.id) << c.what;
    if (c.id == Ids::kHorizontalSecond) {
      ASSERT_TRUE(again.movingObstacleData.has_value());
      EXPECT_TRUE(again.movingObstacleData->isMovingRight);
      EXPECT_EQ(again.obstacleData->obstacleId, 123);
    } else if (c.id == Ids::kTurningChopper) {
      ASSERT_TRUE(again.rotateObject.has_value());
      EXPECT_EQ(again.rotateObject->rotateSpeed, 75.f);
      ExpectNear(again.rotateObject->rotateVector, Vec3(0.f, 0.f, 1.f));
    } else if (c.id == Ids::kSquashBall) {
      ASSERT_TRUE(again.SquashBallData.has_value());
      EXPECT_EQ(again.SquashBallData->firstTimeDelay, 1.5f);
    } else {
      ASSERT_TRUE(again.rotaterData.has_value());
      ExpectNear(again.rotaterData->pos, Vec3(10.f, 0.f, 10.f));
      EXPECT_LT(AngleBetween(again.rotaterData->rot, AngleAxis(-90.f, kUp)), 0.05f);
      ExpectNear(again.rotaterData->scale, Vec3(1.f, 1.f, 2.f));
      // The loaded record did carry obstacle id 123. Its absence here shows that saving goes by
      // the components the item has and does not repeat what was loaded.
      EXPECT_FALSE(again.obstacleData.has_value()) << "a bend is no hazard";
    }
  }
}

// ---- Bad input ------------------------------------------------------------------------------------------
TEST_F(LevelSystems, PoolRecordWithANegativeDropCountKeepsTheTemplateCount) {
  GameObject* item = Make(Ids::kLavaPool);
  LevelItemData record = Saved(*item);
  record.poolSystemData->maxDropCount = -2.f;
  // The bad count is skipped on loading, so the 3 that the item was built with stays in force.
  item->GetComponent<TransformSaver>()->LoadItem(record);
  auto* pit = item->GetComponent<PoolSystem>();
  EXPECT_EQ(pit->maxDropCount, 3.f);
  // Exactly one line: the refused value is reported, and not more than once.
  EXPECT_EQ(LinesContaining("maxDropCount"), 1);
  pit->OpenPool();
  pit->DropEnemy();
  EXPECT_TRUE(pit->isOpened) << "still takes its three";
}

TEST_F(LevelSystems, MetalBallRecordWithZeroSpeedKeepsTheTemplateSpeed) {
  GameObject* item = Make(Ids::kMetalBallSystem);
  LevelItemData record = Saved(*item);
  record.metalBallData->ballSpeed = 0.f;
  record.metalBallData->metalBallPos = Vec3(0.f, 0.f, 40.f);
  item->GetComponent<TransformSaver>()->LoadItem(record);
  MetalBall* ball = item->GetComponent<MetalBallSystem>()->metalBall.Get();
  EXPECT_EQ(ball->ballSpeed, 10.f);
  EXPECT_EQ(LinesContaining("ballSpeed"), 1);
  // Starts the ball directly, in place of a crowd entering the trigger.
  item->GetComponent<MetalBallSystem>()->Activate();
  RunTo(1.0);
  // From z = 40 at the template's 10 a second the ball is near 30 after one second, well below the
  // limit of 35.
  EXPECT_LT(ball->transform().position().z, 35.f) << "it rolls";
}

TEST_F(LevelSystems, SystemsMissingTheirPartsLogOnceAndDoNothing) {
  // A metal ball system with neither ball nor trigger, a pit without doors or trigger, a fire wall and
  // spike bridge without triggers, a boiler without parts, a trigger with no system above it.
  GameObject* root = scene().CreateObject("Broken");
  auto* ballSystem = root->AddComponent<MetalBallSystem>();
  auto* pit = root->AddComponent<PoolSystem>();
  auto* wall = root->AddComponent<FirewallSystem>();
  auto* bridge = root->AddComponent<SpikeBridgeSystem>();
  auto* boiler = root->AddComponent<Boiler>();
  GameObject* lone = scene().CreateObject("LoneTrigger");
  auto* trigger = lone->AddComponent<SystemTrigger>();
  // Seven lines for six components, so it is not simply one line for each. The count is taken
  // before the calls below and covers only what is logged while the components are added.
  EXPECT_EQ(LinesContaining("Level system"), 7);

  LevelItemData record;
  record.metalBallData = MetalBallData();
  record.poolSystemData = PoolSystemData();
  record.gameSystemData = GameSystemData();
  // From here each operation runs on components without their parts and must return without
  // touching what is missing. The run to 7.0 gives delayed steps, such as later volleys, their
  // turn as well.
  ballSystem->LoadData(record);
  pit->LoadData(record);
  wall->LoadData(record);
  bridge->LoadData(record);
  ballSystem->Activate();
  pit->OpenPool();
  pit->DropEnemy();
  wall->EnableSystem();
  bridge->DropSpikes();
  boiler->BoilThemAll();
  trigger->Trigger();
  // The trigger counts as used even though it has no system to set off.
  EXPECT_TRUE(trigger->isTriggered);
  RunTo(7.0);
  NewLevelData level;
  // The record already holds metal ball data from above, and saving without a ball or trigger must
  // leave it present.
  ballSystem->SaveData(record);
  pit->SaveData(record);
  wall->SaveData(record);
  EXPECT_TRUE(record.metalBallData.has_value());
}

TEST_F(LevelSystems, SquashBallWithANegativeDelayStartsAtOnce) {
  GameObject* item = Make(Ids::kSquashBall);
  LevelItemData record;
  record.SquashBallData = SquashBallData{-3.f};
  // Loads through the component alone, so the item's placement is not touched.
  item->GetComponent<SquashBall>()->LoadData(record);
  // The delay ends at 0 and not at -3, with a single line in the log.
  EXPECT_EQ(item->GetComponent<SquashBall>()->firstTimeDelay, 0.f);
  EXPECT_EQ(LinesContaining("firstTimeDelay"), 1);
  RunTo(1.2);
  // With no wait the ball is at height 5 by 1.2 seconds. A delay left in place would shift its
  // motion and miss this narrow tolerance.
  EXPECT_NEAR(item->transform().position().y, 5.f, 0.01f);
}

}  // namespace
}  // namespace hc
