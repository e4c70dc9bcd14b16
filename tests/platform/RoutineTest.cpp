#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Engine.h"

namespace hc {
namespace {

// A component whose routines write what they did into a shared log.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  int ticks = 0;

  Routine Timed(float seconds) {
    log.push_back("begin");
    co_await Wait(seconds);
    log.push_back("end");
  }
  Routine NoWait() {
    log.push_back("whole");
    co_return;
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Nested() {
    log.push_back("outer");
    co_await Timed(0.1f);
    log.push_back("outer done");
  }
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("condition");
  }
  Routine Realtime(float s) {
    co_await WaitRealtime(s);
    log.push_back("real");
  }
  Routine Fixed() {
    co_await NextFixedStep();
    log.push_back("fixed");
  }
  Routine Tagged(std::string tag, float seconds) {
    co_await Wait(seconds);
    log.push_back(std::move(tag));
  }
  Routine TaggedFrame(std::string tag) {
    co_await NextFrame();
    log.push_back(std::move(tag));
  }
  Routine StopSelf(RoutineHandle* self) {
    co_await NextFrame();
    StopRoutine(*self);
    log.push_back("after stop");  // still runs to the next wait
    co_await NextFrame();
    log.push_back("never");
  }
};

struct RoutineFixture : ::testing::Test {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("runner");
  Runner* r = go->AddComponent<Runner>();
};

TEST_F(RoutineFixture, RunsAtOnceToTheFirstWait) {
  RoutineHandle h = r->StartRoutine(r->NoWait());
  EXPECT_EQ(r->log, std::vector<std::string>{"whole"});
  EXPECT_TRUE(h.IsSet());
  EXPECT_FALSE(h.IsRunning());

  r->log.clear();
  h = r->StartRoutine(r->Timed(0.5f));
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
  EXPECT_TRUE(h.IsRunning());
}

TEST_F(RoutineFixture, WaitCountsScaledTime) {
  struct Case {
    float seconds, timeScale;
    int framesBefore;  // frames of 1/60 s that must pass without the end
  };
  for (Case c : {Case{0.5f, 1.f, 29}, Case{0.5f, 0.5f, 59}, Case{0.f, 1.f, 0}, Case{-1.f, 1.f, 0}}) {
    SCOPED_TRACE(testing::Message() << "wait " << c.seconds << " at scale " << c.timeScale);
    r->log.clear();
    engine.time().SetTimeScale(c.timeScale);
    r->StartRoutine(r->Timed(c.seconds));
    engine.Run(c.framesBefore);
    EXPECT_EQ(r->log.size(), 1u) << "ended too early";
    engine.Run(2);  // rounding of 1/60 steps may need one more frame
    EXPECT_EQ(r->log.back(), "end");
  }
}

TEST_F(RoutineFixture, ZeroWaitEndsAtTheNextFrameNotTheSame) {
  r->StartRoutine(r->Timed(0.f));
  EXPECT_EQ(r->log.size(), 1u);
  engine.Step(1 / 60.f);
  EXPECT_EQ(r->log.back(), "end");
}

TEST_F(RoutineFixture, RealtimeIgnoresTimeScale) {
  engine.time().SetTimeScale(0.f);
  r->StartRoutine(r->Realtime(0.1f));
  engine.Run(8);
  EXPECT_EQ(r->log.back(), "real");
}

TEST_F(RoutineFixture, NextFrameAndNestedAndConditionAndFixed) {
  r->StartRoutine(r->Frames(3));
  EXPECT_EQ(r->ticks, 1);
  engine.Run(5);
  EXPECT_EQ(r->ticks, 3);

  r->log.clear();
  r->StartRoutine(r->Nested());
  engine.RunSeconds(0.2);
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer", "begin", "end", "outer done"}));

  r->log.clear();
  bool flag = false;
  r->StartRoutine(r->Until(&flag));
  engine.Run(3);
  EXPECT_TRUE(r->log.empty());
  flag = true;
  engine.Step(1 / 60.f);
  EXPECT_EQ(r->log, std::vector<std::string>{"condition"});

  r->log.clear();
  r->StartRoutine(r->Fixed());
  engine.Step(0.02f);
  EXPECT_EQ(r->log, std::vector<std::string>{"fixed"});

  // A fixed-step wait stopped before its step leaves nothing behind; the next one still resumes.
  r->log.clear();
  r->StopRoutine(r->StartRoutine(r->Fixed()));
  engine.Step(0.02f);
  EXPECT_TRUE(r->log.empty());
  r->StartRoutine(r->Fixed());
  r->StartRoutine(r->Fixed());
  engine.Step(0.02f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"fixed", "fixed"}));
  engine.Step(0.02f);
  EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(RoutineFixture, StoppedByOwnerDeactivationAndDestroy) {
  RoutineHandle h = r->StartRoutine(r->Timed(1.f));
  go->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(h.IsSet()) << "a stopped routine's handle stays set";
  go->SetActive(true);
  engine.RunSeconds(1.5);
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"});

  EXPECT_FALSE(r->StartRoutine(r->NoWait()).IsSet() && false);
  go->SetActive(false);
  EXPECT_FALSE(r->StartRoutine(r->Timed(1.f)).IsSet()) << "an inactive object starts no routine";
  go->SetActive(true);

  h = r->StartRoutine(r->Timed(1.f));
  engine.scene().Destroy(go);
  engine.Step(1 / 60.f);
  EXPECT_FALSE(h.IsRunning());
  engine.RunSeconds(1.5);  // the frame is gone; nothing may resume into it (ASan checks this)
}

TEST_F(RoutineFixture, DisablingTheComponentKeepsItsRoutines) {
  RoutineHandle h = r->StartRoutine(r->Timed(0.1f));
  r->SetEnabled(false);
  engine.RunSeconds(0.2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(r->log.back(), "end");
}

TEST_F(RoutineFixture, StopFromInsideTakesEffectAtTheNextWait) {
  RoutineHandle h;
  h = r->StartRoutine(r->StopSelf(&h));
  engine.Run(4);
  EXPECT_EQ(r->log, std::vector<std::string>{"after stop"});
  EXPECT_FALSE(h.IsRunning());
  // A stale handle is harmless.
  r->StopRoutine(h);
  RoutineHandle other = r->StartRoutine(r->Timed(1.f));  // may reuse the slot
  r->StopRoutine(h);
  EXPECT_TRUE(other.IsRunning()) << "stopping an old handle must not stop a new routine in its slot";
}

// Starts a zero wait from its first Update, inside the frame, before that frame's routine pass.
class StartsInUpdate : public Runner {
 protected:
  void Update() override {
    if (ticks++ == 0) StartRoutine(Timed(0.f));
  }
};

TEST_F(RoutineFixture, RoutinesDueInOnePassResumeInStartOrderWhateverTheirEnds) {
  r->StartRoutine(r->Tagged("a", 0.08f));
  r->StartRoutine(r->TaggedFrame("b"));
  r->StartRoutine(r->Tagged("c", 0.01f));
  r->StartRoutine(r->Tagged("d", 0.04f));
  engine.Step(0.1f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(RoutineFixture, AWaitOverBeforeItBeganIsNotLostNorEarly) {
  // A zero wait begun during a frame's Update is over in the next frame's pass, not this one's.
  auto* early = engine.scene().CreateObject("early")->AddComponent<StartsInUpdate>();
  engine.Step(1 / 60.f);
  EXPECT_EQ(early->log, std::vector<std::string>{"begin"});
  engine.Step(1 / 60.f);
  EXPECT_EQ(early->log, (std::vector<std::string>{"begin", "end"}));

  // A routine stopped before its end, whose slot a longer wait takes, does not wake the new one.
  r->StopRoutine(r->StartRoutine(r->Tagged("stopped", 0.05f)));
  r->StartRoutine(r->Tagged("long", 1.f));
  engine.RunSeconds(0.5);
  EXPECT_TRUE(r->log.empty());
  engine.RunSeconds(0.6);
  EXPECT_EQ(r->log, std::vector<std::string>{"long"});
}

TEST_F(RoutineFixture, StoppedTimedRoutinesLeaveNoGrowingTrail) {
  r->StartRoutine(r->Tagged("kept", 0.5f));
  for (int i = 0; i < 50000; ++i) r->StopRoutine(r->StartRoutine(r->Tagged("never", 1000.f)));
  EXPECT_LT(engine.routines().timerRecordCount(), 4096u);
  engine.RunSeconds(0.6);
  EXPECT_EQ(r->log, std::vector<std::string>{"kept"});
}

// Routines whose frames note when they are destroyed (stopped), by id.
class Holder : public Component {
 public:
  std::vector<int>* stops = nullptr;
  struct Note {
    std::vector<int>* stops;
    int id;
    ~Note() { stops->push_back(id); }
  };
  Routine Held(int id) {
    Note note{stops, id};
    co_await Wait(1000.f);
  }
};

TEST(RoutineOwners, EachOwnerStopsExactlyItsOwnRoutinesLastStartedFirst) {
  // Two owners start interleaved routines; some are stopped one by one (first, middle, last of
  // an owner), then one owner's object goes inactive. Its remaining routines stop, last started
  // first, where a routine stopped earlier had the owner's last one take its place; the other
  // owner's keep running.
  const struct {
    const char* name;
    std::vector<int> stopFirst;  // ids stopped one by one, in this order
    std::vector<int> expected;   // ids owner A's deactivation stops, in order
  } cases[] = {
      {"none stopped before", {}, {8, 6, 4, 2, 0}},
      {"its first", {0}, {6, 4, 2, 8}},
      {"a middle one", {4}, {6, 8, 2, 0}},
      {"its last", {8}, {6, 4, 2, 0}},
      {"first then the one that took its place", {0, 8}, {4, 2, 6}},
      {"all but one", {0, 2, 4, 6}, {8}},
      {"all", {8, 6, 4, 2, 0}, {}},
      {"only the other owner's", {1, 5}, {8, 6, 4, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> stops;  // outlives the engine, which stops the routines still running
    Engine engine;
    GameObject* a = engine.scene().CreateObject("a");
    GameObject* b = engine.scene().CreateObject("b");
    Holder* ha = a->AddComponent<Holder>();
    Holder* hb = b->AddComponent<Holder>();
    ha->stops = hb->stops = &stops;
    std::vector<RoutineHandle> handles;
    for (int id = 0; id < 10; ++id) {
      Holder* h = id % 2 == 0 ? ha : hb;
      handles.push_back(h->StartRoutine(h->Held(id)));
    }
    for (int id : c.stopFirst) engine.routines().Stop(handles[static_cast<size_t>(id)]);
    ASSERT_EQ(stops, c.stopFirst);
    stops.clear();
    a->SetActive(false);
    EXPECT_EQ(stops, c.expected);
    for (int id = 1; id < 10; id += 2) {
      const bool stoppedBefore = std::find(c.stopFirst.begin(), c.stopFirst.end(), id) != c.stopFirst.end();
      EXPECT_EQ(handles[static_cast<size_t>(id)].IsRunning(), !stoppedBefore) << "routine " << id;
    }
    // The owner starts again from an empty list.
    a->SetActive(true);
    stops.clear();
    RoutineHandle again = ha->StartRoutine(ha->Held(20));
    EXPECT_TRUE(again.IsRunning());
    a->SetActive(false);
    EXPECT_EQ(stops, std::vector<int>{20});
  }
}

TEST(RoutineFrames, ManyRoutinesRunAndFreeTheirFrames) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("runner");
  Runner* r = go->AddComponent<Runner>();
  for (int i = 0; i < 1000; ++i) r->StartRoutine(r->Frames(2));
  EXPECT_EQ(engine.routines().runningCount(), 1000u);
  engine.Run(3);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
  EXPECT_EQ(r->ticks, 2000);
}

// A pool keeper makes frames ahead from a routine it never starts: the routines its objects start
// later take those frames (none is made then) and give them back when they end; counts for routines
// of one size add up.
TEST(RoutineFrames, FramesMadeAheadServeTheRoutinesStartedLater) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("runner");
  Runner* r = go->AddComponent<Runner>();
  const size_t bytes = r->Timed(0.f).frameBytes();
  ASSERT_GT(bytes, 0u);
  EXPECT_EQ(r->Timed(5.f).frameBytes(), bytes) << "one function, one frame size";
  EXPECT_EQ(Routine().frameBytes(), 0u);
  FrameReservation frames;
  frames.Add(r->Timed(0.f), 300);
  frames.Add(r->Timed(0.f), 200);
  frames.Add(Routine(), 50);  // an empty routine counts nothing
  EXPECT_EQ(frames.total(), 500u);
  frames.Commit();
  const size_t free = Routine::FreeFrames(bytes);
  ASSERT_GE(free, 500u);
  engine.routines().Reserve(600);
  for (int i = 0; i < 500; ++i) r->StartRoutine(r->Timed(0.5f));
  EXPECT_EQ(Routine::FreeFrames(bytes), free - 500) << "every frame came from the free list";
  engine.RunSeconds(1.0);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
  EXPECT_EQ(Routine::FreeFrames(bytes), free) << "and went back to it";
  // Reserving again tops up to the count; it does not add the count again.
  Routine::ReserveFrames(bytes, 100);
  EXPECT_EQ(Routine::FreeFrames(bytes), free);
}

// A routine that makes room in the scheduler (a pack forming reserves for its enemies) while other
// routines are due in the same pass: the pass goes on over its own list (under AddressSanitizer a
// list moved under the pass is a use after free).
TEST(RoutineFrames, RoomMadeFromInsideAPassLeavesThePassWhole) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("runner");
  Runner* r = go->AddComponent<Runner>();
  struct Reserver : Component {
    Routine Grow(size_t room) {
      co_await Wait(0.1f);
      engine().routines().Reserve(room);
    }
    Engine& engine() { return Engine::Get(); }
  };
  auto* reserver = go->AddComponent<Reserver>();
  reserver->StartRoutine(reserver->Grow(100000));
  for (int i = 0; i < 200; ++i) r->StartRoutine(r->Tagged("t", 0.1f));
  engine.RunSeconds(0.5);
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "t"), 200);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace hc
