#pragma once
// Navigation: the walkable mesh baked from the level's ground, path and position queries on it, and
// the agents that walk it (NavMeshAgent) with local avoidance between them. The frame calls
// Update after the Update pass (docs/engine.md, "Navigation").
//
//   // Level loading: every walkable item registers its surface, then the level bakes once.
//   navigation.AddNavMesh(roadSurface);
//   navigation.BakeAllNavMeshes();
//   // An enemy snaps onto the mesh before its agent goes on.
//   NavMeshHit hit;
//   if (navigation.SamplePosition(enemy.position(), 500.f, hit)) enemy.SetPosition(hit.position);
//   // A soldier walks the corners of a path to its finish place.
//   NavMeshPath path;
//   if (navigation.CalculatePath(soldier.position(), place.position(), path)) ... path.corners ...

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace hc {

class NavMeshAgent;
class NavMeshAgentGroup;
class NavMeshSurface;

// Result of SamplePosition.
struct NavMeshHit {
  Vec3 position{0.f};    // nearest point on the mesh
  float distance = 0.f;  // from the sampled point to `position`
  bool hit = false;
};

enum class NavMeshPathStatus {
  PathComplete,  // reaches the target
  PathPartial,   // ends at the reachable point nearest to the target
  PathInvalid,   // no path (start or end off the mesh, or no mesh)
};

// A computed path: its corner points from the start to the end (both included), the straight
// legs a walker follows.
struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vec3> corners;
  void Clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
  }
};

// How the ground is turned into a walkable mesh. Sizes in metres. The defaults suit agents of
// radius 0.15 to 0.5 on a road about 10 m wide: 20 cm cells (radius / 2 for the soldiers' 0.4)
// keep the walkable edge within a cell of the road's edge and bake a 400 m road in about 20 ms;
// 5 cm layers keep agents within 5 cm of the ground; the walkable area stops `agentRadius` (one
// cell) short of every edge, and the crowd keeps larger agents apart from each other, not from
// the edge. Tiles of 64 cells (12.8 m) follow a winding road closely.
struct NavMeshBuildSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.05f;
  float agentRadius = 0.2f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.35f;
  float agentMaxSlope = 45.f;  // degrees
  int tileSize = 64;           // cells per tile side
};

struct NavMeshBakeStats {
  int surfaces = 0;
  int triangles = 0;
  int tiles = 0;
  int polygons = 0;
};

class NavigationWorld {
 public:
  NavigationWorld();
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // --- The walkable mesh ---
  // Registers a surface for the next bake (once; a surface registered twice counts once). A
  // destroyed surface leaves the list by itself.
  void AddNavMesh(NavMeshSurface* surface);
  void RemoveNavMesh(NavMeshSurface* surface);
  size_t surfaceCount() const;
  // Bakes the ground of every registered, active surface into one mesh, replacing the previous
  // one; agents on the world mesh are placed again at their positions. False (one log line, no
  // mesh) when no surface is registered or none has walkable ground.
  bool BakeAllNavMeshes();
  // Drops the mesh; world agents go off the mesh.
  void ClearNavMesh();
  bool hasNavMesh() const;
  const NavMeshBakeStats& bakeStats() const;
  NavMeshBuildSettings& buildSettings();

  // --- Queries on the world mesh ---
  // The nearest mesh point within `maxDistance` of `point`; false (hit.hit false) when there is
  // none, when there is no mesh, or for a non-finite point or distance.
  bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
  // The path between two points, each within 2 m across and 3 m up or down of the mesh. True for a
  // complete or partial path; the corners then hold the start, every turn and the end.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
  bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

  // --- Agents ---
  // Moves every enabled agent by the frame's scaled delta (nothing moves while it is zero).
  void Update(float dt);
  // Enabled agents, and those of them standing on a mesh (the world mesh or a group's plane).
  size_t agentCount() const;
  size_t agentsOnMeshCount() const;

 private:
  friend class NavMeshAgent;
  friend class NavMeshAgentGroup;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hc
