// Road queries and road building at level size: a road of 12 anchors (runs of 40 along Z and X
// joined by bends), about 440 world units long, sampled every 0.1 units.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/BezierPath.h"
#include "platform/RoadMesh.h"
#include "platform/VertexPath.h"

namespace {

// Odd steps are 40-unit runs that alternate between Z and X, and even steps are diagonal bends of
// (10, 0, 10). For example, j = 1 runs along Z, j = 2 bends, and j = 3 runs along X because 3 / 2
// gives 1, which is odd. The eleven steps make six runs and five bends and end at (170, 0, 170).
hc::BezierPath LevelRoad() {
  std::vector<hc::Vec3> anchors{{0, 0, 0}};
  for (int j = 1; j < 12; ++j) {
    const bool run = j % 2 == 1, alongZ = (j / 2) % 2 == 0;
    anchors.push_back(anchors.back() +
                      (run ? (alongZ ? hc::Vec3(0, 0, 40) : hc::Vec3(40, 0, 0)) : hc::Vec3(10, 0, 10)));
  }
  hc::BezierPath path(anchors);
  path.SetGlobalNormalsAngle(90);
  return path;
}

void BM_VertexPathBuild(benchmark::State& state) {
  // Built once outside the loop, so the timing covers only constructing and destroying the vertex
  // path.
  const hc::BezierPath bezier = LevelRoad();
  for (auto _ : state) {
    hc::VertexPath path(bezier);
    benchmark::DoNotOptimize(path.length());
  }
}
BENCHMARK(BM_VertexPathBuild)->Unit(benchmark::kMillisecond);

// Points spread over and beside the road, queried in turn.
void BM_ClosestDistanceAlongPath(benchmark::State& state) {
  const hc::VertexPath path(LevelRoad());
  std::vector<hc::Vec3> queries;
  for (int i = 0; i < 256; ++i) {
    const float d = path.length() * static_cast<float>(i) / 256.f;
    // X shifts by -4 to 4 in a cycle of nine and Y rises by 1, so each query lies off the sampled
    // centre line.
    queries.push_back(path.GetPointAtDistance(d) + hc::Vec3(static_cast<float>(i % 9) - 4.f, 1.f, 0.f));
  }
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetClosestDistanceAlongPath(queries[k]));
    k = (k + 1) % queries.size();
  }
  state.counters["vertices"] = static_cast<double>(path.NumPoints());
}
BENCHMARK(BM_ClosestDistanceAlongPath)->Unit(benchmark::kMicrosecond);

void BM_PointAndRotationAtDistance(benchmark::State& state) {
  const hc::VertexPath path(LevelRoad());
  float d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetPointAtDistance(d));
    benchmark::DoNotOptimize(path.GetRotationAtDistance(d));
    d += 0.1f;
  }
}
BENCHMARK(BM_PointAndRotationAtDistance);

void BM_RoadMeshBuild(benchmark::State& state) {
  const hc::VertexPath path(LevelRoad());
  for (auto _ : state) {
    hc::RoadMesh mesh = hc::BuildRoadMesh(path, {.width = 10.f, .thickness = 0.5f});
    benchmark::DoNotOptimize(mesh.indices.data());
  }
  // Three indices make one triangle. This extra build runs after the timed loop and only feeds the
  // counter.
  state.counters["triangles"] = static_cast<double>(hc::BuildRoadMesh(path).indices.size() / 3);
}
BENCHMARK(BM_RoadMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
