/*
 * Checks what is placed along a road against the road mesh itself. Both tests build the same bent
 * road and measure ground distances from kerb vertices or scenery items to the mesh, which has
 * eight vertices for each path vertex, the left and right edge coming first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/RoadKerbs.h"
#include "level/RoadScenery.h"
#include "platform/BezierPath.h"
#include "platform/RoadMesh.h"
#include "platform/VertexPath.h"

namespace hc::test {
namespace {

// A road with a straight, a right-angle bend and another straight, 10 wide.
RoadMesh BentRoad() {
  const BezierPath bezier({Vec3(0, 0, 0), Vec3(0, 0, 40), Vec3(40, 0, 60), Vec3(80, 0, 60)});
  return BuildRoadMesh(VertexPath(bezier, 0.1f), {.width = 10.f});
}

// Leaves out height, so things are judged by their place on the ground alone.
float Distance2D(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Red and white blocks together line both edges from end to end, through the bend, and every
// block lies just outside an edge.
TEST(RoadKerbs, FollowBothEdgesThroughTheBends) {
  const RoadMesh road = BentRoad();
  const MeshData red = RoadKerbs::Build(road, false), white = RoadKerbs::Build(road, true);
  ASSERT_FALSE(red.positions.empty());
  ASSERT_FALSE(white.positions.empty());
  std::vector<Vec3> kerb = red.positions;
  kerb.insert(kerb.end(), white.positions.begin(), white.positions.end());
  const size_t n = road.positions.size() / 8;
  for (size_t i = 0; i < n; i += 7)
    for (int side = 0; side < 2; ++side) {
      const Vec3 edge = road.positions[i * 8 + side];
      float nearest = 1e9f;
      for (const Vec3& k : kerb) nearest = std::min(nearest, Distance2D(k, edge));
      EXPECT_LT(nearest, RoadKerbs::kPieceLength * 0.5f + 0.1f)
          << "no kerb at path vertex " << i << (side ? " right" : " left");
    }
  // The reverse of the loop above: that one finds stretches of edge without a kerb, this one finds
  // kerb vertices that stray from both edges.
  for (const Vec3& k : kerb) {
    float nearest = 1e9f;
    for (size_t i = 0; i < n; ++i)
      nearest = std::min({nearest, Distance2D(k, road.positions[i * 8]), Distance2D(k, road.positions[i * 8 + 1])});
    EXPECT_LT(nearest, RoadKerbs::kWidth + 0.2f);
  }
}

TEST(RoadScenery, ClearOfTheRoadAndTheBuildingsAndTheSameEveryTime) {
  const RoadMesh road = BentRoad();
  const std::vector<Vec3> buildings = {Vec3(-14, 0, 20), Vec3(14, 0, 20)};
  const auto items = RoadScenery::Place(road, buildings);
  EXPECT_GT(items.size(), 15u);
  for (const auto& it : items) {
    // The mean of the two edge vertices is the middle of the road, so clearance is measured from
    // there and not from the edge.
    for (size_t i = 0; i < road.positions.size(); i += 8)
      ASSERT_GE(Distance2D(it.position, (road.positions[i] + road.positions[i + 1]) * 0.5f),
                RoadScenery::kClearance - 1.1f);
    for (const Vec3& b : buildings) EXPECT_GE(Distance2D(it.position, b), RoadScenery::kBuildingClear);
  }
  const auto again = RoadScenery::Place(road, buildings);
  ASSERT_EQ(again.size(), items.size());
  // Compared exactly, without a tolerance: the same road and buildings must give the same places
  // in the same order.
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(again[i].position, items[i].position);
  // A mesh without vertices must give an empty list.
  EXPECT_TRUE(RoadScenery::Place(RoadMesh{}, {}).empty());
}

}  // namespace
}  // namespace hc::test
