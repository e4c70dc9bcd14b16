#include "platform/nav/PlaneCrowd.h"

#include <DetourCommon.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/nav/NearestNeighbours.h"

namespace hc::nav {
namespace {

constexpr int kMaxNeighbours = DT_CROWDAGENT_MAX_NEIGHBOURS;
// A walker samples its avoidance once every this many updates.
constexpr uint32_t kPlanEveryFrames = 3;
// Closer than this to its target an agent has arrived (no corner left to steer to).
constexpr float kArrivedDistance = 0.01f;
// Overlaps are resolved over four passes, each taking this share of half the overlap.
constexpr int kOverlapPasses = 4;
constexpr float kOverlapResolveFactor = 0.7f;
// Grid cells are at least this wide; the grid is coarsened while it would hold more than this
// many cells per agent (a crowd scattered over the plane).
constexpr float kMinCellSize = 1.f;
constexpr int kMaxCellsPerAgent = 4;
constexpr int kMinCells = 1024;
// Places after the last one in the sorted lists, read (and ignored) by searches four at a time.
constexpr size_t kSortedPadding = 4;

}  // namespace

PlaneCrowd::PlaneCrowd(float halfSize, int initialCapacity)
    : halfSize_(halfSize), capacity_(std::max(initialCapacity, 8)) {
  SizeForCapacity();
  std::memset(avoidanceParams_, 0, sizeof(avoidanceParams_));
}

PlaneCrowd::~PlaneCrowd() = default;

void PlaneCrowd::Grow() {
  // The records keep their slots and motion; the new ones are free.
  capacity_ *= 2;
  SizeForCapacity();
}

void PlaneCrowd::Reserve(int agents) {
  if (agents <= capacity_) return;
  while (capacity_ < agents) capacity_ *= 2;
  SizeForCapacity();
}

void PlaneCrowd::SizeForCapacity() {
  // A record for every slot (new ones free), and room for a full crowd in every working list, the
  // grid at its largest included.
  const size_t n = Index(capacity_);
  agents_.resize(n);
  pos_.resize(n);
  target_.resize(n);
  active_.resize(n, 0);
  indexOf_.resize(n, -1);
  const size_t cells =
      static_cast<size_t>(std::max<long long>(kMinCells, static_cast<long long>(n) * kMaxCellsPerAgent));
  for (std::vector<float>* v : {&x_, &z_, &radius_, &range_, &dx_, &dz_}) v->reserve(n);
  sortedXZ_.reserve(2 * (n + kSortedPadding));
  for (std::vector<int>* v : {&slots_, &cellOf_, &sortedAt_}) v->reserve(n);
  sorted_.reserve(n + kSortedPadding);
  neighbours_.reserve(n * kMaxNeighbours);
  neighbourDist_.reserve(n * kMaxNeighbours);
  neighbourCount_.reserve(n);
  cellStart_.reserve(cells + 1);
  cursor_.reserve(cells);
}

void PlaneCrowd::Clamp(float* p) const {
  p[0] = std::clamp(p[0], -halfSize_, halfSize_);
  p[1] = 0.f;
  p[2] = std::clamp(p[2], -halfSize_, halfSize_);
}

int PlaneCrowd::Add(const float* pos, const dtCrowdAgentParams& params) {
  // The lowest free slot, searched from the lowest one that can be free (every slot below
  // firstFree_ is taken): a gate adding thousands of agents in one frame scans each slot once.
  int slot = -1;
  for (int i = firstFree_; i < capacity_; ++i)
    if (!active_[Index(i)]) {
      slot = i;
      break;
    }
  if (slot < 0) {
    slot = capacity_;
    Grow();
  }
  const size_t s = Index(slot);
  agents_[s] = Agent{};
  SetParams(slot, params);
  agents_[s].targetState = DT_CROWDAGENT_TARGET_NONE;
  dtVcopy(pos_[s].v, pos);
  Clamp(pos_[s].v);
  target_[s] = Point{};
  active_[s] = 1;
  indexOf_[s] = -1;
  ++count_;
  firstFree_ = slot + 1;
  return slot;
}

void PlaneCrowd::Remove(int slot) {
  if (slot < 0 || slot >= capacity_ || !active_[Index(slot)]) return;
  active_[Index(slot)] = 0;
  indexOf_[Index(slot)] = -1;
  --count_;
  firstFree_ = std::min(firstFree_, slot);
}

void PlaneCrowd::SetParams(int slot, const dtCrowdAgentParams& params) {
  Agent& ag = agents_[Index(slot)];
  ag.radius = params.radius;
  ag.maxSpeed = params.maxSpeed;
  ag.maxAcceleration = params.maxAcceleration;
  ag.range = params.collisionQueryRange;
  const bool avoid = (params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) &&
                     params.obstacleAvoidanceType < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS;
  ag.avoidance = avoid ? params.obstacleAvoidanceType : kNoAvoidance;
}

void PlaneCrowd::SetAvoidanceParams(int type, const dtObstacleAvoidanceParams& params) {
  if (type >= 0 && type < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) avoidanceParams_[type] = params;
}

void PlaneCrowd::RequestTarget(int slot, dtPolyRef, const float* pos) {
  float* t = target_[Index(slot)].v;
  dtVcopy(t, pos);
  Clamp(t);
  agents_[Index(slot)].targetState = DT_CROWDAGENT_TARGET_VALID;
}

void PlaneCrowd::RequestVelocity(int slot, const float* vel) {
  dtVcopy(target_[Index(slot)].v, vel);
  Agent& ag = agents_[Index(slot)];
  ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
  ag.corners = 0;
}

void PlaneCrowd::ResetTarget(int slot) {
  dtVset(target_[Index(slot)].v, 0.f, 0.f, 0.f);
  Agent& ag = agents_[Index(slot)];
  dtVset(ag.dvel, 0.f, 0.f, 0.f);
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  ag.corners = 0;
}

void PlaneCrowd::Slide(int slot, const float* pos) {
  float* p = pos_[Index(slot)].v;
  dtVcopy(p, pos);
  Clamp(p);
}

int PlaneCrowd::neighbourCount(int slot) const {
  const int k = indexOf_[Index(slot)];
  return k < 0 ? 0 : neighbourCount_[Index(k)];
}

int PlaneCrowd::neighbour(int slot, int i) const {
  const size_t k = Index(indexOf_[Index(slot)]);
  return slots_[Index(neighbours_[k * kMaxNeighbours + Index(i)])];
}

float PlaneCrowd::neighbourDist(int slot, int i) const {
  const size_t k = Index(indexOf_[Index(slot)]);
  return neighbourDist_[k * kMaxNeighbours + Index(i)];
}

void PlaneCrowd::Update(float dt) {
  slots_.clear();
  x_.clear();
  z_.clear();
  radius_.clear();
  range_.clear();
  for (int i = 0; i < capacity_; ++i) {
    const size_t s = Index(i);
    if (!active_[s]) continue;
    indexOf_[s] = static_cast<int>(slots_.size());
    slots_.push_back(i);
    x_.push_back(pos_[s].v[0]);
    z_.push_back(pos_[s].v[2]);
    radius_.push_back(agents_[s].radius);
    range_.push_back(agents_[s].range);
  }
  if (slots_.empty()) return;
  BuildGrid();
  FindNeighbours();
  Steer();
  PlanVelocities();
  Integrate(dt);
  ResolveOverlaps();
  for (size_t k = 0; k < slots_.size(); ++k) {
    float* p = pos_[Index(slots_[k])].v;
    const float lo = laneMin_ + radius_[k], hi = laneMax_ - radius_[k];
    p[0] = lo <= hi ? std::clamp(x_[k], lo, hi) : (laneMin_ + laneMax_) * 0.5f;
    p[2] = z_[k];
    Clamp(p);
  }
}

void PlaneCrowd::BuildGrid() {
  const size_t n = slots_.size();
  const auto [minX, maxX] = std::minmax_element(x_.begin(), x_.end());
  const auto [minZ, maxZ] = std::minmax_element(z_.begin(), z_.end());
  gridMinX_ = *minX;
  gridMinZ_ = *minZ;
  const float spanX = *maxX - *minX;
  const float spanZ = *maxZ - *minZ;
  const long long maxCells = std::max<long long>(kMinCells, static_cast<long long>(n) * kMaxCellsPerAgent);
  cellSize_ = kMinCellSize;
  for (;;) {
    gridW_ = static_cast<int>(spanX / cellSize_) + 1;
    gridH_ = static_cast<int>(spanZ / cellSize_) + 1;
    if (static_cast<long long>(gridW_) * gridH_ <= maxCells) break;
    cellSize_ *= 2.f;
  }
  const size_t cells = static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_);
  const float inv = 1.f / cellSize_;
  cellOf_.resize(n);
  cellStart_.assign(cells + 1, 0);
  for (size_t k = 0; k < n; ++k) {
    const int cx = std::min(static_cast<int>((x_[k] - gridMinX_) * inv), gridW_ - 1);
    const int cz = std::min(static_cast<int>((z_[k] - gridMinZ_) * inv), gridH_ - 1);
    const int c = cz * gridW_ + cx;
    cellOf_[k] = c;
    ++cellStart_[static_cast<size_t>(c) + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  // Agents by cell, each cell in slot order.
  // The sorted lists run on for a few places, which a search reads four at a time and ignores.
  sorted_.resize(n + kSortedPadding);
  sortedAt_.resize(n);
  sortedXZ_.resize(2 * (n + kSortedPadding));
  std::fill(sorted_.begin() + static_cast<std::ptrdiff_t>(n), sorted_.end(), 0);
  std::fill(sortedXZ_.begin() + static_cast<std::ptrdiff_t>(2 * n), sortedXZ_.end(), 0.f);
  cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t k = 0; k < n; ++k) {
    const int at = cursor_[static_cast<size_t>(cellOf_[k])]++;
    sorted_[static_cast<size_t>(at)] = static_cast<int>(k);
    sortedAt_[k] = at;
    sortedXZ_[2 * static_cast<size_t>(at)] = x_[k];
    sortedXZ_[2 * static_cast<size_t>(at) + 1] = z_[k];
  }
}

namespace {

// The agents in range of one point among runs of the sorted list (which never hold the agent
// itself), in the order they are looked at, up to the first kNearestCandidates.
struct RangeSearch {
  RangeSearch(const float* xz_, float px_, float pz_, float range2_)
      : xz(xz_), px(_mm_set1_ps(px_)), pz(_mm_set1_ps(pz_)), range2(_mm_set1_ps(range2_)) {
    std::fill(std::begin(found), std::end(found), 0);
    std::fill(std::begin(dists), std::end(dists), std::numeric_limits<float>::infinity());
  }
  const float* xz;  // x, z of each sorted agent, and of four more after the last
  __m128 px, pz, range2;
  int count = 0;
  int found[kNearestCandidates + 4];  // sorted places
  float dists[kNearestCandidates + 4];

  bool full() const { return count >= kNearestCandidates; }
  // Clears the place after the last one found, which holds the last agent out of range (the
  // lists run on with +inf, as SelectNearest reads them).
  void Finish() { dists[count] = std::numeric_limits<float>::infinity(); }

  // Looks at the agents of sorted places [from, to), four at a time. Distances go first, without
  // a branch: whether the next agent is in range is a coin toss in a crowd, and a mispredicted
  // branch costs more than the distance itself. Each lane's distance is the one a single agent's
  // sum of squares gives.
  void Scan(int from, int to) {
    for (int s = from; s < to && !full(); s += 4) {
      const __m128 a = _mm_loadu_ps(xz + 2 * s);      // x0 z0 x1 z1
      const __m128 b = _mm_loadu_ps(xz + 2 * s + 4);  // x2 z2 x3 z3
      const __m128 dx = _mm_sub_ps(px, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
      const __m128 dz = _mm_sub_ps(pz, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
      const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
      alignas(16) float d[4];
      _mm_store_ps(d, d2);
      // Lanes past the run's end count as out of range.
      const int inRange = _mm_movemask_ps(_mm_cmpngt_ps(d2, range2)) & ((1 << std::min(4, to - s)) - 1);
      for (int l = 0; l < 4; ++l) {
        found[count] = s + l;
        dists[count] = d[l];
        count += (inRange >> l) & 1;
      }
    }
  }
};

// floor(v) as an int, for values well inside the int range (no library call without SSE4.1).
inline int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v);
}

}  // namespace

void PlaneCrowd::FindNeighbours() {
  const size_t n = slots_.size();
  neighbours_.resize(n * kMaxNeighbours);
  neighbourDist_.resize(n * kMaxNeighbours);
  neighbourCount_.resize(n);
  const float inv = 1.f / cellSize_;
  const int lastX = gridW_ - 1;
  const int lastZ = gridH_ - 1;
  const int* start = cellStart_.data();
  // Agents in slot order, as their records lie; the grid itself is small enough to stay cached.
  for (size_t k = 0; k < n; ++k) {
    const int at = sortedAt_[k];
    const float px = x_[k], pz = z_[k];
    RangeSearch q(sortedXZ_.data(), px, pz, range_[k] * range_[k]);
    const float range = range_[k];
    // The search box, in cells, around the agent's own cell (worked out as BuildGrid does).
    const int cx = std::min(static_cast<int>((px - gridMinX_) * inv), lastX);
    const int cz = std::min(static_cast<int>((pz - gridMinZ_) * inv), lastZ);
    const int cell = cz * gridW_ + cx;
    const int x0 = std::max(FloorToInt((px - range - gridMinX_) * inv), 0);
    const int x1 = std::min(FloorToInt((px + range - gridMinX_) * inv), lastX);
    const int z0 = std::max(FloorToInt((pz - range - gridMinZ_) * inv), 0);
    const int z1 = std::min(FloorToInt((pz + range - gridMinZ_) * inv), lastZ);
    // The agent's own cell first, starting after the agent itself and wrapping round: agents
    // piled on one spot (a crowd born there) each look at a different run of the pile.
    q.Scan(at + 1, start[cell + 1]);
    q.Scan(start[cell], at);
    // Then the box row by row (a row's cells are contiguous in the sorted list), the agent's own
    // row around its cell.
    for (int row = z0; row <= z1 && !q.full(); ++row) {
      const int* r = start + row * gridW_;
      if (row == cz) {
        q.Scan(r[x0], r[cx]);
        q.Scan(r[cx + 1], r[x1 + 1]);
      } else {
        q.Scan(r[x0], r[x1 + 1]);
      }
    }
    q.Finish();
    int* neighbours = &neighbours_[k * kMaxNeighbours];
    const int count = SelectNearest(q.found, q.dists, q.count, neighbours, &neighbourDist_[k * kMaxNeighbours]);
    for (int i = 0; i < count; ++i) neighbours[i] = sorted_[Index(neighbours[i])];
    neighbourCount_[k] = static_cast<uint8_t>(count);
  }
}

void PlaneCrowd::Steer() {
  for (size_t k = 0; k < slots_.size(); ++k) {
    const size_t s = Index(slots_[k]);
    Agent& ag = agents_[s];
    const float* target = target_[s].v;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
      ag.corners = 0;
      dtVcopy(ag.dvel, target);
      ag.desiredSpeed = dtVlen(target);
      continue;
    }
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
      ag.corners = 0;
      continue;  // no request: the desired velocity stays as it was set (zero after a reset)
    }
    // The path is the straight line to the target: one corner, the end, until it is reached.
    float dir[3] = {target[0] - x_[k], 0.f, target[2] - z_[k]};
    const float dist2 = dir[0] * dir[0] + dir[2] * dir[2];
    const float slowDown = std::max(ag.radius * 2.f, 1e-3f);
    float toGoal = slowDown;
    if (dist2 > kArrivedDistance * kArrivedDistance) {
      ag.corners = 1;
      const float dist = std::sqrt(dist2);
      toGoal = std::min(dist, slowDown);
      dir[0] /= dist;
      dir[2] /= dist;
    } else {
      ag.corners = 0;
      dir[0] = dir[2] = 0.f;
    }
    ag.desiredSpeed = ag.maxSpeed;
    dtVscale(ag.dvel, dir, ag.desiredSpeed * toGoal / slowDown);
  }
}

void PlaneCrowd::PlanVelocities() {
  ++frame_;
  for (size_t k = 0; k < slots_.size(); ++k) {
    const int slot = slots_[k];
    Agent& ag = agents_[Index(slot)];
    if (ag.avoidance == kNoAvoidance) {
      dtVcopy(ag.nvel, ag.dvel);
      ag.planned = 0;
      continue;
    }
    // A walker plans its velocity every third frame (a third of the walkers each frame) and keeps
    // its plan in between: sampling is most of a walking crowd's cost, and at 20 plans a second
    // the walk looks the same.
    if (ag.planned && (static_cast<uint32_t>(slot) + frame_) % kPlanEveryFrames != 0u) continue;
    avoidance_.Reset();
    const int* neis = &neighbours_[k * kMaxNeighbours];
    for (int j = 0; j < neighbourCount_[k]; ++j) {
      const size_t n = Index(slots_[Index(neis[j])]);
      const Agent& nei = agents_[n];
      avoidance_.AddCircle(pos_[n].v, nei.radius, nei.vel, nei.dvel);
    }
    avoidance_.SampleAdaptive(pos_[Index(slot)].v, ag.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                              avoidanceParams_[ag.avoidance]);
    ag.planned = 1;
  }
}

void PlaneCrowd::Integrate(float dt) {
  for (size_t k = 0; k < slots_.size(); ++k) {
    Agent& ag = agents_[Index(slots_[k])];
    // The velocity turns towards the planned one no faster than the agent accelerates.
    const float maxDelta = ag.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f) {
      x_[k] += ag.vel[0] * dt;
      z_[k] += ag.vel[2] * dt;
    } else {
      dtVset(ag.vel, 0.f, 0.f, 0.f);
    }
  }
}

void PlaneCrowd::ResolveOverlaps() {
  const size_t n = slots_.size();
  dx_.resize(n);
  dz_.resize(n);
  for (int pass = 0; pass < kOverlapPasses; ++pass) {
    for (size_t k = 0; k < n; ++k) {
      float sx = 0.f;
      float sz = 0.f;
      float w = 0.f;
      const float xk = x_[k], zk = z_[k], rk = radius_[k];
      const int* neis = &neighbours_[k * kMaxNeighbours];
      const int count = neighbourCount_[k];
      for (int i = 0; i < count; ++i) {
        const size_t j = Index(neis[i]);
        float ddx = xk - x_[j];
        float ddz = zk - z_[j];
        const float reach = rk + radius_[j];
        const float dist2 = ddx * ddx + ddz * ddz;
        // Whether a neighbour touches is a coin toss in a crowd: one out of reach adds nothing
        // instead of being skipped by a branch the processor would mispredict half the time.
        const bool touches = !(dist2 > reach * reach);
        const float dist = std::sqrt(dist2);
        float pen;
        if (touches && dist < 0.0001f) [[unlikely]] {
          // On top of each other: part sideways to the walking direction, each its own way.
          const float* dvel = agents_[Index(slots_[k])].dvel;
          if (slots_[k] > slots_[j]) {
            ddx = -dvel[2];
            ddz = dvel[0];
          } else {
            ddx = dvel[2];
            ddz = -dvel[0];
          }
          pen = 0.01f;
        } else {
          pen = touches ? (1.f / dist) * ((reach - dist) * 0.5f) * kOverlapResolveFactor : 0.f;
        }
        sx += ddx * pen;
        sz += ddz * pen;
        w += touches ? 1.f : 0.f;
      }
      if (w > 0.0001f) {
        sx /= w;
        sz /= w;
      }
      dx_[k] = sx;
      dz_[k] = sz;
    }
    for (size_t k = 0; k < n; ++k) {
      x_[k] += dx_[k];
      z_[k] += dz_[k];
    }
  }
}

}  // namespace hc::nav
