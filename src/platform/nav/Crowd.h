#pragma once
// A crowd of agents and the agent component that owns each of its slots. The world mesh has one,
// run by DetourCrowd; every NavMeshAgentGroup has its own on the shared plane mesh, run by our
// PlaneCrowd (no walls, straight paths). Either grows (doubling) when it is full, moving its agents
// over with their motion.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/nav/PlaneCrowd.h"

namespace hc {
class NavMeshAgent;
}

namespace hc::nav {

// Obstacle avoidance settings, by slot (LowQuality .. HighQuality map to 0 .. 3).
inline constexpr int kAvoidanceSlots = 4;

// The crowds' avoidance weights with an adaptive sampling pattern of `divs` spokes, `rings` rings
// and `depth` refinements (each slot has its own pattern).
dtObstacleAvoidanceParams AvoidanceParams(unsigned char divs, unsigned char rings, unsigned char depth);

class Crowd {
 public:
  // `mesh` must outlive the crowd. A plane crowd walks `mesh` as a square of `planeHalfSize`
  // around the origin.
  explicit Crowd(const dtNavMesh* mesh, int initialCapacity = 64);
  Crowd(const dtNavMesh* mesh, float planeHalfSize, int initialCapacity = 64);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool valid() const { return query_ && (crowd_ || plane_); }
  // Adds an agent at a point already on the mesh. Returns its slot, or -1.
  int Add(NavMeshAgent* owner, const float* pos, const dtCrowdAgentParams& params);
  void Remove(int slot);
  // --- An agent's state (slot of an active agent) ---
  const float* position(int slot) const { return plane_ ? plane_->position(slot) : crowd_->getAgent(slot)->npos; }
  const float* velocity(int slot) const { return plane_ ? plane_->velocity(slot) : crowd_->getAgent(slot)->vel; }
  const float* desiredVelocity(int slot) const {
    return plane_ ? plane_->desiredVelocity(slot) : crowd_->getAgent(slot)->dvel;
  }
  // False once the agent has lost the mesh.
  bool walking(int slot) const { return plane_ || crowd_->getAgent(slot)->state == DT_CROWDAGENT_STATE_WALKING; }
  // A DT_CROWDAGENT_TARGET_ state.
  unsigned char targetState(int slot) const {
    return plane_ ? plane_->targetState(slot) : crowd_->getAgent(slot)->targetState;
  }
  bool partial(int slot) const { return !plane_ && crowd_->getAgent(slot)->partial; }
  // The next corners of the path being walked (points, and DT_STRAIGHTPATH_ flags).
  int cornerCount(int slot) const { return plane_ ? plane_->cornerCount(slot) : crowd_->getAgent(slot)->ncorners; }
  const float* cornerVerts(int slot) const {
    return plane_ ? plane_->target(slot) : crowd_->getAgent(slot)->cornerVerts;
  }
  const unsigned char* cornerFlags(int slot) const;
  // The neighbours the last update found, nearest first; squared distances.
  int neighbourCount(int slot) const { return plane_ ? plane_->neighbourCount(slot) : crowd_->getAgent(slot)->nneis; }
  float neighbourDist(int slot, int i) const {
    return plane_ ? plane_->neighbourDist(slot, i) : crowd_->getAgent(slot)->neis[i].dist;
  }
  void SetParams(int slot, const dtCrowdAgentParams& params);
  void RequestTarget(int slot, dtPolyRef ref, const float* pos);
  void RequestVelocity(int slot, const float* vel);
  void ResetTarget(int slot);
  // Moves an agent to a point, sliding along the mesh from where it stands.
  void Slide(int slot, const float* pos);
  // Query for the crowd's own moves and placement (separate from the crowd's internal one).
  dtNavMeshQuery& query() { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }
  int count() const { return count_; }
  int capacity() const { return capacity_; }
  // Room for `agents` without growing (a plane crowd; a crowd on a world mesh grows as it goes).
  void Reserve(int agents);
  void Update(float dt);
  // A plane crowd's lane (see PlaneCrowd::SetLaneX); nothing for a crowd on a world mesh.
  void SetLaneX(float minX, float maxX);
  // Every slot owner (null for free slots), so a crowd being dropped can let its agents go.
  const std::vector<NavMeshAgent*>& owners() const { return owners_; }

 private:
  bool InitQuery();
  bool Init(int capacity);
  bool Grow();

  const dtNavMesh* mesh_;
  dtCrowd* crowd_ = nullptr;           // the world crowd
  std::unique_ptr<PlaneCrowd> plane_;  // or a group's
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  std::vector<NavMeshAgent*> owners_;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace hc::nav
