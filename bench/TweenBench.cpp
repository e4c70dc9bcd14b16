// Update cost of the tween pass with many live tweens.
//   headcount_bench --benchmark_filter=Tween

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

namespace hc {
namespace {

// The item counts below assume this many live tweens, so setup loops must keep creating that
// number in total.
constexpr int kTweens = 5000;
constexpr float kFrame = 1.f / 60.f;

class Gauge : public Component {
 public:
  float value = 0.f;
};

// 5,000 endless yoyo moves, one per object (the common case: soldiers, pick-ups, hazards).
void BM_TweenUpdateMoves(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = engine.scene().CreateObject("t");
    // Targets and durations vary so the tweens do not all turn round in the same frame: i = 8
    // moves to x = 1 over 0.8 s. Endless loops keep the live count constant however many
    // iterations run.
    Tween::LocalMove(go->transform(), Vec3(float(i % 7), 1.f, 2.f), 0.5f + float(i % 5) * 0.1f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  }
  TweenManager& tweens = engine.tweens();
  // Calls the tween manager directly instead of stepping the engine, so no other subsystem is
  // timed.
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["live"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenUpdateMoves)->Unit(benchmark::kMicrosecond);

// 5,000 float tweens through getter/setter callbacks bound to a component.
void BM_TweenUpdateFloats(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = engine.scene().CreateObject("t");
    Gauge* g = go->AddComponent<Gauge>();
    // Both lambdas capture a bare pointer, so the component has to stay alive for as long as the
    // tween is updated.
    Tween::Float([g] { return g->value; }, [g](float v) { g->value = v; }, 10.f, 1.f, g).SetLoops(-1, LoopType::Yoyo);
  }
  TweenManager& tweens = engine.tweens();
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdateFloats)->Unit(benchmark::kMicrosecond);

// 1,000 endless sequences of five steps each (5,000 tweens inside sequences).
void BM_TweenUpdateSequences(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kTweens / 5; ++i) {
    Transform& t = engine.scene().CreateObject("t")->transform();
    // The appended steps last 0.2 + 0.3 + 0.2 = 0.7 s, with each scale joined to the move before
    // it. Height and scale end at 0 and 1, ready for the next loop, and the empty callback adds
    // the cost of a callback step.
    Tween::Sequence()
        .Append(Tween::LocalMoveY(t, 1.f, 0.2f))
        .Join(Tween::Scale(t, 1.2f, 0.2f))
        .Append(Tween::LocalRotate(t, Vec3(0, 90, 0), 0.3f))
        .Append(Tween::LocalMoveY(t, 0.f, 0.2f))
        .Join(Tween::Scale(t, 1.f, 0.2f))
        .AppendCallback([] {})
        .SetLoops(-1);
  }
  TweenManager& tweens = engine.tweens();
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdateSequences)->Unit(benchmark::kMicrosecond);

// Churn: each frame 100 short punches start and 100 finish, with 5,000 live (pooled, no growth).
void BM_TweenChurn(benchmark::State& state) {
  Engine engine;
  std::vector<Transform*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(&engine.scene().CreateObject("t")->transform());
  TweenManager& tweens = engine.tweens();
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // A punch lasts 50 frames and 100 start per frame, so the live count climbs for about 50
      // frames and then levels off near 50 * 100 = 5,000. Walking 5,000 objects at 100 a frame
      // also takes 50 frames, so an object's next punch comes as its last one ends. Changing the
      // duration, batch size or kTweens alone breaks that balance.
      Tween::PunchScale(*objects[next], Vec3(0.25f), 50 * kFrame, 1, 0.1f);
      next = (next + 1) % objects.size();
    }
    tweens.Update(kFrame, kFrame);
  }
  state.counters["pool"] = static_cast<double>(tweens.PoolSize());
  state.counters["live"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hc
