// Steady firing: 500 soldiers, each carrying one of the thirteen weapons (weapon number = index mod
// 13), fire through the pool keeper at 60 shots a minute. The soldiers stand in a 25 x 20 block
// facing +Z; a wall of 250 stand-in enemy triggers 20 units ahead covers the left half of the block,
// so about half the bullets hit (explosion effects, burning patches, the boomerang's turns, the
// axe's early return) and the rest fly on and expire. After 60 s of warm-up, while the pools grow
// to the run's peak, every frame (1/60 s) is timed and its heap allocations are counted.
//
// Allocations are counted by the game's counter (app/lib/AllocationCounter), which the benchmark
// binary links among its sources; any benchmark may read it through hc::app::HeapAllocationCount().

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lib/AllocationCounter.h"
#include "army/CharacterController.h"
#include "combat/Bullet.h"
#include "combat/CombatTemplates.h"
#include "combat/PoolController.h"
#include "core/StringConstants.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"

namespace {

using namespace hc;

// Takes bullet hits the way an enemy does, and never dies.
class TargetDummy : public Component {
 public:
  int hits = 0;

 protected:
  void OnTriggerEnter(Collider& other) override {
    if (!other.CompareTag(StringConstants::Bullet)) return;
    ++hits;
    benchmark::DoNotOptimize(Bullet::Hit(other.gameObject(), gameObject()));
  }
};

constexpr int kShooters = 500;
constexpr int kColumns = 25;
constexpr float kFrame = 1.f / 60.f;
// Long enough for the pools to reach their peak and for most children of every base to have flown once.
constexpr double kWarmUpSeconds = 60.0;

void BuildShooter(Scene& scene, int index) {
  const int column = index % kColumns, row = index / kColumns;
  GameObject* go = scene.CreateObject("Shooter");
  go->transform().SetPosition(Vec3(static_cast<float>(column) * 1.2f, 0, -static_cast<float>(row) * 1.2f));
  auto* soldier = go->AddComponent<CharacterController>();
  soldier->bloodParticle = "";
  for (int i = 0; i < 13; ++i) {
    GameObject* model = scene.CreateObject("Gun" + std::to_string(i), &go->transform());
    model->transform().SetLocalPosition(Vec3(0.25f, 1.1f, 0.3f));
    GameObject* muzzle = scene.CreateObject("Muzzle", &model->transform());
    muzzle->transform().SetLocalPosition(Vec3(0, 0, 0.4f));
    model->SetActive(false);
    Gun g;
    g.gunObject = model;
    g.bulletSpawnT = muzzle;
    g.bulletType = i;
    g.fireRate = 60;
    soldier->guns.push_back(g);
  }
  soldier->StartSystem(index % 13, false);
}

void BuildTargets(Scene& scene) {
  // The left half of the block, 20 units ahead, two ranks deep.
  for (int i = 0; i < 250; ++i) {
    GameObject* go = scene.CreateObject("Target");
    go->SetTag(StringConstants::Enemy);
    const float x = static_cast<float>(i % 125) * 0.12f - 0.5f;
    go->transform().SetPosition(Vec3(x, 1.1f, 20.f + 2.f * static_cast<float>(i / 125)));
    go->AddComponent<SphereCollider>(0.5f, Vec3(0.f), true);
    go->AddComponent<TargetDummy>();
  }
}

void BM_CombatSteadyFiring(benchmark::State& state) {
  Log::SetQuiet(true);
  std::vector<double> frameMicros;
  std::vector<long long> frameAllocs;
  frameMicros.reserve(1 << 16);
  frameAllocs.reserve(1 << 16);
  int bases = 0, explosions = 0, grown = 0;
  {
    Engine engine;
    RegisterCombatTemplates();
    Scene& scene = engine.scene();
    scene.CreateObject("PoolController")->AddComponent<PoolController>();
    BuildTargets(scene);
    for (int i = 0; i < kShooters; ++i) BuildShooter(scene, i);
    engine.RunSeconds(kWarmUpSeconds, kFrame);  // the pools grow to the run's peak

    const int basesBefore = PoolController::instance->bulletBasesMade();
    for (auto _ : state) {
      const long long before = hc::app::HeapAllocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      engine.Step(kFrame);
      const auto t1 = std::chrono::steady_clock::now();
      frameAllocs.push_back(hc::app::HeapAllocationCount() - before);
      frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    PoolController* pool = PoolController::instance.Get();
    bases = pool ? pool->bulletBasesMade() : 0;
    grown = bases - basesBefore;
    explosions = pool ? pool->explosionBasesMade() : 0;
  }
  Log::SetQuiet(false);

  std::vector<double> sorted = frameMicros;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
  long long allocs = 0, framesWithAllocs = 0;
  for (long long a : frameAllocs) {
    allocs += a;
    framesWithAllocs += a > 0;
  }
  const double frames = static_cast<double>(std::max<size_t>(frameAllocs.size(), 1));
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  if (hc::app::HeapAllocationCount() >= 0) {  // not counted in sanitizer builds
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["frames_with_allocs"] = static_cast<double>(framesWithAllocs);
  }
  state.counters["bullet_bases"] = bases;
  state.counters["explosion_bases"] = explosions;
  state.counters["bases_made_while_measured"] = grown;
}
BENCHMARK(BM_CombatSteadyFiring)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
