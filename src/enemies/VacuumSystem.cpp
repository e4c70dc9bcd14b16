/*
 * Catches enemies around a suction point and sends them along a path of waypoints. StartSystem is
 * a one-way switch; from then on Update turns the fan and runs Suck once a frame.
 */
#include "enemies/VacuumSystem.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyLayers.h"
#include "enemies/SetPieceRecords.h"
#include "enemies/SetPieceStats.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace hc {

void VacuumSystem::Awake() {
  ++SetPieceStats::Get().vacuums;
  // An empty mask matches no layer, so it is read as not set.
  if (enemyMask.value == 0) enemyMask = LayerMask::Of(EnemyLayers::EnemyLayer());
  // Room for what a frame's suction finds, so the first frames of a running machine allocate nothing.
  points_.reserve(32);
  found_.reserve(256);
  if (vacuumWaypoints.size() < 2)
    LogSetPieceProblem("vacuum machine " + gameObject().name() + " has fewer than two waypoints; it catches nothing");
  if (!vacuumAreaT) LogSetPieceProblem("vacuum machine " + gameObject().name() + " has no suction point");
  if (GameObject* fx = vacuumParticle.Get()) fx->SetActive(false);
}

void VacuumSystem::StartSystem() {
  if (isVacuumActive) return;
  isVacuumActive = true;
  ++SetPieceStats::Get().vacuumsStarted;
  if (GameObject* fx = vacuumParticle.Get()) fx->SetActive(true);
}

void VacuumSystem::Update() {
  if (!isVacuumActive) return;
  if (GameObject* f = fan.Get())
    f->transform().Rotate(Vec3(0.f, 0.f, kFanDegreesPerSecond * Engine::Get().time().deltaTime()));
  Suck();
}

int VacuumSystem::Suck() {
  const GameObject* area = vacuumAreaT.Get();
  if (!isVacuumActive || !area || vacuumWaypoints.size() < 2) return 0;
  std::vector<Transform*>& points = points_;  // reused: the machine sucks every frame
  points.clear();
  for (const Ref<GameObject>& p : vacuumWaypoints)
    if (GameObject* go = p.Get()) points.push_back(&go->transform());
  // The earlier test counted references; this one counts waypoints that still exist.
  if (points.size() < 2) return 0;
  Physics::OverlapSphere(area->transform().position(), kRadius, enemyMask, found_, true);
  int caught = 0;
  for (Collider* c : found_) {
    GameObject& go = c->gameObject();
    if (go.transform().localScale().x < kMinScale) continue;
    Enemy* e = Enemy::Of(go);
    // An enemy with two colliders in range is found twice; once caught through the first, it is
    // skipped at the second.
    if (!e || e->isVacuumed) continue;
    e->SetVacuuming(points);
    // The flag is read again so that only enemies that really were caught are counted.
    if (e->isVacuumed) ++caught;
  }
  // Colliders may be destroyed before the next pass, so no pointers are kept; the reserved room
  // stays.
  found_.clear();
  SetPieceStats::Get().enemiesVacuumed += caught;
  return caught;
}

}  // namespace hc
