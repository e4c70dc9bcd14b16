#include "platform/Navigation.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/nav/DetourHeap.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/WorldImpl.h"

namespace hc {
namespace {

// Search box (half sizes) around an agent's position when it goes onto the mesh.
constexpr float kPlaceAcross = 1.f;
constexpr float kPlaceUpDown = 2.f;
// Search box around a destination, and around the ends of a computed path.
constexpr float kDestinationExtent = 5.f;
constexpr float kPathAcross = 2.f;
constexpr float kPathUpDown = 3.f;
// An outside move of the transform longer than this re-places the agent instead of sliding it.
constexpr float kJumpDistance = 5.f;
// Moves of the transform shorter than this are rounding, not a move.
constexpr float kMoveEpsilonSq = 1e-6f;
// How far an agent looks for neighbours. The crowd keeps the six nearest, out of at most 32 that
// its grid search returns, so in a packed crowd a long range both costs time and misses the agents
// that touch. An idle agent looks only as far as touching neighbours (two radii and a margin); a
// walker starts there and widens its range, up to eight radii, while it sees fewer than six.
constexpr float kNeighbourRangeRadii = 8.f;
constexpr float kNeighbourRangeMinRadii = 2.f;
// An agent never moves faster than this many times its speed (pushes from a crowd included), so a
// crowd born on one spot spreads out at a walk instead of popping apart.
constexpr float kSpreadSpeedFactor = 1.5f;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 256;
// The groups' plane: a square of this half size around the group's origin.
constexpr float kPlaneHalfSize = 250.f;
// Points this far from the plane's centre on both axes lie inside its polygon, two baking cells
// (2 m each) clear of its edges.
constexpr float kPlaneInside = kPlaneHalfSize - 4.f;

float MinQueryRange(const NavMeshAgent& a) { return std::max(a.radius() * kNeighbourRangeMinRadii + 0.05f, 0.1f); }
float MaxQueryRange(const NavMeshAgent& a) { return std::max(a.radius() * kNeighbourRangeRadii, 0.1f); }

// Logs a warning formatted in place: an agent can go off the mesh each time an enemy comes out of
// its pool, and its line should not cost a heap allocation; only a line longer than the buffer
// (a very long object name) is built on the heap.
[[gnu::format(printf, 1, 2)]] void Warn(const char* format, ...) {
  char buf[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  if (n >= 0 && static_cast<size_t>(n) < sizeof(buf)) {
    Log::Warning(std::string_view(buf, static_cast<size_t>(n)));
  } else if (n >= 0) {
    std::string line(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, again);
    line.resize(static_cast<size_t>(n));
    Log::Warning(line);
  }
  va_end(again);
}

float Dist2(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d);
}

dtNavMesh* BuildPlane() {
  // A thin slab whose top face is the plane y = 0, baked with coarse cells: one polygon.
  const float h = kPlaneHalfSize;
  const std::vector<float> v = {-h, -1, -h, h, -1, -h, h, 0, -h, -h, 0, -h, -h, -1, h, h, -1, h, h, 0, h, -h, 0, h};
  const std::vector<int> t = {3, 2, 6, 3, 6, 7, 0, 5, 1, 0, 4, 5, 0, 1, 2, 0, 2, 3,
                              4, 7, 6, 4, 6, 5, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
  nav::BuildConfig c;
  c.cellSize = 2.f;
  c.cellHeight = 0.5f;
  c.agentRadius = 0.f;
  c.agentHeight = 2.f;
  c.agentMaxClimb = 0.5f;
  c.edgeMaxLength = 0.f;
  c.tileSize = 256;
  nav::BuildStats stats;
  std::string error;
  return nav::BuildNavMesh(v, t, c, stats, error);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// World

NavigationWorld::Impl::Impl() = default;

NavigationWorld::Impl::~Impl() {
  for (NavMeshAgent* a : agents) {
    a->crowd_ = nullptr;
    a->slot_ = -1;
    a->registered_ = false;
    a->group_ = nullptr;
  }
  for (NavMeshAgentGroup* g : groups) g->crowd_.reset();
  worldCrowd.reset();
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  dtFreeNavMesh(plane);
}

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}
NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::AddNavMesh(NavMeshSurface* surface) {
  if (!surface) return;
  auto& list = impl_->surfaces;
  std::erase_if(list, [](const Ref<NavMeshSurface>& r) { return !r; });
  for (const auto& r : list)
    if (r.Get() == surface) return;
  list.emplace_back(surface);
}

void NavigationWorld::RemoveNavMesh(NavMeshSurface* surface) {
  std::erase_if(impl_->surfaces, [surface](const Ref<NavMeshSurface>& r) { return !r || r.Get() == surface; });
}

size_t NavigationWorld::surfaceCount() const {
  size_t n = 0;
  for (const auto& r : impl_->surfaces)
    if (r) ++n;
  return n;
}

bool NavigationWorld::BakeAllNavMeshes() { return impl_->Bake(); }
void NavigationWorld::ClearNavMesh() { impl_->DropMesh(); }
bool NavigationWorld::hasNavMesh() const { return impl_->mesh != nullptr; }
const NavMeshBakeStats& NavigationWorld::bakeStats() const { return impl_->stats; }
NavMeshBuildSettings& NavigationWorld::buildSettings() { return impl_->settings; }

bool NavigationWorld::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
  return impl_->Sample(point, maxDistance, hit);
}

bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  return impl_->Path(from, to, path.corners, path.status);
}

bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
  NavMeshPathStatus status;
  return impl_->Path(from, to, corners, status);
}

void NavigationWorld::Update(float dt) { impl_->Update(dt); }

size_t NavigationWorld::agentCount() const { return impl_->agents.size(); }

size_t NavigationWorld::agentsOnMeshCount() const {
  size_t n = 0;
  for (const NavMeshAgent* a : impl_->agents)
    if (a->crowd_) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Mesh

bool NavigationWorld::Impl::Bake() {
  std::erase_if(surfaces, [](const Ref<NavMeshSurface>& r) { return !r; });
  stats = {};
  std::vector<float> verts;
  std::vector<int> tris;
  for (const auto& r : surfaces) {
    NavMeshSurface* s = r.Get();
    if (!s->isActiveAndEnabled()) continue;
    ++stats.surfaces;
    s->AppendWorldTriangles(verts, tris);
  }
  stats.triangles = static_cast<int>(tris.size() / 3);
  if (surfaces.empty()) {
    Log::Warning("Navigation bake: no surface registered; there is no walkable mesh");
    DropMesh();
    return false;
  }

  nav::BuildConfig config;
  config.cellSize = settings.cellSize;
  config.cellHeight = settings.cellHeight;
  config.agentRadius = settings.agentRadius;
  config.agentHeight = settings.agentHeight;
  config.agentMaxClimb = settings.agentMaxClimb;
  config.agentMaxSlope = settings.agentMaxSlope;
  config.tileSize = settings.tileSize;
  nav::BuildStats built;
  std::string error;
  dtNavMesh* baked = tris.empty() ? nullptr : nav::BuildNavMesh(verts, tris, config, built, error);
  if (!baked) {
    if (error.empty()) error = "no triangles";
    Log::Warning("Navigation bake: " + error + " in " + std::to_string(stats.surfaces) + " surface(s) with " +
                 std::to_string(stats.triangles) + " triangle(s); there is no walkable mesh");
    DropMesh();
    return false;
  }
  DropMesh();
  mesh = baked;
  nav::InstallDetourHeap();
  query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, 4096))) {
    Log::Error("Navigation bake: the path query could not be set up; there is no walkable mesh");
    DropMesh();
    return false;
  }
  worldCrowd = std::make_unique<nav::Crowd>(mesh);
  maxClimb = config.agentMaxClimb;  // what every tile was baked with
  stats.tiles = built.tiles;
  stats.polygons = built.polygons;
  ++meshGeneration;
  // World agents go onto the new mesh where they stand.
  for (NavMeshAgent* a : agents)
    if (!a->crowd_) Place(*a);
  return true;
}

void NavigationWorld::Impl::DropMesh() {
  if (worldCrowd) ReleaseCrowd(*worldCrowd);
  worldCrowd.reset();
  dtFreeNavMeshQuery(query);
  query = nullptr;
  dtFreeNavMesh(mesh);
  mesh = nullptr;
  ++meshGeneration;
}

bool NavigationWorld::Impl::Sample(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
  hit = {};
  if (!query || !IsSane(point) || !std::isfinite(maxDistance) || maxDistance < 0.f) return false;
  const float e = std::max(maxDistance, 1e-3f);
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  // A wide search looks at every polygon in its box, and a spawner asks with a box the size of the
  // level. So the box grows from small: the nearest polygon (by Detour's measure) found in a box
  // of half-size b is the nearest in any larger box once its point lies nearer than b - climb,
  // because every polygon outside the small box measures at least that; Detour's measure of a
  // polygon is never more than the straight distance to its nearest point. The smaller box sees
  // its polygons in the same order as the larger one, so ties fall the same way.
  bool found = false;
  for (const float b : kSampleBoxes) {
    if (b >= e || b - maxClimb <= 0.f) break;
    const float ext[3] = {b, b, b};
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) continue;
    const float dx = nearest[0] - point.x, dy = nearest[1] - point.y, dz = nearest[2] - point.z;
    if (dx * dx + dy * dy + dz * dz < (b - maxClimb) * (b - maxClimb)) {
      found = true;
      break;
    }
  }
  if (!found) {
    const float ext[3] = {e, e, e};
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
  }
  const Vec3 p(nearest[0], nearest[1], nearest[2]);
  const float d = glm::length(p - point);
  if (d > maxDistance) return false;
  hit.position = p;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavigationWorld::Impl::Path(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                 NavMeshPathStatus& status) const {
  corners.clear();
  status = NavMeshPathStatus::PathInvalid;
  if (!query || !IsSane(from) || !IsSane(to)) return false;
  const float ext[3] = {kPathAcross, kPathUpDown, kPathAcross};
  dtQueryFilter filter;
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float start[3];
  float end[3];
  query->findNearestPoly(&from.x, ext, &filter, &startRef, start);
  query->findNearestPoly(&to.x, ext, &filter, &endRef, end);
  if (!startRef || !endRef) return false;
  // The working lists keep their room from one path to the next.
  PathScratch& w = pathScratch;
  w.polys.resize(kMaxPathPolys);
  w.points.resize(kMaxCorners * 3);
  w.flags.resize(kMaxCorners);
  w.refs.resize(kMaxCorners);
  int count = 0;
  const dtStatus found = query->findPath(startRef, endRef, start, end, &filter, w.polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(found) || count == 0) return false;
  bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT);
  float goal[3] = {end[0], end[1], end[2]};
  if (w.polys[static_cast<size_t>(count - 1)] != endRef) {
    partial = true;
    query->closestPointOnPoly(w.polys[static_cast<size_t>(count - 1)], end, goal, nullptr);
  }
  int n = 0;
  if (dtStatusFailed(query->findStraightPath(start, goal, w.polys.data(), count, w.points.data(), w.flags.data(),
                                             w.refs.data(), &n, kMaxCorners, 0)) ||
      n == 0)
    return false;
  corners.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) corners.emplace_back(w.points[i * 3], w.points[i * 3 + 1], w.points[i * 3 + 2]);
  status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Groups

void NavigationWorld::Impl::AddGroup(NavMeshAgentGroup& g) {
  if (std::find(groups.begin(), groups.end(), &g) != groups.end()) return;
  groups.push_back(&g);
  ++groupsVersion;
}

void NavigationWorld::Impl::RemoveGroup(NavMeshAgentGroup& g) {
  auto it = std::find(groups.begin(), groups.end(), &g);
  if (it == groups.end()) return;
  if (g.crowd_) ReleaseCrowd(*g.crowd_);
  g.crowd_.reset();
  groups.erase(it);
  ++groupsVersion;
  // Its agents go to the next group up, or to the world mesh, where they stand.
  for (NavMeshAgent* a : agents) {
    if (a->destinationGroup_ == &g) {
      a->destinationGroup_ = nullptr;
      a->hasDestination_ = false;
      a->halted_ = false;
    }
    if (a->group_ == &g) {
      a->group_ = nullptr;
      Place(*a);
    }
  }
}

nav::Crowd* NavigationWorld::Impl::CrowdFor(NavMeshAgentGroup* g) {
  if (!g) return worldCrowd.get();
  if (!g->crowd_) {
    if (!plane) plane = BuildPlane();
    if (!plane) return nullptr;
    g->crowd_ = std::make_unique<nav::Crowd>(plane, kPlaneHalfSize);
    g->crowd_->SetLaneX(g->laneMin_, g->laneMax_);
    if (g->reservedAgents_ > 0) g->crowd_->Reserve(g->reservedAgents_);
  }
  return g->crowd_->valid() ? g->crowd_.get() : nullptr;
}

NavMeshAgentGroup* NavigationWorld::Impl::FindGroup(const NavMeshAgent& a) const {
  if (groups.empty()) return nullptr;
  for (const Transform* t = a.transform().parent(); t; t = t->parent())
    for (NavMeshAgentGroup* g : groups)
      if (&g->transform() == t) return g;
  return nullptr;
}

void NavigationWorld::Impl::ReleaseCrowd(nav::Crowd& crowd) {
  for (NavMeshAgent* owner : crowd.owners())
    if (owner) {
      owner->crowd_ = nullptr;
      owner->slot_ = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Agents

void NavigationWorld::Impl::Register(NavMeshAgent& a) {
  if (a.registered_) return;
  a.registered_ = true;
  a.registryIndex_ = agents.size();
  agents.push_back(&a);
  a.offMeshLogged_ = false;
  Place(a);
}

void NavigationWorld::Impl::Unregister(NavMeshAgent& a) {
  if (!a.registered_) return;
  Detach(a);
  const size_t i = a.registryIndex_;
  if (i < agents.size() && agents[i] == &a) {
    agents[i] = agents.back();
    agents[i]->registryIndex_ = i;
    agents.pop_back();
  }
  a.registered_ = false;
  a.offMesh_ = false;
  a.offMeshLogged_ = false;
  a.cachedParent_ = nullptr;
}

void NavigationWorld::Impl::Detach(NavMeshAgent& a) {
  if (a.crowd_) a.crowd_->Remove(a.slot_);
  a.crowd_ = nullptr;
  a.slot_ = -1;
}

void NavigationWorld::Impl::MarkOffMesh(NavMeshAgent& a, const Vec3& world, const char* reason) {
  Detach(a);
  a.offMesh_ = true;
  a.lastTried_ = world;
  a.meshGeneration_ = meshGeneration;
  a.groupsVersion_ = groupsVersion;
  a.cachedParent_ = a.transform().parent();
  if (a.offMeshLogged_) return;
  a.offMeshLogged_ = true;
  const std::string& name = a.gameObject().name();
  Warn("NavMeshAgent \"%.*s\": %s at (%.2f, %.2f, %.2f); the agent stays where it is, off the navigation mesh",
       static_cast<int>(name.size()), name.data(), reason, static_cast<double>(world.x), static_cast<double>(world.y),
       static_cast<double>(world.z));
}

dtCrowdAgentParams NavigationWorld::Impl::MakeParams(const NavMeshAgent& a, bool idle) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = a.radius();
  p.height = a.height();
  p.maxAcceleration = a.acceleration();
  p.maxSpeed = a.speed();
  const bool avoid = a.avoidanceEnabled();
  // Without avoidance the agent looks for no neighbours: nothing steers or pushes it.
  // An idle agent only needs the neighbours it touches; a walker starts with the full range.
  if (!avoid)
    p.collisionQueryRange = 1e-3f;
  else if (idle)
    p.collisionQueryRange = MinQueryRange(a);
  else
    p.collisionQueryRange = a.queryRange_ > 0.f ? a.queryRange_ : MinQueryRange(a);
  p.pathOptimizationRange = std::max(a.radius() * 30.f, 2.f);
  p.separationWeight = 2.f;
  // On a group's plane every path is one straight line: nothing to optimise.
  p.updateFlags = a.group() ? 0 : DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // An idle agent has no velocity to plan; the crowd's collision pass still pushes it apart from
  // its neighbours, which is what spreads a cluster.
  if (avoid && !idle) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // No separation steering: it would hold walkers away from a crowd they are sent into (a reunion).
  // Overlaps are still resolved by the collision pass.
  p.obstacleAvoidanceType = avoid ? static_cast<unsigned char>(static_cast<int>(a.obstacleAvoidanceType()) - 1)
                                  : static_cast<unsigned char>(0);
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(&a);
  return p;
}

namespace {

bool IsIdle(const NavMeshAgent& a, bool hasDestination, bool stopped, bool halted) {
  (void)a;
  return !hasDestination || stopped || halted;
}

}  // namespace

void NavigationWorld::Impl::ApplyParams(NavMeshAgent& a) {
  if (!a.crowd_) return;
  const bool idle = IsIdle(a, a.hasDestination_, a.stopped_, a.halted_);
  if (idle != a.idleFlags_) a.queryRange_ = 0.f;  // back to the shortest range
  a.idleFlags_ = idle;
  const dtCrowdAgentParams p = MakeParams(a, a.idleFlags_);
  a.crowd_->SetParams(a.slot_, p);
}

Vec3 NavigationWorld::Impl::FramePosition(const NavMeshAgent& a) const {
  const Transform& t = a.transform();
  if (!a.group_) return t.position();
  const Transform& gt = a.group_->transform();
  const Vec3 local = t.parent() == &gt ? t.localPosition() : gt.InverseTransformPoint(t.position());
  return Vec3(local.x, 0.f, local.z);
}

void NavigationWorld::Impl::WritePosition(NavMeshAgent& a, const Vec3& p) {
  Transform& t = a.transform();
  if (!a.group_) {
    t.SetPosition(p);
    return;
  }
  const Transform& gt = a.group_->transform();
  const Vec3 local(p.x, a.group_->planeHeight(), p.z);
  if (t.parent() == &gt)
    t.SetLocalPosition(local);
  else
    t.SetPosition(gt.TransformPoint(local));
}

Vec3 NavigationWorld::Impl::ToWorldDirection(const NavMeshAgent& a, const float* v) const {
  const Vec3 d(v[0], v[1], v[2]);
  return a.group_ ? a.group_->transform().TransformDirection(d) : d;
}

void NavigationWorld::Impl::Place(NavMeshAgent& a) {
  Detach(a);
  a.offMesh_ = false;
  NavMeshAgentGroup* g = FindGroup(a);
  a.group_ = g;
  a.cachedParent_ = a.transform().parent();
  a.groupsVersion_ = groupsVersion;
  a.meshGeneration_ = meshGeneration;
  if (a.hasDestination_ && a.destinationGroup_ != g) {
    // The destination was given in another frame; it means nothing here.
    a.hasDestination_ = false;
    a.halted_ = false;
  }
  const Vec3 world = a.transform().position();
  if (!IsSane(world)) {
    MarkOffMesh(a, world, "its position is not a valid point");
    return;
  }
  nav::Crowd* crowd = CrowdFor(g);
  if (!crowd) {
    MarkOffMesh(a, world, g ? "its group's plane could not be built" : "no navigation mesh has been baked");
    return;
  }
  const Vec3 p = FramePosition(a);
  float nearest[3] = {p.x, p.y, p.z};
  // A group's plane is one polygon: a point well inside it is its own nearest point, which is
  // what the search would find (a gate waking thousands of soldiers in one frame searched for
  // each). Near its edges the search decides.
  const bool insidePlane = g && std::fabs(p.x) <= kPlaneInside && std::fabs(p.z) <= kPlaneInside;
  if (!insidePlane) {
    const float ext[3] = {kPlaceAcross, kPlaceUpDown, kPlaceAcross};
    dtPolyRef ref = 0;
    crowd->query().findNearestPoly(&p.x, ext, &crowd->filter(), &ref, nearest);
    if (!ref) {
      MarkOffMesh(a, world, "no navigation mesh within 1 m");
      return;
    }
  }
  // Agents placed on the very same spot would have no direction to part in; a 2 mm turn of a
  // golden-angle spiral gives each its own.
  const float angle = static_cast<float>(placements++ % 4096u) * 2.39996323f;
  nearest[0] += 0.002f * std::cos(angle);
  nearest[2] += 0.002f * std::sin(angle);
  const bool idle = IsIdle(a, a.hasDestination_, a.stopped_, a.halted_);
  const dtCrowdAgentParams params = MakeParams(a, idle);
  const int slot = crowd->Add(&a, nearest, params);
  if (slot < 0) {
    MarkOffMesh(a, world, "the crowd could not take another agent");
    return;
  }
  a.crowd_ = crowd;
  a.slot_ = slot;
  a.idleFlags_ = idle;
  a.offMeshLogged_ = false;
  if (!crowd->walking(slot)) {
    MarkOffMesh(a, world, "no navigation mesh within 1 m");
    return;
  }
  const float* at = crowd->position(slot);
  const Vec3 snapped(at[0], at[1], at[2]);
  WritePosition(a, snapped);
  a.lastWritten_ = snapped;
  a.preStep_ = snapped;
  if (a.hasDestination_) Request(a);
}

void NavigationWorld::Impl::Request(NavMeshAgent& a) {
  if (!a.crowd_) return;
  nav::Crowd& c = *a.crowd_;
  if (!a.hasDestination_) {
    c.ResetTarget(a.slot_);
  } else if (a.stopped_ || a.halted_) {
    const float zero[3] = {0.f, 0.f, 0.f};
    c.RequestVelocity(a.slot_, zero);
  } else {
    const float ext[3] = {kDestinationExtent, kDestinationExtent, kDestinationExtent};
    dtPolyRef ref = 0;
    float nearest[3];
    a.crowd_->query().findNearestPoly(&a.destinationLocal_.x, ext, &a.crowd_->filter(), &ref, nearest);
    if (ref) {
      c.RequestTarget(a.slot_, ref, nearest);
    } else {
      // The mesh under the destination is gone (a new bake).
      c.ResetTarget(a.slot_);
      a.hasDestination_ = false;
    }
  }
  ApplyParams(a);
}

bool NavigationWorld::Impl::SetDestination(NavMeshAgent& a, const Vec3& target) {
  if (!a.crowd_ || !IsSane(target)) return false;
  Vec3 p = target;
  if (a.group_) {
    const Vec3 local = a.group_->transform().InverseTransformPoint(target);
    p = Vec3(local.x, 0.f, local.z);
  }
  if (!IsSane(p)) return false;
  // The same point again (a walker re-aiming every frame): keep the path being walked, without
  // looking for the point on the mesh again.
  if (a.hasDestination_ && a.destinationGroup_ == a.group_ && Dist2(p, a.askedLocal_) < kMoveEpsilonSq) {
    const unsigned char state = a.crowd_->targetState(a.slot_);
    if (a.halted_ || a.stopped_ || state != DT_CROWDAGENT_TARGET_FAILED) return true;
  }
  const float ext[3] = {kDestinationExtent, kDestinationExtent, kDestinationExtent};
  dtPolyRef ref = 0;
  float nearest[3];
  a.crowd_->query().findNearestPoly(&p.x, ext, &a.crowd_->filter(), &ref, nearest);
  if (!ref) return false;
  const Vec3 dest(nearest[0], nearest[1], nearest[2]);
  if (a.hasDestination_ && a.destinationGroup_ == a.group_ && Dist2(dest, a.destinationLocal_) < kMoveEpsilonSq) {
    const unsigned char state = a.crowd_->targetState(a.slot_);
    // Another point that lands on the same destination: keep the path being walked.
    if (a.halted_ || a.stopped_ || state != DT_CROWDAGENT_TARGET_FAILED) {
      a.askedLocal_ = p;
      return true;
    }
  }
  a.askedLocal_ = p;
  a.hasDestination_ = true;
  a.destinationLocal_ = dest;
  a.destinationGroup_ = a.group_;
  a.halted_ = false;
  Request(a);
  return true;
}

bool NavigationWorld::Impl::Warp(NavMeshAgent& a, const Vec3& position) {
  if (!a.registered_) return false;
  if (!IsSane(position)) {
    const std::string& name = a.gameObject().name();
    Warn("NavMeshAgent \"%.*s\": Warp to (%.2f, %.2f, %.2f) ignored, it is not a valid point",
         static_cast<int>(name.size()), name.data(), static_cast<double>(position.x), static_cast<double>(position.y),
         static_cast<double>(position.z));
    return false;
  }
  a.transform().SetPosition(position);
  Place(a);
  return a.crowd_ != nullptr;
}

float NavigationWorld::Impl::Remaining(const NavMeshAgent& a) const {
  if (!a.hasDestination_) return 0.f;
  if (!a.crowd_) return std::numeric_limits<float>::infinity();
  const nav::Crowd& crowd = *a.crowd_;
  const float* at = crowd.position(a.slot_);
  const Vec3 pos(at[0], at[1], at[2]);
  const Vec3& dest = a.destinationLocal_;
  const int corners = crowd.cornerCount(a.slot_);
  if (corners > 0 && crowd.targetState(a.slot_) == DT_CROWDAGENT_TARGET_VALID && !a.halted_ && !a.stopped_) {
    const float* verts = crowd.cornerVerts(a.slot_);
    float d = 0.f;
    Vec3 prev = pos;
    for (int i = 0; i < corners; ++i) {
      const Vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
      d += glm::length(c - prev);
      prev = c;
    }
    // The crowd looks a few corners ahead; the rest is at least the straight line.
    if (!(crowd.cornerFlags(a.slot_)[corners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(dest - prev);
    return d;
  }
  return glm::length(dest - pos);
}

void NavigationWorld::Impl::SyncIn(NavMeshAgent& a) {
  Transform& t = a.transform();
  if (!a.crowd_) {
    if (a.offMesh_) {
      const Vec3 w = t.position();
      const bool moved = IsSane(w) && (!IsSane(a.lastTried_) || Dist2(w, a.lastTried_) > 1e-4f);
      const bool changed =
          a.meshGeneration_ != meshGeneration || a.groupsVersion_ != groupsVersion || t.parent() != a.cachedParent_;
      if (!moved && !changed) return;
    }
    Place(a);
    return;
  }
  if (t.parent() != a.cachedParent_ || a.groupsVersion_ != groupsVersion) {
    if (FindGroup(a) != a.group_) {
      Place(a);
      return;
    }
    a.cachedParent_ = t.parent();
    a.groupsVersion_ = groupsVersion;
  }

  const Vec3 p = FramePosition(a);
  if (!IsSane(p)) {
    MarkOffMesh(a, t.position(), "its position is not a valid point");
    return;
  }
  const float moved = Dist2(p, a.lastWritten_);
  if (moved > kMoveEpsilonSq) {
    if (moved > kJumpDistance * kJumpDistance) {
      Place(a);
      if (!a.crowd_) return;
    } else {
      // Moved from outside (physics, a tween, game code): slide along the mesh to the new spot.
      a.crowd_->Slide(a.slot_, &p.x);
      a.lastWritten_ = p;  // what the transform holds now
    }
  }

  if (a.hasDestination_ && !a.stopped_ && a.stoppingDistance_ > 0.f) {
    const float left = Remaining(a);
    // Halt early enough to brake to a stop at the stopping distance.
    const float* vel = a.crowd_->velocity(a.slot_);
    const float speed2 = vel[0] * vel[0] + vel[2] * vel[2];
    const float braking = a.acceleration_ > 0.f ? speed2 / (2.f * a.acceleration_) : 0.f;
    if (!a.halted_ && left <= a.stoppingDistance_ + braking &&
        a.crowd_->targetState(a.slot_) == DT_CROWDAGENT_TARGET_VALID) {
      a.halted_ = true;
      Request(a);
    } else if (a.halted_ && left > a.stoppingDistance_ + std::max(a.radius_, 0.1f)) {
      a.halted_ = false;  // pushed away from the goal: walk back
      Request(a);
    }
  }
  const float* at = a.crowd_->position(a.slot_);
  a.preStep_ = Vec3(at[0], at[1], at[2]);
}

void NavigationWorld::Impl::SyncOut(NavMeshAgent& a, float dt) {
  if (!a.crowd_) return;
  nav::Crowd& crowd = *a.crowd_;
  if (!crowd.walking(a.slot_)) {
    MarkOffMesh(a, a.transform().position(), "it lost the navigation mesh");
    return;
  }
  const float* at = crowd.position(a.slot_);  // follows the slide below
  // Cap the step: walking plus pushes from the crowd.
  const float maxStep = std::max(a.speed_, 0.5f) * kSpreadSpeedFactor * dt;
  const float dx = at[0] - a.preStep_.x;
  const float dz = at[2] - a.preStep_.z;
  const float step2 = dx * dx + dz * dz;
  if (step2 > maxStep * maxStep) {
    const float k = maxStep / std::sqrt(step2);
    const float target[3] = {a.preStep_.x + dx * k, at[1], a.preStep_.z + dz * k};
    crowd.Slide(a.slot_, target);
  }
  if (a.avoidanceEnabled() && !a.idleFlags_) {
    // A walker looks as far as it needs to see its six nearest neighbours.
    const float current = a.queryRange_ > 0.f ? a.queryRange_ : MinQueryRange(a);
    const int seen = crowd.neighbourCount(a.slot_);
    const float want =
        seen >= DT_CROWDAGENT_MAX_NEIGHBOURS
            ? std::clamp(std::sqrt(crowd.neighbourDist(a.slot_, seen - 1)) * 1.3f, MinQueryRange(a), MaxQueryRange(a))
            : std::min(current * 1.5f, MaxQueryRange(a));
    if (std::fabs(want - current) > 0.15f * current) {
      a.queryRange_ = want;
      ApplyParams(a);
    }
  }
  const Vec3 pos(at[0], at[1], at[2]);
  if (Dist2(pos, a.lastWritten_) > 1e-12f) WritePosition(a, pos);
  a.lastWritten_ = pos;

  if (a.updateRotation_ && a.angularSpeed_ > 0.f) {
    const float vx = crowd.velocity(a.slot_)[0];
    const float vz = crowd.velocity(a.slot_)[2];
    if (vx * vx + vz * vz > 0.01f) {
      const float flat[3] = {vx, 0.f, vz};
      Vec3 dir = ToWorldDirection(a, flat);
      dir.y = 0.f;
      if (glm::dot(dir, dir) > 1e-8f) {
        Transform& t = a.transform();
        const Quat target = LookRotation(glm::normalize(dir));
        t.SetRotation(RotateTowards(t.rotation(), target, a.angularSpeed_ * dt));
      }
    }
  }
}

void NavigationWorld::Impl::Update(float dt) {
  if (!(dt > 0.f) || !std::isfinite(dt)) return;
  // Each agent and its object live in their own allocations; fetching ahead hides part of the wait.
  auto prefetch = [this](size_t i) {
    if (i + 4 < agents.size()) {
      __builtin_prefetch(agents[i + 4]);
      __builtin_prefetch(&agents[i + 4]->gameObject());
    }
  };
  for (size_t i = 0; i < agents.size(); ++i) {
    prefetch(i);
    SyncIn(*agents[i]);
  }
  if (worldCrowd) worldCrowd->Update(dt);
  for (NavMeshAgentGroup* g : groups)
    if (g->crowd_) g->crowd_->Update(dt);
  for (size_t i = 0; i < agents.size(); ++i) {
    prefetch(i);
    SyncOut(*agents[i], dt);
  }
}

}  // namespace hc
