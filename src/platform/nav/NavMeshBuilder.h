#pragma once
// Bakes ground triangles (world space) into a tiled Detour navigation mesh with Recast. Internal to
// the navigation world; game code uses NavigationWorld and NavMeshSurface.

#include <string>
#include <vector>

class dtNavMesh;
struct rcCompactHeightfield;

namespace hc::nav {

// Voxel and agent settings of a bake, in metres and degrees.
struct BuildConfig {
  float cellSize = 0.2f;     // horizontal voxel size
  float cellHeight = 0.05f;  // vertical voxel size (agents stand at most this far above the ground)
  float agentHeight = 1.8f;
  float agentRadius = 0.2f;  // walkable area is shrunk by this much from every edge
  float agentMaxClimb = 0.35f;
  float agentMaxSlope = 45.f;
  float regionMinSize = 2.f;     // islands smaller than this (metres, side of a square) are dropped
  float regionMergeSize = 10.f;  // regions smaller than this merge with their neighbours
  float edgeMaxLength = 12.f;
  float edgeMaxError = 1.3f;         // in cells
  float detailSampleDistance = 6.f;  // in cells
  float detailSampleMaxError = 1.f;  // in cell heights
  int tileSize = 64;                 // cells per tile side
};

struct BuildStats {
  int tiles = 0;
  int polygons = 0;
  int triangles = 0;  // input triangles
};

// Erosion by one cell, as the bake's agent radius of one cell asks: the walkable spans beside an
// edge (a side with no walkable neighbour) stop being walkable. `edge` is scratch room.
void ErodeOneCell(rcCompactHeightfield& chf, std::vector<int>& edge);

// Returns the baked mesh (caller frees it with dtFreeNavMesh), or null when the input has no
// walkable ground; `error` then says why.
dtNavMesh* BuildNavMesh(const std::vector<float>& verts, const std::vector<int>& tris, const BuildConfig& config,
                        BuildStats& stats, std::string& error);

}  // namespace hc::nav
