#pragma once
// One DetourCrowd and the agent component that owns each of its slots. The world mesh has one
// crowd; every NavMeshAgentGroup has its own on the shared plane mesh. The crowd grows (doubling)
// when it is full, moving its agents over with their motion.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

namespace hc {
class NavMeshAgent;
}

namespace hc::nav {

// Obstacle avoidance settings, by slot (LowQuality .. HighQuality map to 0 .. 3).
inline constexpr int kAvoidanceSlots = 4;

class Crowd {
 public:
  // `mesh` must outlive the crowd.
  explicit Crowd(const dtNavMesh* mesh, int initialCapacity = 64);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool valid() const { return crowd_ != nullptr; }
  // Adds an agent at a point already on the mesh. Returns its slot, or -1.
  int Add(NavMeshAgent* owner, const float* pos, const dtCrowdAgentParams& params);
  void Remove(int slot);
  dtCrowdAgent* agent(int slot) { return crowd_->getEditableAgent(slot); }
  dtCrowd& crowd() { return *crowd_; }
  // Query for the crowd's own moves and placement (separate from the crowd's internal one).
  dtNavMeshQuery& query() { return *query_; }
  const dtQueryFilter& filter() const { return *crowd_->getFilter(0); }
  int count() const { return count_; }
  int capacity() const { return capacity_; }
  void Update(float dt);
  // Every slot owner (null for free slots), so a crowd being dropped can let its agents go.
  const std::vector<NavMeshAgent*>& owners() const { return owners_; }

 private:
  bool Init(int capacity);
  bool Grow();

  const dtNavMesh* mesh_;
  dtCrowd* crowd_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::vector<NavMeshAgent*> owners_;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace hc::nav
