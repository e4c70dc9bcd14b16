#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/Engine.h"
#include "support/Recorder.h"

namespace hc {
namespace {

using test::Recorder;

TEST(Scene, CreationHooksRunAfterTheTemplateIsBuilt) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
  Engine engine;
  Templates::Register("test.pair", [&](GameObject& root) {
    root.AddComponent<Recorder>(&log, "root");
    log.push_back("built root");
    GameObject* child = root.scene().CreateObject("child", &root.transform());
    child->AddComponent<Recorder>(&log, "child");
    log.push_back("built child");
  });
  GameObject* go = engine.scene().Instantiate("test.pair");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"built root", "built child", "root.Awake", "root.OnEnable", "child.Awake",
                                           "child.OnEnable"}));
  EXPECT_EQ(engine.scene().Instantiate("no such template"), nullptr);
}

TEST(Scene, FrameOrderAndStartOnce) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
  Engine engine;
  GameObject* go = engine.scene().CreateObject("a");
  go->AddComponent<Recorder>(&log);
  log.clear();
  engine.Step(0.02f);  // exactly one physics step
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));
  log.clear();
  engine.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate"}));
  log.clear();
  engine.Step(0.01f);  // not enough time for a physics step
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST(Scene, DeactivationAndDestroyHooks) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
  Engine engine;
  GameObject* parent = engine.scene().CreateObject("parent");
  GameObject* child = engine.scene().CreateObject("child", &parent->transform());
  parent->AddComponent<Recorder>(&log, "p");
  child->AddComponent<Recorder>(&log, "c");
  engine.Step(1 / 60.f);
  log.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_TRUE(log.empty()) << "inactive objects get no updates";

  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
  log.clear();

  Ref<GameObject> ref(parent);
  engine.scene().Destroy(parent);
  EXPECT_TRUE(ref) << "a queued destroy waits for the end of the frame";
  engine.Step(1 / 60.f);
  EXPECT_FALSE(ref);
  // Children are destroyed first.
  EXPECT_EQ(log.back(), "p.OnDestroy");
  EXPECT_NE(std::find(log.begin(), log.end(), "c.OnDestroy"), log.end());
}

// The frame passes walk lists of the components that run them. These cases move components in
// and out of those lists in the ways the game does (pooled objects, enabling during a pass,
// destroying a neighbour) and check that every running component is called once per pass, in
// creation order, and that nothing removed is called.
namespace {

// Updates only, and runs an action on its Update (the action may touch other components).
class Actor : public Component {
 public:
  Actor(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    log_->push_back(id_);
    if (onUpdate) onUpdate();
  }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

// A kind with only a LateUpdate: the scene stops asking it for Update and FixedUpdate.
class LateOnly : public Component {
 public:
  int lateUpdates = 0;

 protected:
  void LateUpdate() override { ++lateUpdates; }
};

}  // namespace

TEST(Scene, FramePassesFollowJoiningAndLeavingComponents) {
  std::vector<std::string> log;
  Engine engine;
  Scene& scene = engine.scene();
  auto make = [&](const char* id) { return scene.CreateObject(id)->AddComponent<Actor>(&log, id); };
  Actor* a = make("a");
  Actor* b = make("b");
  Actor* c = make("c");
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

  // Leaving and coming back in one frame (a pooled object): called once, in creation order.
  log.clear();
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  a->SetEnabled(false);
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
  log.clear();
  a->SetEnabled(true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"})) << "a joins again at its creation place";

  // Enabled during the pass by an earlier component: from the next pass on.
  c->SetEnabled(false);
  engine.Step(1 / 60.f);
  log.clear();
  a->onUpdate = [&] { c->SetEnabled(true); };
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  a->onUpdate = nullptr;
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

  // Disabled, or destroyed on the spot, by an earlier component during the pass: not called.
  log.clear();
  a->onUpdate = [&] { b->SetEnabled(false); };
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  log.clear();
  a->onUpdate = [&] {
    scene.DestroyImmediate(&c->gameObject());
    a->onUpdate = nullptr;
  };
  b->SetEnabled(true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  // Its object or a parent of it deactivated by an earlier component during the pass: not called;
  // activated again during the pass: from the next pass on.
  GameObject* holder = scene.CreateObject("holder");
  scene.CreateObject("d", &holder->transform())->AddComponent<Actor>(&log, "d");
  engine.Step(1 / 60.f);
  log.clear();
  a->onUpdate = [&] { holder->SetActive(false); };
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  a->onUpdate = [&] {
    b->gameObject().SetActive(false);
    holder->SetActive(true);
    a->onUpdate = nullptr;
  };
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "d"}));
}

// A pool makes its objects and parks them before their first frame; each one starts once,
// before its first Update, in the frame it is woken, however long it was parked and whether its
// object or the component itself was stopped.
TEST(Scene, ParkedBeforeTheirStartTheyStartOnceWhenWoken) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* parkedObject = scene.CreateObject("object");
  auto* byObject = parkedObject->AddComponent<Recorder>(&log, "o");
  auto* byItself = scene.CreateObject("itself")->AddComponent<Recorder>(&log, "i");
  GameObject* destroyed = scene.CreateObject("destroyed");
  destroyed->AddComponent<Recorder>(&log, "d");
  parkedObject->SetActive(false);
  byItself->SetEnabled(false);
  destroyed->SetActive(false);
  engine.Run(3);
  scene.DestroyImmediate(destroyed);
  engine.Run(2);
  log.clear();

  // The physics step's hooks come on their own clock; the order of the others is the point here.
  auto frameHooks = [&] {
    std::erase_if(log, [](const std::string& h) { return h.ends_with(".FixedUpdate"); });
    return log;
  };
  parkedObject->SetActive(true);
  byItself->SetEnabled(true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(frameHooks(), (std::vector<std::string>{"o.OnEnable", "i.OnEnable", "o.Start", "i.Start", "o.Update",
                                                    "i.Update", "o.LateUpdate", "i.LateUpdate"}));
  // Parked and woken again: no second start.
  parkedObject->SetActive(false);
  byItself->SetEnabled(false);
  engine.Step(1 / 60.f);
  log.clear();
  parkedObject->SetActive(true);
  byItself->SetEnabled(true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(frameHooks(), (std::vector<std::string>{"o.OnEnable", "i.OnEnable", "o.Update", "i.Update", "o.LateUpdate",
                                                    "i.LateUpdate"}));
  EXPECT_EQ(std::count(byObject->hooks.begin(), byObject->hooks.end(), "Start"), 1);
}

// A component that sleeps out of the update pass keeps its other hooks and comes back when woken,
// in creation order, whether it wakes between frames or during the pass.
TEST(Scene, AsleepAComponentMissesOnlyItsUpdates) {
  std::vector<std::string> log;
  Engine engine;
  Scene& scene = engine.scene();
  auto make = [&](const char* id) { return scene.CreateObject(id)->AddComponent<Actor>(&log, id); };
  Actor* a = make("a");
  Actor* b = make("b");
  Recorder* r = scene.CreateObject("r")->AddComponent<Recorder>();
  engine.Step(1 / 60.f);

  log.clear();
  b->SleepUpdates();
  r->SleepUpdates();
  engine.Run(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(b->updatesAsleep());
  const auto lateUpdates = std::count(r->hooks.begin(), r->hooks.end(), "LateUpdate");
  engine.Step(1 / 60.f);
  EXPECT_EQ(std::count(r->hooks.begin(), r->hooks.end(), "LateUpdate"), lateUpdates + 1) << "asleep, not stopped";
  EXPECT_EQ(r->hooks.back(), "LateUpdate");

  // Deactivated and activated again while asleep: still asleep.
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));

  // Woken between frames: in its creation place from the next pass.
  b->WakeUpdates();
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  // Put to sleep and woken by an earlier component in the same pass: still called in it.
  log.clear();
  a->onUpdate = [&] {
    b->SleepUpdates();
    b->WakeUpdates();
  };
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  // Asleep from its own Update and woken by a later one in the same pass: back from the next pass.
  Actor* c = make("c");
  engine.Step(1 / 60.f);
  a->onUpdate = nullptr;
  b->onUpdate = [&] { b->SleepUpdates(); };
  c->onUpdate = [&] {
    if (b->updatesAsleep()) b->WakeUpdates();
    b->onUpdate = nullptr;
  };
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  log.clear();
  engine.Step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

  // Woken before it ever started: it starts, then updates.
  Recorder* fresh = scene.CreateObject("fresh")->AddComponent<Recorder>();
  fresh->SleepUpdates();
  fresh->WakeUpdates();
  engine.Step(1 / 60.f);
  EXPECT_NE(std::find(fresh->hooks.begin(), fresh->hooks.end(), "Start"), fresh->hooks.end());
  EXPECT_NE(std::find(fresh->hooks.begin(), fresh->hooks.end(), "Update"), fresh->hooks.end());
}

TEST(Scene, AKindWithoutAHookStillGetsTheHooksItHas) {
  Engine engine;
  LateOnly* late = engine.scene().CreateObject("late")->AddComponent<LateOnly>();
  engine.Run(3);
  EXPECT_EQ(late->lateUpdates, 3);
  late->gameObject().SetActive(false);
  engine.Run(2);
  late->gameObject().SetActive(true);
  engine.Run(2);
  EXPECT_EQ(late->lateUpdates, 5);
}

TEST(Scene, DelayedDestroyAndSceneLoadKeepsMarkedObjects) {
  Engine engine;
  int builds = 0;
  Scene::RegisterScene("test.scene", [&](Scene& s) {
    ++builds;
    s.CreateObject("level item");
  });
  ASSERT_TRUE(engine.scene().LoadSceneNow("test.scene"));
  GameObject* keeper = engine.scene().CreateObject("service");
  keeper->DontDestroyOnLoad();
  Ref<GameObject> item(engine.scene().Find("level item"));
  ASSERT_TRUE(item);

  GameObject* temp = engine.scene().CreateObject("temp");
  Ref<GameObject> tempRef(temp);
  engine.scene().Destroy(temp, 0.5f);
  engine.RunSeconds(0.4);
  EXPECT_TRUE(tempRef);
  engine.RunSeconds(0.2);
  EXPECT_FALSE(tempRef);

  engine.scene().LoadScene("test.scene");
  EXPECT_TRUE(item) << "loading waits for the end of the frame";
  engine.Step(1 / 60.f);
  EXPECT_FALSE(item);
  EXPECT_NE(engine.scene().Find("service"), nullptr);
  EXPECT_NE(engine.scene().Find("level item"), nullptr);
  EXPECT_EQ(builds, 2);
}

TEST(Scene, AnEffectIsParkedAfterItsTimeAndShownAgainAsTheTemplateMadeIt) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
  Engine engine;
  Scene& scene = engine.scene();
  int builds = 0;
  Templates::Register("test.effect", [&](GameObject& root) {
    ++builds;
    root.transform().SetLocalScale(Vec3(2.f));
    root.AddComponent<Recorder>(&log, "fx");
  });
  GameObject* first = scene.ShowEffect("test.effect", Vec3(1, 2, 3), Quat(1, 0, 0, 0), 0.5f);
  ASSERT_NE(first, nullptr);
  first->transform().SetLocalScale(first->transform().localScale() * 1.5f);  // as a bomber's blast does
  Ref<GameObject> firstRef(first);
  engine.RunSeconds(0.4);
  EXPECT_TRUE(first->activeSelf()) << "shown for its lifetime";
  engine.RunSeconds(0.2);
  ASSERT_TRUE(firstRef) << "parked, not destroyed";
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(scene.ParkedEffects("test.effect"), 1u);

  // The next one is the parked one, placed anew at the template's own scale, enabled again.
  log.clear();
  GameObject* again = scene.ShowEffect("test.effect", Vec3(4, 5, 6), Quat(1, 0, 0, 0), 0.5f);
  EXPECT_EQ(again, first);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(again->transform().position(), Vec3(4, 5, 6));
  EXPECT_EQ(again->transform().localScale(), Vec3(2.f));
  EXPECT_EQ(log, (std::vector<std::string>{"fx.OnEnable"}));
  // Two at once need two; both are parked afterwards.
  GameObject* second = scene.ShowEffect("test.effect", Vec3(0.f), Quat(1, 0, 0, 0), 0.5f);
  EXPECT_NE(second, first);
  EXPECT_EQ(builds, 2);
  engine.RunSeconds(0.7);
  EXPECT_EQ(scene.ParkedEffects("test.effect"), 2u);
  EXPECT_EQ(scene.EffectsMade("test.effect"), 2u);

  // Reserving tops up the parked ones; an effect destroyed while shown is never handed out again.
  scene.ReserveEffects("test.effect", 3);
  EXPECT_EQ(scene.ParkedEffects("test.effect"), 3u);
  EXPECT_EQ(builds, 3);
  GameObject* shown = scene.ShowEffect("test.effect", Vec3(0.f), Quat(1, 0, 0, 0), 1.f);
  Ref<GameObject> shownRef(shown);
  scene.Destroy(shown);
  engine.RunSeconds(1.2);
  EXPECT_FALSE(shownRef);
  EXPECT_EQ(scene.ParkedEffects("test.effect"), 2u);

  EXPECT_EQ(scene.ShowEffect("no such effect", Vec3(0.f), Quat(1, 0, 0, 0), 1.f), nullptr);
  // A scene load takes the parked effects with it.
  Scene::RegisterScene("test.effects", [](Scene&) {});
  ASSERT_TRUE(scene.LoadSceneNow("test.effects"));
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(scene.ParkedEffects("test.effect"), 0u);
}

TEST(Transform, HierarchyAndConventions) {
  Engine engine;
  GameObject* a = engine.scene().CreateObject("a");
  GameObject* b = engine.scene().CreateObject("b", &a->transform());
  a->transform().SetPosition({1, 0, 0});
  a->transform().SetEulerAngles({0, 90, 0});  // yaw +90 turns forward (+Z) to +X
  b->transform().SetLocalPosition({0, 0, 2});
  const Vec3 p = b->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_NEAR(a->transform().forward().x, 1, 1e-5);

  // Pitch tips the forward axis down.
  GameObject* cam = engine.scene().CreateObject("cam");
  cam->transform().SetEulerAngles({50, 0, 0});
  EXPECT_LT(cam->transform().forward().y, 0);
  const Vec3 e = cam->transform().eulerAngles();
  EXPECT_NEAR(e.x, 50, 1e-3);

  // Euler angles apply Z, then X, then Y and read back the same.
  const Vec3 angles(20, 130, 40);
  const Vec3 back = EulerFromQuat(QuatFromEuler(angles));
  EXPECT_NEAR(back.x, angles.x, 1e-3);
  EXPECT_NEAR(back.y, angles.y, 1e-3);
  EXPECT_NEAR(back.z, angles.z, 1e-3);

  // Re-parenting keeps the world placement, or the local values.
  b->transform().SetParent(nullptr, true);
  EXPECT_NEAR(b->transform().position().x, 3, 1e-5);
  b->transform().SetParent(&a->transform(), false);
  EXPECT_NEAR(b->transform().localPosition().x, 3, 1e-5);
  EXPECT_EQ(a->transform().Find("b"), &b->transform());
  EXPECT_EQ(a->transform().GetChild(0), &b->transform());
  EXPECT_EQ(a->transform().GetChild(5), nullptr);
}

}  // namespace
}  // namespace hc
