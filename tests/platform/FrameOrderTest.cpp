// The whole order of one engine frame, as docs/engine.md ("The frame") lists it: one frame in
// which every stage has something to do, each stage writing one line numbered as the list is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/Rigidbody.h"
#include "platform/Routine.h"
#include "platform/SphereCollider.h"
#include "platform/Tween.h"

namespace hc {
namespace {

using Lines = std::vector<std::string>;

// Arms every stage of the next frame and writes a line as each one runs.
class FrameProbe : public Component {
 public:
  FrameProbe(Lines* log, NavMeshAgent* agent, GameObject* victim) : log_(log), agent_(agent), victim_(victim) {}
  float tweened = 0.f;

 protected:
  void Awake() override {
    StartRoutine(FixedStepRoutine());
    StartRoutine(FrameRoutine());
    Tween::Float([this] { return tweened; }, [this](float v) { tweened = v; }, 1.f, 1.f, this).OnUpdate([this] {
      Note("8 tween");
    });
  }
  void Start() override {
    // 1: the frame's time is added before anything runs.
    if (Engine::Get().time().time() > 0) Note("1 time advanced");
    Note("2 Start");
  }
  void FixedUpdate() override {
    const Time& t = Engine::Get().time();
    Note(t.deltaTime() == t.fixedDeltaTime() ? "3 FixedUpdate (fixed delta)" : "3 FixedUpdate (frame delta)");
  }
  void Update() override {
    Note("5 Update");
    agentAtUpdate_ = agent_->transform().position();
    Engine::Get().scene().Destroy(victim_);
    Engine::Get().scene().LoadScene("test.frameOrder.next");
  }
  void LateUpdate() override {
    Note("9 LateUpdate");
    if (Engine::Get().input().GetKeyDown(Key::Space)) Note("9 key down still seen");
  }

 private:
  Routine FixedStepRoutine() {
    co_await NextFixedStep();
    Note("3 routine after the physics step");
  }
  Routine FrameRoutine() {
    co_await NextFrame();
    // 6 ran just before this routine pass (7): the navigation agents moved after Update.
    if (agent_->transform().position() != agentAtUpdate_) Note("6 navigation moved the agent");
    Note("7 routine");
  }
  void Note(const std::string& line) { log_->push_back(line); }

  Lines* log_;
  NavMeshAgent* agent_;
  GameObject* victim_;
  Vec3 agentAtUpdate_{0.f};
};

// Writes its Start: a component added by a trigger hook starts before the frame's Update.
class LateStarter : public Component {
 public:
  explicit LateStarter(Lines* log) : log_(log) {}

 protected:
  void Start() override { log_->push_back("4 Start of a component added during the physics step"); }

 private:
  Lines* log_;
};

class TriggerNote : public Component {
 public:
  explicit TriggerNote(Lines* log) : log_(log) {}

 protected:
  void OnTriggerEnter(Collider&) override {
    log_->push_back("3 trigger hook");
    gameObject().AddComponent<LateStarter>(log_);
  }

 private:
  Lines* log_;
};

class DestroyNote : public Component {
 public:
  explicit DestroyNote(Lines* log) : log_(log) {}

 protected:
  void OnDestroy() override { log_->push_back("10 destroy flushed"); }

 private:
  Lines* log_;
};

TEST(FrameOrder, EveryStageRunsInTheDocumentedOrder) {
  Lines log;  // outlives the engine
  Engine engine;
  Scene::RegisterScene("test.frameOrder.next", [&log](Scene&) { log.push_back("11 pending scene load"); });
  Scene& scene = engine.scene();

  // Ground and an agent walking across it.
  auto* ground = scene.CreateObject("ground")->AddComponent<NavMeshSurface>();
  ground->AddBox(Vec3(0.f, -0.25f, 10.f), Vec3(10.f, 0.5f, 30.f));
  engine.navigation().AddNavMesh(ground);
  ASSERT_TRUE(engine.navigation().BakeAllNavMeshes());
  GameObject* walker = scene.CreateObject("walker");
  walker->transform().SetPosition(Vec3(0.f, 0.f, 0.f));
  auto* agent = walker->AddComponent<NavMeshAgent>();
  engine.Step(0.01f);  // the agent joins the navigation mesh
  ASSERT_TRUE(agent->SetDestination(Vec3(0.f, 0.f, 20.f)));

  // A trigger that overlaps a solid from the first physics step on.
  GameObject* sensor = scene.CreateObject("sensor");
  sensor->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
  sensor->AddComponent<Rigidbody>()->SetKinematic(true);
  sensor->AddComponent<TriggerNote>(&log);
  GameObject* wall = scene.CreateObject("wall");
  wall->transform().SetPosition(Vec3(0.5f, 0.f, 0.f));
  wall->AddComponent<BoxCollider>(Vec3(0.f), Vec3(1.f));

  GameObject* victim = scene.CreateObject("victim");
  victim->AddComponent<DestroyNote>(&log);
  GameObject* probe = scene.CreateObject("probe");
  probe->DontDestroyOnLoad();
  probe->AddComponent<FrameProbe>(&log, agent, victim);
  engine.input().SetKey(Key::Space, true);

  engine.Step(engine.time().fixedDeltaTime());  // one frame holding exactly one physics step
  EXPECT_EQ(log, (Lines{
                     "1 time advanced",
                     "2 Start",
                     "3 FixedUpdate (fixed delta)",
                     "3 trigger hook",
                     "3 routine after the physics step",
                     "4 Start of a component added during the physics step",
                     "5 Update",
                     "6 navigation moved the agent",
                     "7 routine",
                     "8 tween",
                     "9 LateUpdate",
                     "9 key down still seen",
                     "10 destroy flushed",
                     "11 pending scene load",
                 }));
  // 12: the frame's input edges are cleared at its end; the key stays held.
  EXPECT_FALSE(engine.input().GetKeyDown(Key::Space));
  EXPECT_TRUE(engine.input().GetKey(Key::Space));
}

}  // namespace
}  // namespace hc
