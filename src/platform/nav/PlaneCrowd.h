#pragma once
// The crowd of a NavMeshAgentGroup: agents on an unbounded-looking flat plane (a square of
// `halfSize` around the group's origin), simulated without a mesh. A group's plane has no walls and
// every path is one straight line, so the crowd only steers each agent straight at its target,
// lets walkers avoid each other, and pushes overlapping agents apart. The steps and their tuning
// are the world crowd's (DetourCrowd's): desired velocity, avoidance sampling among the six nearest
// neighbours, acceleration-limited integration, four passes of overlap resolution. Two things are
// our own: the neighbour search, a grid sorted by cell and rebuilt each update that finds the true
// nearest neighbours, and walkers planning their avoidance every third frame.
//
// Agents are kept in dtCrowdAgent records, so the navigation world reads a plane agent exactly
// as it reads a world one (position, velocities, target state, corners, neighbours). Slots are
// handed out lowest first, as the world crowd does; the records grow (doubling) when full.

#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace hc::nav {

class PlaneCrowd {
 public:
  PlaneCrowd(float halfSize, int initialCapacity);
  ~PlaneCrowd();
  PlaneCrowd(const PlaneCrowd&) = delete;
  PlaneCrowd& operator=(const PlaneCrowd&) = delete;

  bool valid() const { return avoidance_ != nullptr; }
  int capacity() const { return capacity_; }
  // Adds an agent at a point of the plane (y is dropped). Returns its slot (the lowest free one).
  int Add(const float* pos, const dtCrowdAgentParams& params);
  void Remove(int slot);
  dtCrowdAgent* agent(int slot) { return &agents_[static_cast<size_t>(slot)]; }

  void SetParams(int slot, const dtCrowdAgentParams& params);
  void SetAvoidanceParams(int type, const dtObstacleAvoidanceParams& params);
  // Walk to a point: the path is the straight line, so the target is valid at once.
  void RequestTarget(int slot, dtPolyRef ref, const float* pos);
  void RequestVelocity(int slot, const float* vel);
  void ResetTarget(int slot);
  // Moves an agent to a point (kept on the plane).
  void Slide(int slot, const float* pos);

  void Update(float dt);

 private:
  bool Grow();
  void Clamp(float* p) const;
  void BuildGrid();
  void FindNeighbours();
  void Steer();
  void PlanVelocities();
  void Integrate(float dt);
  void ResolveOverlaps();

  float halfSize_;
  int capacity_ = 0;
  std::unique_ptr<dtCrowdAgent[]> agents_;
  std::vector<uint8_t> active_;   // by slot; scanned for the lowest free slot
  std::vector<uint8_t> planned_;  // by slot: the walker has an avoidance plan to keep
  uint32_t frame_ = 0;
  int count_ = 0;
  dtObstacleAvoidanceQuery* avoidance_ = nullptr;
  dtObstacleAvoidanceParams avoidanceParams_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];

  // One update's working set, by active index k (agents in slot order): positions and radii in
  // flat arrays for the sweeps, the grid (cell of each agent, agents sorted by cell, cell starts),
  // the neighbours as active indices and the overlap displacements.
  std::vector<int> slots_;
  std::vector<float> x_, z_, radius_, range_;
  std::vector<float> dx_, dz_;
  std::vector<int> neighbours_;  // kMaxNeighbours per agent
  std::vector<float> neighbourDist_;
  std::vector<uint8_t> neighbourCount_;
  std::vector<int> cellOf_, cellStart_, cursor_, sorted_, sortedAt_;
  std::vector<float> sortedX_, sortedZ_;
  float gridMinX_ = 0.f, gridMinZ_ = 0.f, cellSize_ = 1.f;
  int gridW_ = 0, gridH_ = 0;
};

}  // namespace hc::nav
