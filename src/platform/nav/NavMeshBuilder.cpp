#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "platform/nav/DetourHeap.h"

namespace hc::nav {

// Recast's own erosion finds these spans by a distance transform over the tile, in which a span is
// within one cell of an edge exactly when it lacks a walkable neighbour itself: for a radius of one
// cell this single pass leaves the same spans in a third of the time. The edge spans are all found
// before any goes, as there.
void ErodeOneCell(rcCompactHeightfield& chf, std::vector<int>& edge) {
  edge.clear();
  const int w = chf.width;
  for (int y = 0; y < chf.height; ++y)
    for (int x = 0; x < w; ++x) {
      const rcCompactCell& cell = chf.cells[x + y * w];
      const int end = static_cast<int>(cell.index + cell.count);
      for (int i = static_cast<int>(cell.index); i < end; ++i) {
        if (chf.areas[i] == RC_NULL_AREA) continue;
        const rcCompactSpan& span = chf.spans[i];
        int sides = 0;
        for (; sides < 4; ++sides) {
          const int con = rcGetCon(span, sides);
          if (con == RC_NOT_CONNECTED) break;
          const rcCompactCell& next = chf.cells[(x + rcGetDirOffsetX(sides)) + (y + rcGetDirOffsetY(sides)) * w];
          if (chf.areas[static_cast<int>(next.index) + con] == RC_NULL_AREA) break;
        }
        if (sides < 4) edge.push_back(i);
      }
    }
  for (const int i : edge) chf.areas[i] = RC_NULL_AREA;
}

namespace {

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

struct TileData {
  int x = 0;
  int y = 0;
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
};

// Tiles bake on up to this many threads (fewer on a smaller machine).
constexpr int kMaxBakeWorkers = 4;

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
int Log2(int v) {
  int r = 0;
  while ((1 << r) < v) ++r;
  return r;
}

// One tile: rasterise its triangles into a heightfield and run the Recast pipeline. Returns false
// only on an internal failure; an empty tile returns true with no data.
bool BuildTile(rcContext& ctx, const std::vector<float>& verts, const std::vector<int>& tileTris,
               const std::vector<unsigned char>& tileAreas, const rcConfig& cfg, const BuildConfig& bc, int tx, int ty,
               std::vector<int>& scratch, TileData& out) {
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tileTris.data(), tileAreas.data(),
                            static_cast<int>(tileTris.size() / 3), *solid, cfg.walkableClimb))
    return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  solid.reset();
  if (chf->spanCount == 0) return true;
  if (cfg.walkableRadius == 1) {
    ErodeOneCell(*chf, scratch);
  } else if (cfg.walkableRadius > 1 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    return false;
  }
  // Regions by sweeping the tile in rows: no distance field, a quarter of the watershed
  // partition's time for a road tile, and the same mesh wherever a tile's ground is one band (every
  // shipped road, to the byte); round a hole it makes longer polygons, which a tile keeps short.
  if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  if (cset->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  if (pmesh->npolys == 0) return true;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return false;
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
  params.walkableHeight = bc.agentHeight;
  params.walkableRadius = bc.agentRadius;
  params.walkableClimb = bc.agentMaxClimb;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  InstallDetourHeap();
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return false;
  out.x = tx;
  out.y = ty;
  out.polys = pmesh->npolys;
  return true;
}

}  // namespace

dtNavMesh* BuildNavMesh(const std::vector<float>& verts, const std::vector<int>& tris, const BuildConfig& bc,
                        BuildStats& stats, std::string& error) {
  stats = {};
  const int nt = static_cast<int>(tris.size() / 3);
  stats.triangles = nt;
  if (nt == 0) {
    error = "no triangles";
    return nullptr;
  }
  if (!(bc.cellSize > 0.f) || !(bc.cellHeight > 0.f) || bc.tileSize < 16) {
    error = "invalid voxel settings";
    return nullptr;
  }

  // Walkable triangles by slope. The test ignores winding, so a ground mesh authored either way
  // round bakes the same.
  const float cosSlope = std::cos(bc.agentMaxSlope / 180.f * 3.14159265f);
  std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
  float bmin[3] = {1e30f, 1e30f, 1e30f};
  float bmax[3] = {-1e30f, -1e30f, -1e30f};
  for (int t = 0; t < nt; ++t) {
    const float* a = &verts[static_cast<size_t>(tris[t * 3]) * 3];
    const float* b = &verts[static_cast<size_t>(tris[t * 3 + 1]) * 3];
    const float* c = &verts[static_cast<size_t>(tris[t * 3 + 2]) * 3];
    const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 1e-12f && std::fabs(n[1]) / len > cosSlope) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    for (const float* v : {a, b, c})
      for (int k = 0; k < 3; ++k) {
        bmin[k] = std::min(bmin[k], v[k]);
        bmax[k] = std::max(bmax[k], v[k]);
      }
  }
  bmin[1] -= 1.f;
  bmax[1] += bc.agentHeight + 1.f;

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = bc.cellSize;
  cfg.ch = bc.cellHeight;
  cfg.walkableSlopeAngle = bc.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(bc.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(bc.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(bc.agentRadius / cfg.cs - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(bc.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = bc.edgeMaxError;
  const float minCells = bc.regionMinSize / cfg.cs;
  const float mergeCells = bc.regionMergeSize / cfg.cs;
  cfg.minRegionArea = static_cast<int>(minCells * minCells);
  cfg.mergeRegionArea = static_cast<int>(mergeCells * mergeCells);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = bc.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // A sample distance of zero crashes this Recast's detail pass; one cell is the finest.
  cfg.detailSampleDist = cfg.cs * std::max(bc.detailSampleDistance, 1.f);
  cfg.detailSampleMaxError = cfg.ch * bc.detailSampleMaxError;

  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  const int maxTileIndex = 1 << 14;  // keeps absurd extents from looping for ever
  if ((bmax[0] - bmin[0]) / tileWorld > maxTileIndex || (bmax[2] - bmin[2]) / tileWorld > maxTileIndex) {
    error = "ground extends too far";
    return nullptr;
  }

  // Each triangle goes to every tile its bounds (grown by the tile border) overlap. The map keeps
  // tiles in a fixed order, so the same input always builds the same mesh.
  std::map<std::pair<int, int>, std::vector<int>> tileTris;
  for (int t = 0; t < nt; ++t) {
    // Steep triangles go to their tiles as well: walls and kerbs still block.
    float tmin[2] = {1e30f, 1e30f};
    float tmax[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[static_cast<size_t>(tris[t * 3 + k]) * 3];
      tmin[0] = std::min(tmin[0], v[0]);
      tmax[0] = std::max(tmax[0], v[0]);
      tmin[1] = std::min(tmin[1], v[2]);
      tmax[1] = std::max(tmax[1], v[2]);
    }
    const int x0 = static_cast<int>(std::floor((tmin[0] - border - bmin[0]) / tileWorld));
    const int x1 = static_cast<int>(std::floor((tmax[0] + border - bmin[0]) / tileWorld));
    const int y0 = static_cast<int>(std::floor((tmin[1] - border - bmin[2]) / tileWorld));
    const int y1 = static_cast<int>(std::floor((tmax[1] + border - bmin[2]) / tileWorld));
    for (int ty = std::max(y0, 0); ty <= y1; ++ty)
      for (int tx = std::max(x0, 0); tx <= x1; ++tx) {
        auto& list = tileTris[{ty, tx}];
        list.push_back(tris[t * 3]);
        list.push_back(tris[t * 3 + 1]);
        list.push_back(tris[t * 3 + 2]);
        list.push_back(t);  // area index, split off below
      }
  }

  // Tiles are independent: workers take them in turn and the results go into the mesh in tile
  // order, so the mesh is the same whatever the number of workers. The caller waits for all.
  std::vector<std::pair<std::pair<int, int>, const std::vector<int>*>> jobs;
  jobs.reserve(tileTris.size());
  for (const auto& [key, packed] : tileTris) jobs.emplace_back(key, &packed);
  std::vector<TileData> built(jobs.size());
  std::vector<char> ok(jobs.size(), 1);
  std::atomic<size_t> next{0};
  auto work = [&] {
    rcContext ctx(false);
    rcConfig tcfg = cfg;
    std::vector<int> triList;
    std::vector<unsigned char> areaList;
    std::vector<int> scratch;
    for (size_t j = next++; j < jobs.size(); j = next++) {
      const int ty = jobs[j].first.first;
      const int tx = jobs[j].first.second;
      const std::vector<int>& packed = *jobs[j].second;
      triList.clear();
      areaList.clear();
      for (size_t i = 0; i + 3 < packed.size(); i += 4) {
        triList.push_back(packed[i]);
        triList.push_back(packed[i + 1]);
        triList.push_back(packed[i + 2]);
        areaList.push_back(areas[static_cast<size_t>(packed[i + 3])]);
      }
      tcfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - border;
      tcfg.bmin[1] = bmin[1];
      tcfg.bmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld - border;
      tcfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
      tcfg.bmax[1] = bmax[1];
      tcfg.bmax[2] = bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;
      ok[j] = BuildTile(ctx, verts, triList, areaList, tcfg, bc, tx, ty, scratch, built[j]) ? 1 : 0;
    }
  };
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min<size_t>({static_cast<size_t>(kMaxBakeWorkers), hw, jobs.size()});
  {
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  }
  std::vector<TileData> tiles;
  int maxPolys = 1;
  bool failed = false;
  for (size_t j = 0; j < jobs.size(); ++j) {
    if (!ok[j]) failed = true;
    if (built[j].data) {
      maxPolys = std::max(maxPolys, built[j].polys);
      stats.polygons += built[j].polys;
      tiles.push_back(built[j]);
    }
  }
  auto freeTiles = [&] {
    for (TileData& t : tiles) dtFree(t.data);
    tiles.clear();
  };
  if (failed) {
    freeTiles();
    error = "voxel pipeline failed (out of memory?)";
    return nullptr;
  }
  if (tiles.empty()) {
    error = "no walkable ground";
    return nullptr;
  }

  const int tileBits = Log2(NextPow2(static_cast<int>(tiles.size())));
  const int polyBits = Log2(NextPow2(maxPolys));
  if (tileBits + polyBits > 22) {
    freeTiles();
    error = "ground too large for one navigation mesh";
    return nullptr;
  }
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  params.orig[0] = bmin[0];
  params.orig[1] = bmin[1];
  params.orig[2] = bmin[2];
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  InstallDetourHeap();
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    freeTiles();
    error = "navigation mesh init failed";
    return nullptr;
  }
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (dtStatusFailed(mesh->addTile(tiles[i].data, tiles[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tiles[i].data);
      continue;
    }
    tiles[i].data = nullptr;
    ++stats.tiles;
  }
  for (TileData& t : tiles) dtFree(t.data);
  return mesh;
}

}  // namespace hc::nav
