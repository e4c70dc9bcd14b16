#pragma once
// The crowd of a NavMeshAgentGroup: agents on an unbounded-looking flat plane (a square of
// `halfSize` around the group's origin), simulated without a mesh. A group's plane has no walls and
// every path is one straight line, so the crowd only steers each agent straight at its target,
// lets walkers avoid each other, and pushes overlapping agents apart. The steps and their tuning
// are the world crowd's (DetourCrowd's): desired velocity, avoidance sampling among the six nearest
// neighbours, acceleration-limited integration, four passes of overlap resolution. Three things
// are our own: the neighbour search, a grid sorted by cell and rebuilt each update that finds the
// true nearest neighbours; walkers planning their avoidance every third frame; and the planning
// itself (AvoidanceSampler), which gives Detour's answers with four candidates scored at once.
//
// Agents are kept by slot in compact records: what every update reads and writes of an agent
// (velocities, speed limits, radius, range, request state) in one 64-byte record, its position
// and target beside it. Slots are handed out lowest first, as the world crowd does; the records
// grow (doubling) when full, and every working list of an update takes its room then, so updates
// themselves never allocate.

#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <cstdint>
#include <vector>

#include "platform/nav/AvoidanceSampler.h"

namespace hc::nav {

class PlaneCrowd {
 public:
  PlaneCrowd(float halfSize, int initialCapacity);
  ~PlaneCrowd();
  PlaneCrowd(const PlaneCrowd&) = delete;
  PlaneCrowd& operator=(const PlaneCrowd&) = delete;

  int capacity() const { return capacity_; }
  // Grows the capacity, doubling as adding would, until `agents` fit.
  void Reserve(int agents);
  // Adds an agent at a point of the plane (y is dropped). Returns its slot (the lowest free one).
  int Add(const float* pos, const dtCrowdAgentParams& params);
  void Remove(int slot);

  void SetParams(int slot, const dtCrowdAgentParams& params);
  void SetAvoidanceParams(int type, const dtObstacleAvoidanceParams& params);
  // Walk to a point: the path is the straight line, so the target is valid at once.
  void RequestTarget(int slot, dtPolyRef ref, const float* pos);
  void RequestVelocity(int slot, const float* vel);
  void ResetTarget(int slot);
  // Moves an agent to a point (kept on the plane).
  void Slide(int slot, const float* pos);

  void Update(float dt);
  // Keeps every agent's x (its centre, kept a radius inside) within [minX, maxX] after each
  // update: a lane, such as the road under a crowd. Unbounded by default.
  void SetLaneX(float minX, float maxX) {
    laneMin_ = minX;
    laneMax_ = maxX;
  }

  // --- An agent's state (slot of an active agent) ---
  const float* position(int slot) const { return pos_[Index(slot)].v; }  // y is 0
  const float* velocity(int slot) const { return agents_[Index(slot)].vel; }
  const float* desiredVelocity(int slot) const { return agents_[Index(slot)].dvel; }
  // DT_CROWDAGENT_TARGET_NONE, _VALID or _VELOCITY.
  unsigned char targetState(int slot) const { return agents_[Index(slot)].targetState; }
  // The path left: one corner, the target, while the agent walks to it and has not reached it.
  int cornerCount(int slot) const { return agents_[Index(slot)].corners; }
  const float* target(int slot) const { return target_[Index(slot)].v; }
  // The neighbours found by the last update, nearest first (slots, squared distances); none for
  // an agent added since.
  int neighbourCount(int slot) const;
  int neighbour(int slot, int i) const;
  float neighbourDist(int slot, int i) const;

 private:
  // What each update reads and writes of an agent, in one cache line.
  struct alignas(64) Agent {
    float vel[3];
    float dvel[3];  // desired velocity (before avoidance)
    float nvel[3];  // planned velocity (after avoidance)
    float desiredSpeed;
    float radius;
    float maxSpeed;
    float maxAcceleration;
    float range;  // neighbour search
    uint8_t targetState;
    uint8_t corners;
    uint8_t avoidance;  // avoidance settings slot, or kNoAvoidance
    uint8_t planned;    // the walker has an avoidance plan to keep
  };
  struct Point {
    float v[3];
  };
  static constexpr uint8_t kNoAvoidance = 0xff;
  static size_t Index(int slot) { return static_cast<size_t>(slot); }

  void Grow();
  void SizeForCapacity();
  void Clamp(float* p) const;
  void BuildGrid();
  void FindNeighbours();
  void Steer();
  void PlanVelocities();
  void Integrate(float dt);
  void ResolveOverlaps();

  float halfSize_;
  float laneMin_ = -1e30f, laneMax_ = 1e30f;
  int capacity_ = 0;
  std::vector<Agent> agents_;    // by slot
  std::vector<Point> pos_;       // by slot
  std::vector<Point> target_;    // by slot: the target point, or the requested velocity
  std::vector<uint8_t> active_;  // by slot; scanned for the lowest free slot
  std::vector<int> indexOf_;     // by slot: the active index in the last update, or -1
  uint32_t frame_ = 0;
  int count_ = 0;
  int firstFree_ = 0;  // no slot below it is free
  AvoidanceSampler avoidance_;
  dtObstacleAvoidanceParams avoidanceParams_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];

  // One update's working set, by active index k (agents in slot order): positions and radii in
  // flat arrays for the sweeps, the grid (cell of each agent, agents sorted by cell, cell starts),
  // the neighbours as active indices and the overlap displacements. The neighbours stay until the
  // next update (read through neighbour()).
  std::vector<int> slots_;
  std::vector<float> x_, z_, radius_, range_;
  std::vector<float> dx_, dz_;
  std::vector<int> neighbours_;  // kMaxNeighbours per agent
  std::vector<float> neighbourDist_;
  std::vector<uint8_t> neighbourCount_;
  std::vector<int> cellOf_, cellStart_, cursor_, sorted_, sortedAt_;
  std::vector<float> sortedXZ_;  // x, z by sorted place
  float gridMinX_ = 0.f, gridMinZ_ = 0.f, cellSize_ = 1.f;
  int gridW_ = 0, gridH_ = 0;
};

}  // namespace hc::nav
