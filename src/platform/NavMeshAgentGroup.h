#pragma once
// A moving frame for navigation agents. Agents below this object (children, or deeper) walk on a
// flat plane of the group's own, in its local frame, instead of the world mesh: whatever moves,
// turns or scales the group object (a path follower, steering, squeezing) carries its agents
// along without the crowd ever seeing that motion. The crowd only simulates how the agents move
// relative to the group: spreading apart, and walking to destinations inside it.
//
//   // The army's soldier collector; soldiers parented to it spread into a cluster around it.
//   collector.AddComponent<NavMeshAgentGroup>();
//   soldier.transform().SetParent(&collector.transform(), false);
//   soldier.AddComponent<NavMeshAgent>()->SetRadius(0.4f);
//
// The plane lies at the group's local height planeHeight() and reaches 250 units from its centre;
// it knows nothing of the world mesh (the road's edges), so whatever keeps the group on the road
// keeps its cluster there. Agents of different groups, or of a group and the world mesh, do not
// avoid each other.

#include <cstddef>
#include <memory>

#include "platform/Component.h"
#include "platform/Navigation.h"

namespace hc {

namespace nav {
class Crowd;
}

class NavMeshAgentGroup : public Component {
 public:
  NavMeshAgentGroup();
  ~NavMeshAgentGroup() override;

  // Local height of the walking plane (agents' local y is set to it).
  float planeHeight() const { return planeHeight_; }
  void SetPlaneHeight(float height) { planeHeight_ = height; }
  // Agents walking on this group's plane now.
  size_t agentCount() const;
  // Keeps the agents' local x (centres a radius inside) within [minX, maxX]: the lane the group's
  // owner wants its cluster in (the road under a crowd, in the group's own frame). Unbounded until
  // set; ClearLane() lifts it.
  void SetLaneX(float minX, float maxX);
  void ClearLane() { SetLaneX(-1e30f, 1e30f); }
  // Makes room on the plane for `agents` (the crowd's pool), so that agents joining by the
  // thousand in one frame allocate nothing. Never shrinks.
  void ReserveAgents(int agents);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  friend struct NavigationWorld::Impl;
  float planeHeight_ = 0.f;
  float laneMin_ = -1e30f, laneMax_ = 1e30f;
  int reservedAgents_ = 0;
  std::unique_ptr<nav::Crowd> crowd_;  // created with the first agent
};

}  // namespace hc
