#pragma once
// The navigation world's state, shared by Navigation.cpp and the agent and group components.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/NavMeshAgent.h"
#include "platform/NavMeshAgentGroup.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/Object.h"
#include "platform/nav/Crowd.h"

namespace hc {

struct NavigationWorld::Impl {
  Impl();
  ~Impl();

  NavMeshBuildSettings settings;
  NavMeshBakeStats stats;
  std::vector<Ref<NavMeshSurface>> surfaces;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // SamplePosition and CalculatePath
  float maxClimb = 0.f;             // the step the mesh was baked with
  // Half-sizes of the boxes a sample searches before the whole box it was given, each four times
  // the last: an enemy released 30 m off the road finds it in the third instead of searching the
  // level.
  static constexpr float kSampleBoxes[] = {4.f, 16.f, 64.f, 256.f};
  std::unique_ptr<nav::Crowd> worldCrowd;
  dtNavMesh* plane = nullptr;  // groups' flat plane, built with the first group crowd
  std::vector<NavMeshAgent*> agents;
  std::vector<NavMeshAgentGroup*> groups;
  uint32_t groupsVersion = 1;
  uint32_t meshGeneration = 1;
  uint32_t placements = 0;  // spreads agents placed on one spot

  // Mesh.
  bool Bake();
  void DropMesh();
  bool Sample(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
  bool Path(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, NavMeshPathStatus& status) const;
  struct PathScratch {
    std::vector<dtPolyRef> polys;
    std::vector<float> points;
    std::vector<unsigned char> flags;
    std::vector<dtPolyRef> refs;
  };
  mutable PathScratch pathScratch;  // Path's working lists

  // Groups.
  void AddGroup(NavMeshAgentGroup& g);
  void RemoveGroup(NavMeshAgentGroup& g);
  nav::Crowd* CrowdFor(NavMeshAgentGroup* g);
  NavMeshAgentGroup* FindGroup(const NavMeshAgent& a) const;
  void ReleaseCrowd(nav::Crowd& crowd);  // lets every agent of a crowd go

  // Agents.
  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);
  void Place(NavMeshAgent& a);
  void Detach(NavMeshAgent& a);
  void MarkOffMesh(NavMeshAgent& a, const Vec3& world, const char* reason);
  static dtCrowdAgentParams MakeParams(const NavMeshAgent& a, bool idle);
  void ApplyParams(NavMeshAgent& a);
  void Request(NavMeshAgent& a);
  bool SetDestination(NavMeshAgent& a, const Vec3& target);
  bool Warp(NavMeshAgent& a, const Vec3& position);
  float Remaining(const NavMeshAgent& a) const;
  Vec3 ToWorldDirection(const NavMeshAgent& a, const float* v) const;
  Vec3 FramePosition(const NavMeshAgent& a) const;
  void WritePosition(NavMeshAgent& a, const Vec3& framePos);
  void SyncIn(NavMeshAgent& a);
  void SyncOut(NavMeshAgent& a, float dt);
  void Update(float dt);
};

}  // namespace hc
