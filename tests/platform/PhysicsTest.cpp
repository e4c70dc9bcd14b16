#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"

namespace hc {
namespace {

constexpr float kStep = 0.02f;  // exactly one physics step per frame

// Records the contact hooks it receives as "<id>.Enter:<other object>".
class ContactLog : public Component {
 public:
  ContactLog(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  std::function<void(Collider&)> onEnter;
  Collision lastCollision;

 protected:
  void OnTriggerEnter(Collider& o) override {
    Note("Enter", o);
    if (onEnter) onEnter(o);
  }
  void OnTriggerStay(Collider& o) override { Note("Stay", o); }
  void OnTriggerExit(Collider& o) override { Note("Exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    lastCollision = c;
    Note("Collision", *c.collider);
  }

 private:
  void Note(const char* what, Collider& o) { log_->push_back(id_ + "." + what + ":" + o.gameObject().name()); }
  std::vector<std::string>* log_;
  std::string id_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  GameObject* Make(const std::string& name, const Vec3& pos, Transform* parent = nullptr) {
    GameObject* go = engine->scene().CreateObject(name, parent);
    go->transform().SetPosition(pos);
    return go;
  }
  ContactLog* Watch(GameObject* go, const std::string& id) { return go->AddComponent<ContactLog>(&log, id); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  void Frame(int n = 1) { engine->Run(n, kStep); }

  std::vector<std::string> log;  // outlives the engine
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

using Log_ = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerEnterStayExitWithKinematicBody) {
  GameObject* mover = Make("mover", {0, 0, 0});
  mover->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  mover->AddComponent<Rigidbody>()->SetKinematic(true);
  Watch(mover, "m");
  GameObject* wall = Make("wall", {3, 0, 0});
  wall->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f));
  Watch(wall, "w");

  Frame();
  EXPECT_TRUE(Take().empty());
  mover->transform().SetPosition({2.2f, 0, 0});  // moved by the game, synced before the step
  Frame();
  EXPECT_EQ(Take(), (Log_{"m.Enter:wall", "w.Enter:mover"}));
  Frame();
  EXPECT_EQ(Take(), (Log_{"m.Stay:wall", "w.Stay:mover"}));
  mover->transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(Take(), (Log_{"m.Exit:wall", "w.Exit:mover"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, ContactRulesNeedABodyAndATrigger) {
  struct Case {
    const char* what;
    bool triggerA, bodyA, kinematicA;
    bool triggerB, bodyB;
    bool contact;
  };
  const Case cases[] = {
      {"trigger + kinematic body vs static solid", true, true, true, false, false, true},
      {"trigger vs static solid, no body", true, false, false, false, false, false},
      {"two triggers, no body", true, false, false, true, false, false},
      {"trigger vs trigger with kinematic body", true, false, false, true, true, true},
      {"kinematic solid vs static solid", false, true, true, false, false, false},
      {"dynamic trigger vs static solid", true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    engine.reset();
    engine = std::make_unique<Engine>();
    Physics::SetGravity(Vec3(0.f));
    GameObject* a = Make("a", {0, 0, 0});
    a->AddComponent<SphereCollider>(0.5f, Vec3(0.f), c.triggerA);
    if (c.bodyA) a->AddComponent<Rigidbody>()->SetKinematic(c.kinematicA);
    GameObject* b = Make("b", {0.5f, 0, 0});
    b->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f), c.triggerB);
    if (c.bodyB) b->AddComponent<Rigidbody>()->SetKinematic(true);
    Watch(a, "a");
    Frame();
    const Log_ got = Take();
    if (c.contact)
      EXPECT_EQ(got, (Log_{"a.Enter:b"})) << c.what;
    else
      EXPECT_TRUE(got.empty()) << c.what << ": " << (got.empty() ? "" : got[0]);
  }
}

TEST_F(PhysicsTest, ChildCollidersReportThroughTheParentsBody) {
  GameObject* army = Make("army", {0, 0, 0});
  army->AddComponent<Rigidbody>()->SetKinematic(true);
  Watch(army, "army");
  GameObject* sensor = Make("sensor", {0, 0, 0}, &army->transform());
  sensor->AddComponent<CapsuleCollider>(0.3f, 2.f, CapsuleCollider::kY, Vec3(0.f), true);
  Watch(sensor, "sensor");
  GameObject* gate = Make("gate", {0, 0, 5});
  gate->AddComponent<BoxCollider>(Vec3(0.f), Vec3(4, 2, 0.5f), true);  // a trigger without a body

  Frame();
  EXPECT_TRUE(Take().empty());
  ASSERT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), army->GetComponent<Rigidbody>());
  army->transform().SetPosition({0, 0, 4.8f});  // the parent carries the sensor
  Frame();
  EXPECT_EQ(Take(), (Log_{"sensor.Enter:gate", "army.Enter:gate"}));
}

// Disable, deactivate and destroy of either side during a contact.
TEST_F(PhysicsTest, LeavingTheWorldDuringAContact) {
  struct Setup {
    GameObject* mover;
    GameObject* wall;
  };
  auto build = [&] {
    engine.reset();
    engine = std::make_unique<Engine>();
    Setup s{Make("mover", {0, 0, 0}), Make("wall", {0.5f, 0, 0})};
    s.mover->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
    s.mover->AddComponent<Rigidbody>()->SetKinematic(true);
    Watch(s.mover, "m");
    s.wall->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f));
    Watch(s.wall, "w");
    Frame();
    EXPECT_EQ(Take(), (Log_{"m.Enter:wall", "w.Enter:mover"}));
    return s;
  };

  {  // Disabling the collider: both objects are still active and hear the exit.
    Setup s = build();
    s.mover->GetComponent<Collider>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Log_{"m.Exit:wall", "w.Exit:mover"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    s.mover->GetComponent<Collider>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Log_{"m.Enter:wall", "w.Enter:mover"}));
  }
  {  // Deactivating the object: only the other side hears it.
    Setup s = build();
    s.mover->SetActive(false);
    Frame();
    EXPECT_EQ(Take(), (Log_{"w.Exit:mover"}));
    Frame();
    EXPECT_TRUE(Take().empty());
  }
  {  // Destroying the object: no callback names it again.
    Setup s = build();
    engine->scene().Destroy(s.mover);  // at the end of the frame, after this frame's step
    Frame();
    EXPECT_EQ(Take(), (Log_{"m.Stay:wall", "w.Stay:mover"}));
    Frame(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine->physics().triggerPairCount(), 0u);
  }
  {  // Destroying the static side at once.
    Setup s = build();
    engine->scene().DestroyImmediate(s.wall);
    Frame(2);
    EXPECT_TRUE(Take().empty());
  }
}

// Many colliders leaving the world in one frame (a hazard killing a crowd): every one of their pairs
// ends once, the exits come in the order the colliders left and, for each, in the order of its
// pairs, and what stays behind keeps its pairs; coming back makes them anew.
TEST_F(PhysicsTest, ACrowdLeavingTheWorldAtOnce) {
  struct Case {
    const char* name;
    int soldiers;
    int every;       // soldier i leaves when i % every == 0
    bool backwards;  // they leave from the last one
    bool flicker;    // the first to leave comes back and leaves again in the same frame
  };
  const Case cases[] = {
      {"a few", 12, 2, false, false},
      {"most of a crowd, from the back", 150, 1, true, false},
      {"every third, one flickering", 150, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    engine = std::make_unique<Engine>();
    Take();
    for (const char* wall : {"a", "b"}) {  // the walls' colliders are made first: their pairs sort first
      GameObject* w = Make(wall, {0, 0, 0});
      w->AddComponent<BoxCollider>(Vec3(0.f), Vec3(40.f));
      Watch(w, wall);
    }
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < c.soldiers; ++i) {
      // A metre apart: the soldiers touch the walls, not each other.
      GameObject* s = Make("s" + std::to_string(i), {static_cast<float>(i % 15), 0, static_cast<float>(i / 15)});
      s->AddComponent<SphereCollider>(0.3f, Vec3(0.f), true);
      s->AddComponent<Rigidbody>()->SetKinematic(true);
      soldiers.push_back(s);
    }
    Frame();
    Take();
    ASSERT_EQ(engine->physics().triggerPairCount(), 2u * soldiers.size());

    std::vector<GameObject*> leaving;
    for (size_t i = 0; i < soldiers.size(); ++i)
      if (i % static_cast<size_t>(c.every) == 0) leaving.push_back(soldiers[i]);
    if (c.backwards) std::reverse(leaving.begin(), leaving.end());
    Log_ exits;
    for (GameObject* s : leaving) {
      s->SetActive(false);
      if (c.flicker && s == leaving.front()) {
        s->SetActive(true);
        s->SetActive(false);
      }
      for (const char* wall : {"a", "b"}) exits.push_back(std::string(wall) + ".Exit:" + s->name());
    }
    Frame();
    Log_ heard;
    size_t stays = 0;
    for (const std::string& line : Take()) {
      if (line.find(".Exit:") != std::string::npos) heard.push_back(line);
      stays += line.find(".Stay:") != std::string::npos;
    }
    EXPECT_EQ(heard, exits);
    const size_t staying = soldiers.size() - leaving.size();
    EXPECT_EQ(stays, 2 * staying);
    EXPECT_EQ(engine->physics().triggerPairCount(), 2 * staying);

    for (GameObject* s : leaving) s->SetActive(true);
    Frame();
    size_t enters = 0;
    for (const std::string& line : Take()) enters += line.find(".Enter:") != std::string::npos;
    EXPECT_EQ(enters, 2 * leaving.size());
    EXPECT_EQ(engine->physics().triggerPairCount(), 2u * soldiers.size());
  }
}

// Colliders are told from other components without a dynamic_cast; every collider kind is one.
TEST_F(PhysicsTest, EveryColliderKindIsTold) {
  GameObject* go = Make("parts", {0, 0, 0});
  Component* box = go->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f));
  Component* sphere = go->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  Component* capsule = go->AddComponent<CapsuleCollider>(0.3f, 2.f);
  Component* body = go->AddComponent<Rigidbody>();
  Component* other = Watch(go, "w");
  struct Case {
    Component* component;
    bool collider;
  };
  for (const Case& c : {Case{box, true}, Case{sphere, true}, Case{capsule, true}, Case{body, false}, Case{other, false},
                        Case{nullptr, false}}) {
    EXPECT_EQ(Collider::Of(c.component) != nullptr, c.collider);
    EXPECT_EQ(Collider::Of(c.component), c.component ? dynamic_cast<Collider*>(c.component) : nullptr);
  }
  EXPECT_EQ(go->GetComponent<Collider>(), box);
  std::vector<Collider*> all;
  go->GetComponents<Collider>(all);
  EXPECT_EQ(all, (std::vector<Collider*>{static_cast<Collider*>(box), static_cast<Collider*>(sphere),
                                         static_cast<Collider*>(capsule)}));
}

TEST_F(PhysicsTest, HooksMayDestroyEitherSide) {
  // A bullet trigger hits three enemies in one step; the first hook destroys the bullet, so the
  // other two contacts must not be delivered with a dead collider. A second bullet's hook destroys
  // the enemy it hit while another component on that enemy is still to be told.
  GameObject* bullet = Make("bullet", {0, 0, 0});
  bullet->AddComponent<SphereCollider>(1.f, Vec3(0.f), true);
  bullet->AddComponent<Rigidbody>()->SetUseGravity(false);
  ContactLog* bl = Watch(bullet, "bullet");
  bl->onEnter = [&](Collider&) { engine->scene().DestroyImmediate(bullet); };
  for (int i = 0; i < 3; ++i) {
    GameObject* enemy = Make("enemy" + std::to_string(i), {0.5f * static_cast<float>(i), 0, 0});
    enemy->AddComponent<CapsuleCollider>(0.3f, 1.8f);
  }
  GameObject* axe = Make("axe", {20, 0, 0});
  axe->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  axe->AddComponent<Rigidbody>()->SetKinematic(true);
  GameObject* target = Make("target", {20, 0, 0});
  target->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f));
  ContactLog* killer = Watch(target, "first");
  killer->onEnter = [&](Collider& other) { engine->scene().DestroyImmediate(&other.gameObject()); };
  Watch(target, "second");

  Frame(3);
  const Log_ got = Take();
  EXPECT_EQ(got, (Log_{"bullet.Enter:enemy0", "first.Enter:axe"}));
  EXPECT_EQ(engine->physics().triggerPairCount(), 0u);
}

TEST_F(PhysicsTest, LayerMatrixFiltersPairs) {
  constexpr int kSoldier = 7, kEnemy = 8, kBullet = 9;
  Physics::SetLayerCollision(kSoldier, kSoldier, false);
  Physics::SetLayerCollision(kBullet, kEnemy, false);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kSoldier, kSoldier));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kEnemy, kBullet));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kSoldier, kEnemy));
  EXPECT_FALSE(Physics::GetLayerCollisionMask(kEnemy).Contains(kBullet));

  auto soldier = [&](const std::string& name, float x, int layer) {
    GameObject* go = Make(name, {x, 0, 0});
    go->SetLayer(layer);
    go->AddComponent<CapsuleCollider>(0.3f, 1.8f, CapsuleCollider::kY, Vec3(0.f), true);
    go->AddComponent<Rigidbody>()->SetKinematic(true);
    return go;
  };
  Watch(soldier("s1", 0, kSoldier), "s1");
  soldier("s2", 0.2f, kSoldier);
  soldier("enemy", -0.2f, kEnemy);
  soldier("bullet", 0.1f, kBullet);
  Frame();
  EXPECT_EQ(Take(), (Log_{"s1.Enter:enemy", "s1.Enter:bullet"}));

  Physics::SetLayerCollision(kSoldier, kBullet, false);  // takes effect at the next step
  Frame();
  EXPECT_EQ(Take(), (Log_{"s1.Stay:enemy", "s1.Exit:bullet"}));
  Physics::SetLayerCollision(kSoldier, kSoldier, true);
  Frame();
  EXPECT_EQ(Take(), (Log_{"s1.Enter:s2", "s1.Stay:enemy"})) << "in creation order of the pairs";
}

TEST_F(PhysicsTest, OverlapSphereAndRaycastHonourMasks) {
  constexpr int kEnemy = 8;
  GameObject* ground = Make("ground", {0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3(0.f), Vec3(100, 1, 100));
  GameObject* e1 = Make("e1", {1, 1, 0});
  e1->SetLayer(kEnemy);
  e1->AddComponent<CapsuleCollider>(0.4f, 2.f, CapsuleCollider::kY, Vec3(0.f), true);
  GameObject* e2 = Make("e2", {0, 1, 3});
  e2->SetLayer(kEnemy);
  e2->AddComponent<CapsuleCollider>(0.4f, 2.f);
  GameObject* far = Make("far", {10, 1, 0});
  far->SetLayer(kEnemy);
  far->AddComponent<SphereCollider>(0.5f);
  Frame();

  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 3.f, LayerMask::Of(kEnemy), found), 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(&found[0]->gameObject(), e1);
  EXPECT_EQ(&found[1]->gameObject(), e2);
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 3.f, LayerMask::Of(kEnemy), found, false), 1) << "triggers left out";
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 3.f, LayerMask::Everything(), found), 3) << "the ground too";
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 3.f, LayerMask::Of(3), found), 0);

  // Objects moved after a step are found where the step left them, once synced by the next step.
  e1->transform().SetPosition({30, 1, 0});
  Frame();
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 3.f, LayerMask::Of(kEnemy), found), 1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, 100.f, LayerMask::Everything(), &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "e2");
  EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, 100.f, ~LayerMask::Of(kEnemy), &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "ground");
  EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, 2.f, LayerMask::Everything(), &hit)) << "too short";
  // The trigger e1, now at x 30: hit by default, passed through when triggers are left out.
  ASSERT_TRUE(Physics::Raycast({30, 5, 0}, {0, -1, 0}, 100.f, LayerMask::Everything(), &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "e1");
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({30, 5, 0}, {0, -1, 0}, 100.f, LayerMask::Everything(), &hit, false));
  EXPECT_EQ(hit.collider->gameObject().name(), "ground");
  EXPECT_FALSE(Physics::Raycast({0, 5, 3}, {0, 0, 0}, 100.f, LayerMask::Everything(), &hit)) << "no direction";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Physics::Raycast({nan, 5, 3}, {0, -1, 0}, 100.f, LayerMask::Everything(), &hit));
  EXPECT_EQ(Physics::OverlapSphere({nan, 0, 0}, 1.f, LayerMask::Everything(), found), 0);
}

TEST_F(PhysicsTest, DynamicBodyFallsLandsAndTakesImpulses) {
  GameObject* ground = Make("ground", {0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3(0.f), Vec3(100, 1, 100));
  Watch(ground, "ground");
  GameObject* ball = Make("ball", {0, 5, 0});
  ball->AddComponent<SphereCollider>(0.5f);
  Rigidbody* rb = ball->AddComponent<Rigidbody>();
  ContactLog* ballLog = Watch(ball, "ball");

  Frame(25);  // half a second of free fall: about 1.2 units
  EXPECT_NEAR(ball->transform().position().y, 5.f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(rb->velocity().y, -4.f);
  EXPECT_TRUE(Take().empty());

  Frame(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "rests on the ground";
  EXPECT_EQ(Take(), (Log_{"ground.Collision:ball", "ball.Collision:ground"}));
  EXPECT_GT(ballLog->lastCollision.normal.y, 0.9f) << "pushes the ball up";
  EXPECT_GT(ballLog->lastCollision.relativeVelocity.y, 1.f);

  rb->AddForce({0, 0, 5}, ForceMode::Impulse);  // mass 1: 5 units per second
  Frame(10);
  EXPECT_GT(ball->transform().position().z, 0.5f);
  EXPECT_GT(rb->velocity().z, 2.f);

  // A body without solids (a bullet) flies on velocity alone; the impulse of a lobbed shot.
  GameObject* shot = Make("shot", {0, 10, 0});
  shot->AddComponent<SphereCollider>(0.1f, Vec3(0.f), true);
  Rigidbody* srb = shot->AddComponent<Rigidbody>();
  srb->AddForce({0, 3.5f, 5}, ForceMode::Impulse);
  Frame(10);  // 0.2 s
  EXPECT_NEAR(shot->transform().position().z, 1.f, 0.02f);
  EXPECT_NEAR(srb->velocity().y, 3.5f - 9.81f * 0.2f, 0.02f);
  srb->SetKinematic(true);
  const Vec3 held = shot->transform().position();
  srb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  Frame(5);
  EXPECT_EQ(shot->transform().position(), held) << "a kinematic body ignores forces and gravity";

  // Frozen rotation and position axes.
  srb->SetKinematic(false);
  srb->SetUseGravity(false);
  srb->SetConstraints(kFreezePositionY | kFreezeRotation);
  srb->SetVelocity({1, 1, 0});
  srb->SetAngularVelocity({0, 3, 0});
  Frame(5);
  EXPECT_NEAR(shot->transform().position().y, held.y, 1e-4f);
  EXPECT_NEAR(shot->transform().position().x, held.x + 0.1f, 1e-3f);
  EXPECT_LT(QuatAngle(shot->transform().rotation(), Quat(1, 0, 0, 0)), 1e-3f);
}

// A free body under a parent (a pooled bullet under its base) flies in world space whatever the
// parent's placement, and follows the parent when it moves, turns, scales or changes.
TEST_F(PhysicsTest, FreeBodyUnderAParentFliesInWorldSpace) {
  GameObject* base = Make("base", {10, 0, 0});
  base->transform().SetEulerAngles({0, 90, 0});
  base->transform().SetLocalScale(Vec3(2.f));
  GameObject* other = Make("other", {-4, 1, 2});
  other->transform().SetEulerAngles({30, 0, 0});
  GameObject* shot = Make("shot", {10, 1, 0}, &base->transform());
  Collider* trigger = shot->AddComponent<SphereCollider>(0.1f, Vec3(0.f), true);
  Rigidbody* rb = shot->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({5, 0, 0});

  struct Case {
    const char* what;
    std::function<void()> change;  // between two steps
  };
  const Case cases[] = {
      {"parent stays", [] {}},
      {"parent moves",
       [&] {
         base->transform().SetPosition({10, 0, 3});
       }},
      {"parent turns",
       [&] {
         base->transform().SetEulerAngles({0, 0, 0});
       }},
      {"parent scales", [&] { base->transform().SetLocalScale(Vec3(1.f)); }},
      {"another parent", [&] { shot->transform().SetParent(&other->transform()); }},
      {"parent moves again",
       [&] {
         other->transform().SetPosition({-4, 2, 2});
       }},
      {"no parent", [&] { shot->transform().SetParent(nullptr); }},
  };
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const Vec3 expected = shot->transform().position() + Vec3(0.1f, 0, 0);  // 5 units a second
    Frame();
    const Vec3 now = shot->transform().position();
    EXPECT_NEAR(now.x, expected.x, 1e-4f);
    EXPECT_NEAR(now.y, expected.y, 1e-4f);
    EXPECT_NEAR(now.z, expected.z, 1e-4f);
    EXPECT_NEAR(glm::length(trigger->bounds().center - now), 0.f, 1e-4f) << "the trigger is where the body is";
  }
}

// A free body's trigger riding on another free body: wherever the two come in the step's order,
// the trigger must be where the carrier took it in that very step. The gate is thin enough that a
// trigger one step behind never touches it. The shot drifts sideways on its own, so its trigger is
// also placed as its own body moves.
TEST_F(PhysicsTest, AFreeBodysTriggerOnAFreeCarrierMovesWithItInTheSameStep) {
  for (const bool shotFirst : {true, false}) {
    SCOPED_TRACE(shotFirst ? "the shot's body made first" : "the carrier's body made first");
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>();
    log.clear();
    GameObject* carrier = Make("carrier", {0, 0, 0});
    GameObject* shot = Make("shot", {0, 0, 0}, &carrier->transform());
    auto carry = [&] {
      Rigidbody* rb = carrier->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetVelocity({0, 0, 50});  // one unit a step
    };
    if (!shotFirst) carry();
    shot->AddComponent<SphereCollider>(0.1f, Vec3(0.f), true);
    Rigidbody* drift = shot->AddComponent<Rigidbody>();
    drift->SetUseGravity(false);
    drift->SetVelocity({0.5f, 0, 0});
    if (shotFirst) carry();
    Watch(shot, "s");
    GameObject* gate = Make("gate", {0, 0, 2});
    gate->AddComponent<BoxCollider>(Vec3(0.f), Vec3(2.f, 2.f, 0.4f), true);
    Frame();  // the carrier to z = 1
    EXPECT_TRUE(Take().empty());
    Frame();  // to z = 2, into the gate
    EXPECT_EQ(Take(), (Log_{"s.Enter:gate"}));
    EXPECT_NEAR(shot->transform().position().z, 2.f, 1e-4f);
  }
}

// A flying shot's trigger is wherever the shot is after each step, whatever was changed on it in
// flight. It flies past the target unless a change takes it there; a layer that does not meet the
// target's keeps it out even on the target's line.
TEST_F(PhysicsTest, AFlyingShotsTriggerFollowsWhatChangesInFlight) {
  constexpr int kShot = 9, kTarget = 10, kOther = 11;
  const struct {
    const char* name;
    std::function<void(GameObject& shot, GameObject& holder)> change;
    bool hits;
  } cases[] = {
      {"nothing", [](GameObject&, GameObject&) {}, false},
      {"scaled up", [](GameObject& s, GameObject&) { s.transform().SetLocalScale(Vec3(8.f)); }, true},
      {"its sphere's centre moved aside",
       [](GameObject& s, GameObject&) {
         s.GetComponent<SphereCollider>()->SetCenter({1, 0, 0});
       },
       true},
      {"turned, with its centre aside",
       [](GameObject& s, GameObject&) {
         s.GetComponent<SphereCollider>()->SetCenter({-1, 0, 0});
         s.transform().SetRotation(QuatFromEuler({0, 180, 0}));
       },
       true},
      {"its holder moved aside",
       [](GameObject&, GameObject& h) {
         h.transform().SetPosition({1, 0, 0});
       },
       true},
      {"moved aside with a broken rotation: left out of the world",
       [](GameObject& s, GameObject& h) {
         h.transform().SetPosition({1, 0, 0});
         s.transform().SetLocalRotation(Quat(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0));
       },
       false},
      {"moved aside onto a layer that does not meet the target's",
       [](GameObject& s, GameObject& h) {
         h.transform().SetPosition({1, 0, 0});
         s.SetLayer(kOther);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>();
    log.clear();
    Physics::SetLayerCollision(kOther, kTarget, false);
    GameObject* holder = Make("holder", {0, 0, 0});
    GameObject* shot = Make("shot", {0, 0, 0}, &holder->transform());
    shot->SetLayer(kShot);
    shot->AddComponent<SphereCollider>(0.1f, Vec3(0.f), true);
    Rigidbody* rb = shot->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 50});  // one unit a step, straight past the target's side
    GameObject* target = Make("target", {1, 0, 4});
    target->SetLayer(kTarget);
    target->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f, 2.f, 1.f), true);
    Watch(target, "t");
    Frame();
    c.change(*shot, *holder);
    Frame(5);
    const Log_ got = Take();
    EXPECT_EQ(std::find(got.begin(), got.end(), "t.Enter:shot") != got.end(), c.hits);
    EXPECT_NEAR(shot->transform().position().z, 6.f, 1e-4f);
  }
}

// Stays and exits go only to kinds that have the hook, wherever the watcher sits: on the
// collider's own object among kinds without it, or on the object of the body the collider reports
// through. The kinds without it are asked once and then passed by.
TEST_F(PhysicsTest, StaysAndExitsReachTheirWatchersOnTheColliderOrItsBody) {
  GameObject* body = Make("body", {0, 0, 0});
  body->AddComponent<Rigidbody>()->SetKinematic(true);
  Watch(body, "b");
  GameObject* part = Make("part", {0, 0, 0}, &body->transform());
  part->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  GameObject* zone = Make("zone", {0, 0, 0});
  zone->AddComponent<BoxCollider>(Vec3(0.f), Vec3(2.f), true);
  zone->AddComponent<Rigidbody>()->SetKinematic(true);  // a kind without stay or exit hooks first
  Watch(zone, "z");
  GameObject* quiet = Make("quiet", {0, 0, 0});  // nothing on this side watches
  quiet->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  Frame(3);
  EXPECT_EQ(Take(),
            (Log_{"b.Enter:zone", "z.Enter:part", "b.Enter:quiet", "z.Enter:quiet", "b.Stay:zone", "z.Stay:part",
                  "b.Stay:quiet", "z.Stay:quiet", "b.Stay:zone", "z.Stay:part", "b.Stay:quiet", "z.Stay:quiet"}));
  // A pair where neither side watches, then a watcher joining the quiet side: it hears the next
  // step's stays of every pair it is in.
  GameObject* silent = Make("silent", {0, 0, 0});
  silent->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  silent->AddComponent<Rigidbody>()->SetKinematic(true);
  Frame(3);
  Take();
  Watch(quiet, "q");
  Frame();
  const Log_ got = Take();
  for (const char* heard : {"q.Stay:part", "q.Stay:zone", "q.Stay:silent"})
    EXPECT_NE(std::find(got.begin(), got.end(), heard), got.end()) << heard;
  silent->SetActive(false);
  body->transform().SetPosition({10, 0, 0});
  Frame();
  EXPECT_EQ(Take(), (Log_{"b.Exit:silent", "z.Exit:silent", "q.Exit:silent", "b.Exit:zone", "z.Exit:part",
                          "b.Exit:quiet", "q.Exit:part", "z.Stay:quiet", "q.Stay:zone"}));
}

TEST_F(PhysicsTest, DegenerateShapesStayOutWithOneLogLine) {
  std::vector<std::string> lines;
  Log::SetObserver([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 position;
    Vec3 scale;
    float radius;
  };
  const Case cases[] = {
      {"zero scale", {0, 0, 0}, {0, 1, 1}, 0.5f},     {"negative scale", {0, 0, 0}, {1, -1, 1}, 0.5f},
      {"nan position", {nan, 0, 0}, {1, 1, 1}, 0.5f}, {"huge position", {1e9f, 0, 0}, {1, 1, 1}, 0.5f},
      {"zero radius", {0, 0, 0}, {1, 1, 1}, 0.f},     {"nan radius", {0, 0, 0}, {1, 1, 1}, nan},
  };
  GameObject* wall = Make("wall", {0, 0, 0});
  wall->AddComponent<BoxCollider>(Vec3(0.f), Vec3(4.f));
  std::vector<GameObject*> bad;
  for (const Case& c : cases) {
    GameObject* go = Make(c.name, c.position);
    go->transform().SetLocalScale(c.scale);
    go->AddComponent<SphereCollider>(c.radius, Vec3(0.f), true);
    go->AddComponent<Rigidbody>()->SetKinematic(true);
    Watch(go, c.name);
    bad.push_back(go);
  }
  Frame(3);
  Log::SetObserver(nullptr);
  EXPECT_TRUE(Take().empty());
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_FALSE(bad[i]->GetComponent<Collider>()->inWorld()) << cases[i].name;
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find('"' + std::string(cases[i].name) + '"') != std::string::npos;
    EXPECT_EQ(mentions, 1) << cases[i].name;
  }
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10.f, LayerMask::Everything(), found), 1) << "only the wall";

  // Fixed, the collider comes back and touches the wall.
  bad[0]->transform().SetLocalScale(Vec3(1.f));
  Frame();
  EXPECT_TRUE(bad[0]->GetComponent<Collider>()->inWorld());
  EXPECT_EQ(Take(), (Log_{"zero scale.Enter:wall"}));
}

// The grid and Bullet's broad phase must report the same contacts.
TEST_F(PhysicsTest, GridAndBulletBroadphaseAgree) {
  auto run = [&](TriggerBroadphase mode) {
    engine.reset();
    engine = std::make_unique<Engine>();
    log.clear();
    engine->physics().SetTriggerBroadphase(mode);
    Physics::SetLayerCollision(7, 7, false);
    Random::Seed(42);
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 120; ++i) {
      GameObject* go =
          Make("o" + std::to_string(i), {Random::Range(-6.f, 6.f), Random::Range(0.f, 2.f), Random::Range(-6.f, 6.f)});
      go->SetLayer(7 + i % 3);
      switch (i % 4) {
        case 0:
          go->AddComponent<SphereCollider>(Random::Range(0.1f, 0.6f), Vec3(0.f), true);
          break;
        case 1:
          go->AddComponent<CapsuleCollider>(0.3f, 1.8f, i % 3, Vec3(0.f), true);
          break;
        case 2:
          go->AddComponent<BoxCollider>(Vec3(0.f), Vec3(Random::Range(0.2f, 2.f), 1.f, 0.5f), i % 8 == 2);
          break;
        default:
          go->AddComponent<BoxCollider>(Vec3(0.f), Vec3(30.f, 0.5f, 0.5f), true);
          break;  // spans many cells
      }
      go->transform().SetEulerAngles({0, Random::Range(0.f, 360.f), 0});
      if (i % 5 != 0) {
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetKinematic(i % 2 == 0);
        rb->SetVelocity({Random::Range(-3.f, 3.f), 0, Random::Range(-3.f, 3.f)});
        movers.push_back(rb);
      }
      Watch(go, std::to_string(i));
    }
    Frame(40);
    return log;
  };
  const Log_ grid = run(TriggerBroadphase::Grid);
  const Log_ bullet = run(TriggerBroadphase::Bullet);
  EXPECT_GT(grid.size(), 200u);
  EXPECT_EQ(grid, bullet);
}

// The game's bullet pool: bases made while a fight goes on, each with a flying trigger under it,
// activated, sent across an enemy and put away again, some destroyed and replaced. The world's
// records for them come from pools that grow and reuse what was given back; every shot still meets
// the enemy exactly once a round, and a solid whose shape changes kind inside a body and is then
// destroyed before the next step leaves nothing behind (ASan watches the records in its build).
TEST_F(PhysicsTest, PooledShotsComeBackAndReuseTheirRecords) {
  GameObject* enemy = Make("enemy", {0, 0, 5});
  enemy->AddComponent<BoxCollider>(Vec3(0.f), Vec3(40, 2, 1), true);
  enemy->AddComponent<Rigidbody>()->SetKinematic(true);
  int enters = 0;
  ContactLog* enemyLog = Watch(enemy, "enemy");
  enemyLog->onEnter = [&](Collider&) { ++enters; };

  std::vector<GameObject*> bases;
  auto makeBase = [&](int i) {
    GameObject* base = Make("base" + std::to_string(i), {0, 0, 0});
    GameObject* shot = Make("shot" + std::to_string(i), {0, 0, 0}, &base->transform());
    shot->AddComponent<SphereCollider>(0.1f, Vec3(0.f), true);
    shot->AddComponent<Rigidbody>()->SetUseGravity(false);
    base->SetActive(false);
    bases.push_back(base);
  };
  // Rounds of 40, 150 and 300 shots (past the pools' first chunks), destroying every third base
  // between rounds and making new ones in their place.
  for (int round = 0, total = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const int want = round == 0 ? 40 : round == 1 ? 150 : 300;
    while (static_cast<int>(bases.size()) < want) makeBase(total++);
    for (size_t i = 0; i < bases.size(); ++i) {
      GameObject* base = bases[i];
      base->SetActive(true);
      Transform& shot = *base->transform().GetChild(0);
      shot.SetPosition({-15.f + 0.1f * static_cast<float>(i), 0, 0});
      shot.gameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 25});
    }
    enters = 0;
    Frame(25);  // 0.5 s: 12.5 units, across the enemy and out
    EXPECT_EQ(enters, want);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("enemy.Exit:"); }),
              want);
    log.clear();
    for (GameObject* base : bases) base->SetActive(false);
    Frame();
    std::vector<GameObject*> kept;
    for (size_t i = 0; i < bases.size(); ++i)
      if (i % 3 != 0)
        kept.push_back(bases[i]);
      else
        engine->scene().DestroyImmediate(bases[i]);
    bases.swap(kept);
  }

  // A solid in a dynamic body turns its capsule on another axis (a new kind of Bullet shape), and
  // its object is destroyed before the step that rebuilds the body.
  GameObject* ground = Make("ground", {0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3(0.f), Vec3(100, 1, 100));
  GameObject* body = Make("body", {0, 3, 0});
  body->AddComponent<Rigidbody>();
  GameObject* limb = Make("limb", {0, 3, 0}, &body->transform());
  auto* capsule = limb->AddComponent<CapsuleCollider>(0.2f, 1.f, CapsuleCollider::kY, Vec3(0.f));
  body->AddComponent<SphereCollider>(0.3f);
  Frame(5);
  capsule->SetDirection(CapsuleCollider::kX);
  engine->scene().DestroyImmediate(limb);
  Frame(60);
  EXPECT_NEAR(body->transform().position().y, 0.3f, 0.05f) << "the body lands on what is left of it";
}

// A scene change empties the world and gives its room back before the next scene is built, with a
// dynamic body's solid just turned (its old shape waits for a step that has not run): the next
// scene's bodies fall and land as the first one's did.
TEST_F(PhysicsTest, TheNextSceneRunsAsTheFirstAfterTheWorldGaveItsRoomBack) {
  CapsuleCollider* turning = nullptr;
  std::vector<GameObject*> bodies;
  Scene::RegisterScene("physics.level", [&](Scene& scene) {
    bodies.clear();
    GameObject* ground = scene.CreateObject("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vec3(0.f), Vec3(100, 1, 100));
    for (int i = 0; i < 300; ++i) {  // past the pools' first chunks
      GameObject* body = scene.CreateObject("body");
      body->transform().SetPosition({static_cast<float>(i % 20) * 2.f, 3.f, static_cast<float>(i / 20) * 2.f});
      body->AddComponent<Rigidbody>();
      body->AddComponent<SphereCollider>(0.3f);
      bodies.push_back(body);
      GameObject* limb = scene.CreateObject("limb", &body->transform());
      turning = limb->AddComponent<CapsuleCollider>(0.2f, 1.f, CapsuleCollider::kY, Vec3(0.f));
    }
  });
  std::vector<float> heights[2];
  for (std::vector<float>& landed : heights) {
    ASSERT_TRUE(engine->scene().LoadSceneNow("physics.level"));
    Frame(150);
    for (GameObject* body : bodies) landed.push_back(body->transform().position().y);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, 20.f, LayerMask::Everything(), &hit));
    turning->SetDirection(CapsuleCollider::kX);
  }
  ASSERT_EQ(heights[0].size(), 300u);
  EXPECT_EQ(heights[0], heights[1]);
  EXPECT_LT(*std::max_element(heights[0].begin(), heights[0].end()), 1.5f) << "every body landed";
}

}  // namespace
}  // namespace hc
