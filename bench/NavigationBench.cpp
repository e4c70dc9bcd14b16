// Navigation: baking a road level and stepping crowds of 250 to 2,000 agents.
//
//   build/nav-rel/bench/headcount_bench --benchmark_filter=Nav
//
// Crowd figures are per navigation update (one frame); "per_agent" is the time of one update
// divided by the number of agents.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/lib/AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshAgentGroup.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/Random.h"

namespace hc {
namespace {

constexpr float kDt = 1.f / 60.f;

// A road 10 m wide and about 420 m long with two bends (right, then left), as a slab 0.5 m
// thick like the level's road mesh: top, bottom and both sides, a cross-section every `spacing`
// metres.
void RoadMesh(std::vector<Vec3>& verts, std::vector<uint32_t>& idx, float spacing) {
  std::vector<Vec3> centre;
  std::vector<Vec3> side;  // unit vector to the right of the road
  Vec3 p(0.f);
  float heading = 0.f;  // radians, 0 = +Z
  auto run = [&](float metres, float turnPerMetre) {
    const int steps = static_cast<int>(std::lround(metres / spacing));
    for (int i = 0; i < steps; ++i) {
      centre.push_back(p);
      side.emplace_back(std::cos(heading), 0.f, -std::sin(heading));
      heading += turnPerMetre * spacing;
      p += Vec3(std::sin(heading), 0.f, std::cos(heading)) * spacing;
    }
  };
  const float bend = 3.14159265f / 2.f / 31.f;  // a quarter turn over 31 m (radius about 20 m)
  run(130.f, 0.f);
  run(31.f, bend);
  run(130.f, 0.f);
  run(31.f, -bend);
  run(100.f, 0.f);
  const float half = 5.f;
  for (size_t i = 0; i < centre.size(); ++i) {
    // Per cross-section: top left, top right, bottom left, bottom right.
    verts.push_back(centre[i] - side[i] * half);
    verts.push_back(centre[i] + side[i] * half);
    verts.push_back(centre[i] - side[i] * half - Vec3(0, 0.5f, 0));
    verts.push_back(centre[i] + side[i] * half - Vec3(0, 0.5f, 0));
  }
  for (uint32_t i = 0; i + 1 < centre.size(); ++i) {
    const uint32_t a = i * 4;
    const uint32_t b = a + 4;
    const uint32_t quads[4][4] = {
        {a, a + 1, b + 1, b}, {a + 2, b + 2, b + 3, a + 3}, {a, b, b + 2, a + 2}, {a + 1, a + 3, b + 3, b + 1}};
    for (const auto& q : quads) idx.insert(idx.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
}

struct Level {
  explicit Level(float spacing = 1.f) {
    Log::SetQuiet(true);
    engine = std::make_unique<Engine>();
    std::vector<Vec3> v;
    std::vector<uint32_t> i;
    RoadMesh(v, i, spacing);
    GameObject* road = engine->scene().CreateObject("road");
    surface = road->AddComponent<NavMeshSurface>();
    surface->AddMesh(v, i);
    engine->navigation().AddNavMesh(surface);
  }
  ~Level() {
    engine.reset();
    Log::SetQuiet(false);
  }
  NavigationWorld& nav() { return engine->navigation(); }
  std::unique_ptr<Engine> engine;
  NavMeshSurface* surface = nullptr;
};

void BM_NavBakeRoadLevel(benchmark::State& state) {
  Level level;
  if (state.range(0) > 0) level.nav().buildSettings().cellSize = static_cast<float>(state.range(0)) / 100.f;
  if (state.range(1) > 0) level.nav().buildSettings().tileSize = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const bool ok = level.nav().BakeAllNavMeshes();
    benchmark::DoNotOptimize(ok);
  }
  const NavMeshBakeStats& s = level.nav().bakeStats();
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["tiles"] = static_cast<double>(s.tiles);
  state.counters["polygons"] = static_cast<double>(s.polygons);
}
// Arguments: cell size in centimetres and tile size in cells (0, 0: the defaults, 20 cm and 64).
BENCHMARK(BM_NavBakeRoadLevel)
    ->Args({0, 0})
    ->ArgsProduct({{10, 15, 20}, {64, 128, 256}})
    ->Unit(benchmark::kMillisecond);

// The same road with a cross-section every 10 cm (about 34,000 triangles, like the road mesh
// built from a level's path), at the default settings.
void BM_NavBakeRoadLevelFineMesh(benchmark::State& state) {
  Level level(0.1f);
  for (auto _ : state) {
    const bool ok = level.nav().BakeAllNavMeshes();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["triangles"] = static_cast<double>(level.nav().bakeStats().triangles);
  state.counters["polygons"] = static_cast<double>(level.nav().bakeStats().polygons);
}
BENCHMARK(BM_NavBakeRoadLevelFineMesh)->Unit(benchmark::kMillisecond);

void PerAgent(benchmark::State& state, int agents) {
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * agents,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Heap allocations a frame over the timed loop (the game's counter; none in sanitizer builds).
struct FrameAllocations {
  explicit FrameAllocations(benchmark::State& s) : state(s), start(app::HeapAllocationCount()) {}
  ~FrameAllocations() {
    if (start < 0 || state.iterations() == 0) return;
    state.counters["allocs_per_frame"] =
        static_cast<double>(app::HeapAllocationCount() - start) / static_cast<double>(state.iterations());
  }
  benchmark::State& state;
  long long start;
};

ObstacleAvoidanceType Quality(int64_t q) { return static_cast<ObstacleAvoidanceType>(q); }

// Soldiers: agents of radius 0.4 under a collector that the follower carries down the road and
// steering sways. They start on a small disc and spread into a cluster; the cluster is measured
// once settled (idle agents, only the collision pass works) and while all walk back to the
// centre (a reunion: every agent plans its velocity with obstacle avoidance).
struct Army {
  Army(Level& level, int count, ObstacleAvoidanceType quality) : engine(*level.engine) {
    carrier = engine.scene().CreateObject("follower");
    collector = engine.scene().CreateObject("collector", &carrier->transform());
    collector->AddComponent<NavMeshAgentGroup>();
    for (int i = 0; i < count; ++i) {
      GameObject* go = engine.scene().CreateObject("soldier", &collector->transform());
      // A tight disc: the cluster spreads out to touching neighbours, as soldiers born at the
      // collector's centre do.
      const Vec2 d = Random::InsideUnitCircle() * std::sqrt(static_cast<float>(count)) * 0.3f;
      go->transform().SetLocalPosition(Vec3(d.x, 0.f, d.y));
      auto* a = go->AddComponent<NavMeshAgent>();
      a->SetRadius(0.4f);
      a->SetUpdateRotation(false);
      a->SetObstacleAvoidanceType(quality);
      agents.push_back(a);
    }
  }
  void Frame() {
    ++frame;
    carrier->transform().SetPosition(carrier->transform().position() + Vec3(0, 0, 8.f * kDt));
    collector->transform().SetLocalPosition(Vec3(2.f * std::sin(static_cast<float>(frame) * 0.05f), 0, 0));
    engine.navigation().Update(kDt);
  }
  Engine& engine;
  GameObject* carrier = nullptr;
  GameObject* collector = nullptr;
  std::vector<NavMeshAgent*> agents;
  int frame = 0;
};

void BM_NavArmyCluster(benchmark::State& state) {
  Level level;
  level.nav().BakeAllNavMeshes();
  const int n = static_cast<int>(state.range(0));
  Army army(level, n, ObstacleAvoidanceType::MedQuality);
  for (int i = 0; i < 240; ++i) army.Frame();  // settle into a cluster
  {
    FrameAllocations allocations(state);
    for (auto _ : state) army.Frame();
  }
  PerAgent(state, n);
}
BENCHMARK(BM_NavArmyCluster)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The peak fight's crowd: the soldiers held in the road's lane (9 m) at the density the fight
// keeps them (about 36 a square metre: 10,000 over 31 m of road), idle, every one pushed by its
// neighbours each frame (only the collision pass works, as in the fight).
void BM_NavArmyPacked(benchmark::State& state) {
  Level level;
  level.nav().BakeAllNavMeshes();
  const int n = static_cast<int>(state.range(0));
  Army army(level, 0, ObstacleAvoidanceType::MedQuality);
  army.collector->GetComponent<NavMeshAgentGroup>()->SetLaneX(-4.5f, 4.5f);
  const float length = static_cast<float>(n) / (9.f * 36.f);
  for (int i = 0; i < n; ++i) {
    GameObject* go = level.engine->scene().CreateObject("soldier", &army.collector->transform());
    go->transform().SetLocalPosition(Vec3(Random::Range(-4.1f, 4.1f), 0.f, Random::Range(0.f, length)));
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetRadius(0.4f);
    a->SetUpdateRotation(false);
    army.agents.push_back(a);
  }
  for (int i = 0; i < 60; ++i) army.Frame();
  {
    FrameAllocations allocations(state);
    for (auto _ : state) army.Frame();
  }
  PerAgent(state, n);
}
BENCHMARK(BM_NavArmyPacked)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_NavArmyReunion(benchmark::State& state) {
  Level level;
  level.nav().BakeAllNavMeshes();
  const int n = static_cast<int>(state.range(0));
  Army army(level, n, Quality(state.range(1)));
  for (int i = 0; i < 240; ++i) army.Frame();
  {
    FrameAllocations allocations(state);
    for (auto _ : state) {
      for (NavMeshAgent* a : army.agents) a->SetDestination(army.collector->transform().position());
      army.Frame();
    }
  }
  PerAgent(state, n);
}
BENCHMARK(BM_NavArmyReunion)
    ->ArgsProduct({{250, 500, 1000, 2000}, {static_cast<int64_t>(ObstacleAvoidanceType::LowQuality)}})
    ->ArgsProduct({{250, 500, 1000, 2000}, {static_cast<int64_t>(ObstacleAvoidanceType::MedQuality)}})
    ->ArgsProduct({{250, 2000}, {static_cast<int64_t>(ObstacleAvoidanceType::HighQuality)}})
    ->Unit(benchmark::kMicrosecond);

// Enemies on the world mesh: agents of radius 0.25 on a flat field 40 m wide whose length grows
// with their number (one agent per 4 square metres), so every size sees the same density.
struct Field {
  explicit Field(int agents) {
    Log::SetQuiet(true);
    engine = std::make_unique<Engine>();
    length = static_cast<float>(agents) * 4.f / 40.f;
    GameObject* go = engine->scene().CreateObject("field");
    auto* s = go->AddComponent<NavMeshSurface>();
    s->AddBox(Vec3(0, -0.25f, length * 0.5f), Vec3(40.f, 0.5f, length));
    engine->navigation().AddNavMesh(s);
    engine->navigation().BakeAllNavMeshes();
    for (int i = 0; i < agents; ++i) {
      GameObject* e = engine->scene().CreateObject("enemy");
      const Vec3 p(Random::Range(-19.f, 19.f), 0.f, Random::Range(1.f, length - 1.f));
      e->transform().SetPosition(p);
      auto* a = e->AddComponent<NavMeshAgent>();
      a->SetRadius(0.25f);
      a->SetObstacleAvoidanceType(ObstacleAvoidanceType::MedQuality);
      this->agents.push_back(a);
      starts.push_back(p);
    }
  }
  ~Field() {
    engine.reset();
    Log::SetQuiet(false);
  }
  std::unique_ptr<Engine> engine;
  float length = 0.f;
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> starts;
};

// Each walks to a point 10 m away in a random direction (path following, avoidance of each other
// and of the field's edges); every 300 frames they start again.
void BM_NavWorldWalkers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Field field(n);
  for (NavMeshAgent* a : field.agents) a->SetObstacleAvoidanceType(Quality(state.range(1)));
  std::vector<Vec3> goals;
  for (const Vec3& s : field.starts) {
    const Vec2 d = glm::normalize(Random::InsideUnitCircle() + Vec2(1e-3f, 0.f)) * 10.f;
    goals.push_back(Vec3(std::clamp(s.x + d.x, -19.f, 19.f), 0.f, std::clamp(s.z + d.y, 1.f, field.length - 1.f)));
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame % 300 == 0) {
      state.PauseTiming();
      for (size_t i = 0; i < field.agents.size(); ++i) {
        field.agents[i]->Warp(field.starts[i]);
        field.agents[i]->SetDestination(goals[i]);
      }
      state.ResumeTiming();
    }
    ++frame;
    field.engine->navigation().Update(kDt);
  }
  PerAgent(state, n);
}
BENCHMARK(BM_NavWorldWalkers)
    ->ArgsProduct({{250, 500, 1000, 2000}, {static_cast<int64_t>(ObstacleAvoidanceType::LowQuality)}})
    ->ArgsProduct({{250, 500, 1000, 2000}, {static_cast<int64_t>(ObstacleAvoidanceType::MedQuality)}})
    ->Unit(benchmark::kMicrosecond);

// Enemies driven by their bodies: the game moves each transform at 9 m/s (back and forth along
// the field); the agent only holds it on the mesh and apart from the others.
void BM_NavWorldDriven(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Field field(n);
  for (NavMeshAgent* a : field.agents) a->SetObstacleAvoidanceType(ObstacleAvoidanceType::MedQuality);
  int frame = 0;
  for (auto _ : state) {
    const float dir = (frame++ / 60) % 2 == 0 ? -1.f : 1.f;
    for (NavMeshAgent* a : field.agents) {
      Transform& t = a->transform();
      t.SetPosition(t.position() + Vec3(0, 0, dir * 9.f * kDt));
    }
    field.engine->navigation().Update(kDt);
  }
  PerAgent(state, n);
}
BENCHMARK(BM_NavWorldDriven)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Enemies coming out of their pool and going back: every frame ten of 120 agents are disabled and
// enabled again, half of them where there is no mesh (each writes its off-mesh line, to a quiet
// log). Reports the heap allocations a frame, which should be none.
void BM_NavAgentActivation(benchmark::State& state) {
  Field field(120);
  size_t next = 0;
  {
    FrameAllocations allocations(state);
    for (auto _ : state) {
      for (int i = 0; i < 10; ++i, ++next) {
        NavMeshAgent* a = field.agents[next % field.agents.size()];
        a->gameObject().SetActive(false);
        const Vec3& s = field.starts[next % field.starts.size()];
        a->transform().SetPosition((next & 1) ? s + Vec3(100.f, 0.f, 0.f) : s);
        a->gameObject().SetActive(true);
      }
      field.engine->navigation().Update(kDt);
    }
  }
  PerAgent(state, 120);
}
BENCHMARK(BM_NavAgentActivation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hc
