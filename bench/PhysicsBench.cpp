// Trigger pass of the run's crowd: soldiers (kinematic capsule triggers riding the army), enemies
// (dynamic capsule triggers driven by velocity) and bullets (small dynamic sphere triggers), all
// moving every physics step, with the game's layer matrix. Timed: PhysicsWorld::Step plus
// DeliverContacts, for our grid and for Bullet's broad phase on the same scene.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/CapsuleCollider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"

namespace hc {
namespace {

constexpr int kSoldierLayer = 7, kEnemyLayer = 8, kBulletLayer = 9;
constexpr float kStep = 0.02f;

struct CrowdScene {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GameObject* army = nullptr;
  std::vector<GameObject*> bullets;
  std::vector<GameObject*> enemies;
  float fieldLength = 0;
  float armyZ = 0;

  CrowdScene(int total, TriggerBroadphase mode) {
    PhysicsWorld& physics = engine->physics();
    physics.SetTriggerBroadphase(mode);
    physics.SetLayerCollision(kSoldierLayer, kSoldierLayer, false);
    physics.SetLayerCollision(kBulletLayer, kBulletLayer, false);
    physics.SetLayerCollision(kSoldierLayer, kBulletLayer, false);
    physics.SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
    Random::Seed(7);
    Scene& scene = engine->scene();
    const int soldiers = total * 26 / 100;
    const int enemyCount = total * 4 / 100;
    const int bulletCount = total - soldiers - enemyCount;
    fieldLength = 60.f * static_cast<float>(total) / 2000.f;  // same density at every size

    army = scene.CreateObject("army");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(soldiers))));
    for (int i = 0; i < soldiers; ++i) {
      GameObject* s = scene.CreateObject("soldier", &army->transform());
      s->SetLayer(kSoldierLayer);
      s->transform().SetLocalPosition(
          {(static_cast<float>(i % side) - side * 0.5f) * 0.55f, 0.9f, -static_cast<float>(i / side) * 0.55f});
      s->AddComponent<CapsuleCollider>(0.25f, 1.8f, CapsuleCollider::kY, Vec3(0.f), true);
      s->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    for (int i = 0; i < enemyCount; ++i) {
      GameObject* e = scene.CreateObject("enemy");
      e->SetLayer(kEnemyLayer);
      e->AddComponent<CapsuleCollider>(0.4f, 2.f, CapsuleCollider::kY, Vec3(0.f), true);
      Rigidbody* rb = e->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetFreezeRotation(true);
      enemies.push_back(e);
      PlaceEnemy(*e, Random::Range(2.f, fieldLength));
    }
    for (int i = 0; i < bulletCount; ++i) {
      GameObject* b = scene.CreateObject("bullet");
      b->SetLayer(kBulletLayer);
      b->AddComponent<SphereCollider>(0.15f, Vec3(0.f), true);
      Rigidbody* rb = b->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      bullets.push_back(b);
      PlaceBullet(*b, Random::Range(0.f, fieldLength));
    }
    for (int i = 0; i < 10; ++i) StepOnce();  // settle: every pair entered once
  }

  void PlaceEnemy(GameObject& e, float z) {
    e.transform().SetPosition({Random::Range(-10.f, 10.f), 1.f, armyZ + z});
    e.GetComponent<Rigidbody>()->SetVelocity({0, 0, -5.f});
  }
  void PlaceBullet(GameObject& b, float z) {
    b.transform().SetPosition({Random::Range(-10.f, 10.f), 1.f, armyZ + z});
    b.GetComponent<Rigidbody>()->SetVelocity({Random::Range(-1.f, 1.f), 0, 30.f});
  }

  // What the game does between steps: the army rides the road, spent bullets and enemies that
  // passed the crowd come back from their pools.
  void MoveWorld() {
    armyZ += 6.f * kStep;
    army->transform().SetPosition({0, 0, armyZ});
    for (GameObject* b : bullets)
      if (b->transform().position().z > armyZ + fieldLength) PlaceBullet(*b, 0.f);
    for (GameObject* e : enemies)
      if (e->transform().position().z < armyZ - 10.f) PlaceEnemy(*e, fieldLength);
  }

  void StepOnce() {
    MoveWorld();
    engine->physics().Step(kStep);
    engine->physics().DeliverContacts();
  }
};

void BM_TriggerPass(benchmark::State& state) {
  const auto mode = state.range(1) == 0 ? TriggerBroadphase::Grid : TriggerBroadphase::Bullet;
  CrowdScene scene(static_cast<int>(state.range(0)), mode);
  size_t pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.MoveWorld();
    state.ResumeTiming();
    scene.engine->physics().Step(kStep);
    scene.engine->physics().DeliverContacts();
    pairs += scene.engine->physics().triggerPairCount();
  }
  state.counters["colliders"] = static_cast<double>(scene.engine->physics().colliderCount());
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
  state.SetLabel(mode == TriggerBroadphase::Grid ? "grid" : "bullet");
}
BENCHMARK(BM_TriggerPass)
    ->ArgsProduct({{1000, 2000, 4000, 7600, 8000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The first query after a step refreshes the Bullet boxes of every trigger that moved (they are
// kept lazily, since only queries need them); later queries in the same step are cheap.
void BM_OverlapSphereAfterStep(benchmark::State& state) {
  CrowdScene scene(static_cast<int>(state.range(0)), TriggerBroadphase::Grid);
  std::vector<Collider*> found;
  size_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.StepOnce();
    state.ResumeTiming();
    hits += static_cast<size_t>(
        Physics::OverlapSphere({0, 1, scene.armyZ + 10.f}, 6.f, LayerMask::Of(kEnemyLayer), found, true));
  }
  state.counters["found"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereAfterStep)->Arg(7600)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OverlapSphereRepeated(benchmark::State& state) {
  CrowdScene scene(static_cast<int>(state.range(0)), TriggerBroadphase::Grid);
  std::vector<Collider*> found;
  Physics::OverlapSphere({0, 1, 0}, 1.f, LayerMask::Everything(), found, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Physics::OverlapSphere({0, 1, scene.armyZ + 10.f}, 6.f, LayerMask::Of(kEnemyLayer), found, true));
}
BENCHMARK(BM_OverlapSphereRepeated)->Arg(7600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hc
