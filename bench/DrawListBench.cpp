// The window's CPU side of a frame (DrawList::Build): gathering instances, culling, levels of
// detail, shared poses and the particle list, on a fight laid out like the peak fight at its
// largest: a round crowd of N soldiers (stick figure, gun, muzzle flash), 300 enemies (stick figure
// and weapon) ahead of it and bullets in the air between them (2.5 a soldier: 25,000 at 10,000),
// seen from the game's camera height behind the crowd. The soldiers entered their running pose in
// four groups (as a crowd grows at gates), so their poses share blocks the way a run's do.
// No graphics: the window adds the uploads and draw calls to this.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/DrawList.h"
#include "app/lib/PeakFight.h"
#include "app/lib/Runner.h"
#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"
#include "platform/Engine.h"
#include "platform/Listed.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace {

using namespace hc;

constexpr int kEnemies = 300;
constexpr float kSpacing = 0.7f;

// What a gathered frame held, as the benchmark's counters.
void CountList(benchmark::State& state, const app::DrawList& list) {
  int instances = 0;
  for (const auto* b : list.opaque()) instances += static_cast<int>(b->instances.size());
  state.counters["instances"] = instances;
  state.counters["drawCalls"] = list.drawCalls();
  state.counters["figures"] = list.counts().figures;
  state.counters["farFigures"] = list.counts().farFigures;
  state.counters["culled"] = list.counts().culled;
  state.counters["poseBlocks"] = list.counts().poseBlocks;
  state.counters["particles"] = list.counts().particles;
}

GameObject* Figure(Scene& scene, const char* name, const Vec3& at, const MaterialPtr& body, const MaterialPtr& held,
                   float stateTime) {
  GameObject* go = scene.CreateObject(name);
  go->transform().SetPosition(at);
  auto* anim = go->AddComponent<Animator>();
  anim->Play("Running");
  anim->Advance(stateTime);
  go->AddComponent<MeshRenderer>(GameMeshes::kStickFigure, body);
  GameObject* gun = scene.CreateObject("Gun", &go->transform());
  gun->transform().SetLocalPosition(Vec3(0.25f, 1.1f, 0.3f));
  gun->AddComponent<MeshRenderer>(MeshNames::kBox, held)->SetMeshScale(Vec3(0.1f, 0.14f, 0.55f));
  return go;
}

void BM_DrawListBuild(benchmark::State& state) {
  Log::SetQuiet(true);
  const int soldiers = static_cast<int>(state.range(0));
  const int bullets = soldiers * 5 / 2;
  EngineOptions options;
  options.headless = true;
  Engine engine(options);
  Scene& scene = engine.scene();
  const MaterialPtr troop = Material::Get("BenchTroop", Color::FromBytes(40, 120, 230));
  const MaterialPtr enemy = Material::Get("BenchEnemy", Color::FromBytes(220, 50, 50));
  const MaterialPtr gun = Material::Get("BenchGun", Color::FromBytes(48, 52, 60));
  const MaterialPtr tracer = Material::Get("BenchBullet", Color::FromBytes(255, 214, 80));
  tracer->unlit = true;
  // The crowd: a disc of soldiers around the origin, packed as the crowd packs them.
  const float golden = 2.39996323f;
  const float crowdRadius = kSpacing * std::sqrt(static_cast<float>(soldiers));
  for (int i = 0; i < soldiers; ++i) {
    const float r = kSpacing * std::sqrt(static_cast<float>(i) + 0.5f), a = golden * static_cast<float>(i);
    GameObject* s = Figure(scene, "Soldier", Vec3(r * std::cos(a), 0, r * std::sin(a)), troop, gun, 0.25f * (i % 4));
    GameObject* flash = scene.CreateObject("MuzzleFlash", &s->transform());
    flash->SetActive(false);
    auto* fx = flash->AddComponent<ParticleEffect>(EffectNames::kMuzzleFlash, 0.08f);
    fx->playOnEnable = false;
    fx->count = 5;
    flash->SetActive(true);
    if (i % 8 == 0) fx->Play();  // about one in eight flashing at any moment
  }
  for (int i = 0; i < kEnemies; ++i)
    Figure(scene, "Enemy", Vec3(static_cast<float>(i % 20) - 10.f, 0, crowdRadius + 20.f + static_cast<float>(i / 20)),
           enemy, gun, 0.1f * (i % 7));
  for (int i = 0; i < bullets; ++i) {
    GameObject* b = scene.CreateObject("Bullet");
    const float x = std::fmod(static_cast<float>(i) * 0.618034f, 1.f) * 2.f * crowdRadius - crowdRadius;
    const float z = std::fmod(static_cast<float>(i) * 0.414214f, 1.f) * (crowdRadius + 20.f);
    b->transform().SetPosition(Vec3(x, 1.1f, z));
    b->AddComponent<MeshRenderer>(GameMeshes::kBullet, tracer);
  }
  engine.Step(1.f / 60.f);
  // The game's camera: above and behind the crowd, looking down the road.
  app::ViewSetup view;
  view.eye = Vec3(0, 10.f + 0.25f * crowdRadius, -crowdRadius - 6.f);
  view.view = glm::lookAtLH(view.eye, Vec3(0, 0, crowdRadius * 0.5f), kUp);
  view.projection = glm::perspectiveLH_NO(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
  view.valid = true;

  app::DrawList list;
  const app::DrawList::Settings settings;
  list.Build(scene, view, settings, 1.0);  // the batches' arrays grow once
  // Everything moves between frames, as in the fight: the renderer is the first to read the new
  // world matrices, so working them out is part of its time.
  std::vector<Transform*> moving;
  for (MeshRenderer* r : Listed<MeshRenderer>::Running(scene))
    if (r->transform().parent() == nullptr) moving.push_back(&r->transform());
  float step = 0.01f;
  for (auto _ : state) {
    state.PauseTiming();
    for (Transform* t : moving) t->SetPosition(t->position() + Vec3(0, 0, step));
    step = -step;
    state.ResumeTiming();
    list.Build(scene, view, settings, 1.0);
    benchmark::DoNotOptimize(list.bones().data());
  }
  CountList(state, list);
}
BENCHMARK(BM_DrawListBuild)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("soldiers")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

// The same on the peak fight itself (`--scene Peak`, headless): after ten seconds of the fight,
// each iteration steps the game one frame (not timed) and gathers it as the window would from the
// game's camera at 1280x720.
void BM_DrawListPeak(benchmark::State& state) {
  Log::SetQuiet(true);
  app::AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.scene = app::kPeakSceneName;
  o.soldiers = static_cast<int>(state.range(0));
  app::Session session = app::StartSession(o, true);
  if (!session.engine) {
    state.SkipWithError(session.error.c_str());
    return;
  }
  Engine& engine = *session.engine;
  const auto step = [&] {
    session.peak->BeforeStep(engine);
    engine.Step(1.f / 60.f);
  };
  while (session.peak->phase() != app::PeakFight::Phase::Fighting || session.peak->fightFrames() < 600) {
    step();
    if (engine.time().frameCount() > 60 * 60) {
      state.SkipWithError("the peak fight did not start");
      return;
    }
  }
  app::DrawList list;
  const app::DrawList::Settings settings;
  for (auto _ : state) {
    state.PauseTiming();
    step();
    const app::ViewSetup view = app::MainCameraView(1280, 720);
    state.ResumeTiming();
    list.Build(engine.scene(), view, settings, engine.time().time());
    benchmark::DoNotOptimize(list.bones().data());
  }
  const app::PeakCensus census = app::CountPeak();
  CountList(state, list);
  state.counters["soldiers"] = census.soldiers;
  state.counters["enemies"] = census.enemies;
  state.counters["bullets"] = census.bullets;
}
BENCHMARK(BM_DrawListPeak)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("soldiers")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
