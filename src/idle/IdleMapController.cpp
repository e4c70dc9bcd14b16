/*
 * Ties the base's ground, colours and buildings to the current phase. Enabling applies the phase's
 * colours, subscribes to phase and building events and starts two delayed routines, while Start
 * bakes the ground that ClampToWalkable and PathTo query. Whether the phase can be passed is
 * worked out afresh from the player's level and the buildings each time it is asked, and listeners
 * hear of it through PhaseUpgradeOfferAvailable. Without a successful bake, steps are not limited
 * and paths are empty.
 */
#include "idle/IdleMapController.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ManagerLocator.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleBuildingSite.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

// Defined here because the header only declares NavigationWorld, and the unique_ptr needs the
// complete type to delete it.
IdleMapController::IdleMapController() = default;
IdleMapController::~IdleMapController() = default;

void IdleMapController::Awake() { Instance = this; }

// After every part of the base has woken, so that all its ground is in the world.
void IdleMapController::Start() { Bake(); }

void IdleMapController::OnDestroy() {
  // If another controller has already taken the instance, it stays published.
  if (Instance.Get() == this) Instance = nullptr;
}

void IdleMapController::Bake() {
  // The base's ground is its own small world, apart from the run level's: coarse cells suit the
  // avatar, which is large and walks on open ground.
  nav_ = std::make_unique<NavigationWorld>();
  NavMeshBuildSettings& s = nav_->buildSettings();
  s.cellSize = 0.8f;
  s.cellHeight = 0.2f;
  s.agentRadius = 1.6f;
  s.agentHeight = 6.f;
  s.agentMaxClimb = 1.f;
  for (auto& w : walkable)
    if (NavMeshSurface* surface = w.Get()) nav_->AddNavMesh(surface);
  baked_ = nav_->BakeAllNavMeshes();
  if (!baked_) Log::Warning("Idle base: the walkable ground did not bake; the avatar walks unconstrained");
}

void IdleMapController::OnEnable() {
  IdleAreaController* area = IdleAreaController::Instance.Get();
  // The event below tells of phases passed from now on, so the present one is coloured directly.
  if (const IdleMap* map = area ? area->GetCurrentMap() : nullptr) ApplyPhase(*map);
  Ref<IdleMapController> self(this);
  token_ = IdleAreaController::OnMapPassed.Subscribe([self](const IdleMap& map) {
    if (IdleMapController* m = self.Get()) m->ApplyPhase(map);
  });
  // The phase is offered a few seconds after entering, and again as soon as a level-up brings the
  // last building to the cap, so a player who finishes the phase in the base need not leave first.
  levelToken_ = IdleBuildingSite::OnBuildingLevelUp.Subscribe([self](IdleBuildingSite&) {
    IdleMapController* m = self.Get();
    IdleAreaController* area = IdleAreaController::Instance.Get();
    const IdleMap* map = area ? area->GetCurrentMap() : nullptr;
    // PhaseCheck can raise the same offer, so a listener may hear it more than once for one phase.
    if (m && map && m->IsPhasePassAvailable()) PhaseUpgradeOfferAvailable.Raise(*map);
  });
  StartRoutine(PhaseCheck());
  StartRoutine(ZoneEnteredReport());
  idleStartTime = Engine::Get().time().time();
}

void IdleMapController::OnDisable() {
  IdleAreaController::OnMapPassed.Unsubscribe(token_);
  IdleBuildingSite::OnBuildingLevelUp.Unsubscribe(levelToken_);
}

void IdleMapController::ApplyPhase(const IdleMap& map) {
  for (auto& g : groundRenderers)
    if (MeshRenderer* r = g.Get()) r->SetColor(map.groundColor);
  if (MeshRenderer* r = bridgeRenderer.Get()) r->SetColor(map.bridgeColor);
}

Routine IdleMapController::PhaseCheck() {
  co_await Wait(phaseOfferDelay);
  // Looked up after the wait, because the area or its phase may have changed in the meantime.
  IdleAreaController* area = IdleAreaController::Instance.Get();
  const IdleMap* map = area ? area->GetCurrentMap() : nullptr;
  if (map && IsPhasePassAvailable()) PhaseUpgradeOfferAvailable.Raise(*map);
}

Routine IdleMapController::ZoneEnteredReport() {
  co_await Wait(3.f);
  ManagerLocator* locator = ManagerLocator::Instance.Get();
  if (EventManager* events = locator ? locator->eventManager.Get() : nullptr)
    events->SendIdleZoneEntered();
  else
    EventManager::Log("idle_zone_entered", GameManager::ShownLevel());
}

bool IdleMapController::IsPhasePassAvailable() const {
  const IdleAreaController* area = IdleAreaController::Instance.Get();
  if (!area || GameManager::ShownLevel() < area->GetNeededLevel()) return false;
  // Null entries do not hold the phase back, and with no buildings listed the player's level alone
  // decides.
  for (const auto& b : upgraderBuildings)
    if (const IdleBuildingSite* s = b.Get(); s && !s->IsMaxLevel()) return false;
  return true;
}

void IdleMapController::ActivateBuildingByID(int id) {
  // The id is a position in upgraderBuildings, so reordering that list changes which building an
  // id opens. An id outside the list does nothing.
  if (id < 0 || id >= static_cast<int>(upgraderBuildings.size())) return;
  if (IdleBuildingSite* s = upgraderBuildings[static_cast<size_t>(id)].Get()) s->gameObject().SetActive(true);
}

int IdleMapController::BuildingsOpen() const {
  int n = 0;
  for (const auto& b : upgraderBuildings)
    if (const IdleBuildingSite* s = b.Get(); s && s->IsOpen()) ++n;
  return n;
}

Vec3 IdleMapController::ClampToWalkable(const Vec3& from, const Vec3& to) const {
  if (!baked_) return to;
  auto onGround = [this](const Vec3& p, Vec3& out) {
    NavMeshHit hit;
    if (!nav_->SamplePosition(p, 8.f, hit)) return false;
    const float dx = hit.position.x - p.x, dz = hit.position.z - p.z;
    // Height is left out of the distance, and 0.04 is 0.2 squared: a hit 0.1 off in both x and z
    // (0.02) counts as on the ground, one 0.2 and 0.1 off (0.05) does not.
    if (dx * dx + dz * dz > 0.04f) return false;
    out = p;
    return true;
  };
  Vec3 out;
  // The whole step is tried first, then its x part, then its z part, which makes the avatar slide
  // along an edge. From x 0, z 0 to x 3, z 4 the later tries are (3, 0) and (0, 4); if both fail
  // the avatar stays where it is.
  if (onGround(to, out)) return to;
  if (onGround(Vec3(to.x, to.y, from.z), out)) return out;
  if (onGround(Vec3(from.x, to.y, to.z), out)) return out;
  return from;
}

std::vector<Vec3> IdleMapController::PathTo(const Vec3& from, const Vec3& to) const {
  std::vector<Vec3> corners;
  if (baked_) nav_->CalculatePath(from, to, corners);
  return corners;
}

}  // namespace hc
