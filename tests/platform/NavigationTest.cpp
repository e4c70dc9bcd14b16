#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshAgentGroup.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"

namespace hc {
namespace {

constexpr float kDt = 1.f / 60.f;

// An engine with a log catcher and helpers to lay ground and place agents.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { Log::SetObserver(nullptr); }

  NavigationWorld& nav() { return engine.navigation(); }

  // A slab of ground, its top face at y = 0.
  NavMeshSurface* AddGround(const Vec3& min, const Vec3& max, const std::string& name = "ground") {
    GameObject* go = engine.scene().CreateObject(name);
    auto* s = go->AddComponent<NavMeshSurface>();
    const Vec3 size(max.x - min.x, 0.5f, max.z - min.z);
    s->AddBox(Vec3((min.x + max.x) * 0.5f, -0.25f, (min.z + max.z) * 0.5f), size);
    nav().AddNavMesh(s);
    return s;
  }
  // Straight road: 10 m wide, along +Z from z = 0 to z = length.
  void BakeStraightRoad(float length = 100.f) {
    AddGround(Vec3(-5, 0, 0), Vec3(5, 0, length), "road");
    ASSERT_TRUE(nav().BakeAllNavMeshes());
  }
  // L-shaped road: up +Z to z = 50, then right along +X to x = 45 (the inner corner at (5, 40)).
  void BakeLRoad() {
    AddGround(Vec3(-5, 0, 0), Vec3(5, 0, 50), "road.a");
    AddGround(Vec3(5, 0, 40), Vec3(45, 0, 50), "road.b");
    ASSERT_TRUE(nav().BakeAllNavMeshes());
  }

  NavMeshAgent* AddAgent(const std::string& name, const Vec3& position, float radius = 0.4f,
                         Transform* parent = nullptr) {
    GameObject* go = engine.scene().CreateObject(name, parent);
    if (parent)
      go->transform().SetLocalPosition(position);
    else
      go->transform().SetPosition(position);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetRadius(radius);
    return a;
  }

  static float MinPairDistance(const std::vector<NavMeshAgent*>& agents) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j) {
        Vec3 d = agents[i]->transform().position() - agents[j]->transform().position();
        d.y = 0;
        best = std::min(best, glm::length(d));
      }
    return best;
  }

  size_t LinesContaining(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

  Engine engine;
  std::vector<std::string> lines;
};

// --- Baking and queries --------------------------------------------------------------------

TEST_F(NavigationTest, BakesAFlatRoadIntoTiles) {
  BakeStraightRoad(100.f);
  EXPECT_TRUE(nav().hasNavMesh());
  EXPECT_EQ(nav().bakeStats().surfaces, 1);
  EXPECT_GE(nav().bakeStats().tiles, 8) << "100 m of road spans several 12.8 m tiles";
  EXPECT_GT(nav().bakeStats().polygons, 0);

  // The mesh follows the top face, within one cell height, and stops short of the edges by the
  // bake's agent radius.
  NavMeshHit hit;
  ASSERT_TRUE(nav().SamplePosition(Vec3(0, 0, 50), 0.5f, hit));
  EXPECT_NEAR(hit.position.y, 0.f, 0.1f);
  ASSERT_TRUE(nav().SamplePosition(Vec3(20, 0, 50), 30.f, hit));
  EXPECT_NEAR(hit.position.x, 5.f - nav().buildSettings().agentRadius, nav().buildSettings().cellSize);
  EXPECT_NEAR(hit.position.z, 50.f, 0.05f);
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestPointWithinTheDistanceOnly) {
  BakeStraightRoad(60.f);
  struct Case {
    const char* what;
    Vec3 point;
    float maxDistance;
    bool found;
    float distance;  // expected when found, within `tolerance`
    float tolerance;
  };
  // The walkable edge lies the bake's agent radius inside the road's edge, give or take a cell.
  const float edge = 5.f - nav().buildSettings().agentRadius;
  const float cell = nav().buildSettings().cellSize;
  const Case cases[] = {
      {"on the road", Vec3(1, 0, 30), 0.5f, true, 0.f, 0.06f},
      {"above the road, in reach", Vec3(1, 3, 30), 3.5f, true, 3.f, 0.06f},
      {"above the road, out of reach", Vec3(1, 3, 30), 2.5f, false, 0.f, 0.f},
      {"beside the road, in reach", Vec3(8, 0, 30), 3.5f, true, 8.f - edge, cell},
      {"beside the road, out of reach", Vec3(8, 0, 30), 2.5f, false, 0.f, 0.f},
      {"beyond the end, far reach", Vec3(0, 0, 90), 500.f, true, 90.f - (60.f - (5.f - edge)), 1.5f * cell},
      // A wide reach is searched in growing boxes: near, farther and farthest answers alike.
      {"above the road, far reach", Vec3(1, 3, 30), 500.f, true, 3.f, 0.06f},
      {"beside the road, far reach", Vec3(8, 0, 30), 500.f, true, 8.f - edge, cell},
      {"twenty beside, far reach", Vec3(25, 0, 30), 500.f, true, 25.f - edge, cell},
      {"thirty-five beside, far reach", Vec3(40, 0, 30), 500.f, true, 40.f - edge, cell},
      {"sixty beyond the end, far reach", Vec3(0, 0, 120), 500.f, true, 120.f - (60.f - (5.f - edge)), 1.5f * cell},
      {"far beyond the end, far reach", Vec3(0, 0, 200), 500.f, true, 200.f - (60.f - (5.f - edge)), 1.5f * cell},
      {"far beyond the end, short of it", Vec3(0, 0, 200), 100.f, false, 0.f, 0.f},
      {"zero distance off the road", Vec3(0, 1, 30), 0.f, false, 0.f, 0.f},
      {"negative distance", Vec3(0, 0, 30), -1.f, false, 0.f, 0.f},
      {"not a number", Vec3(std::nanf(""), 0, 30), 10.f, false, 0.f, 0.f},
      {"infinite distance", Vec3(0, 0, 30), std::numeric_limits<float>::infinity(), false, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(nav().SamplePosition(c.point, c.maxDistance, hit), c.found) << c.what;
    EXPECT_EQ(hit.hit, c.found) << c.what;
    if (c.found) {
      EXPECT_NEAR(hit.distance, c.distance, c.tolerance) << c.what;
      EXPECT_LE(hit.distance, c.maxDistance) << c.what;
      EXPECT_NEAR(glm::length(hit.position - c.point), hit.distance, 1e-3f) << c.what;
    }
  }
}

TEST_F(NavigationTest, PathOnTheLRoadTurnsOnceNearTheInnerCorner) {
  BakeLRoad();
  NavMeshPath path;
  ASSERT_TRUE(nav().CalculatePath(Vec3(0, 0, 5), Vec3(40, 0, 45), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u) << "start, the bend, end";
  EXPECT_LE(path.corners.size(), 4u);
  EXPECT_NEAR(path.corners.front().x, 0.f, 0.05f);
  EXPECT_NEAR(path.corners.front().z, 5.f, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 40.f, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 45.f, 0.05f);
  // Every turn lies at the inner corner of the bend (the walkable edge rounds it off a little).
  for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
    const Vec3 bend = path.corners[i];
    EXPECT_LT(glm::length(Vec3(bend.x - 5.f, 0, bend.z - 40.f)), 0.6f) << "corner " << i;
  }

  // A straight stretch has no corner between its ends; the vector form gives the same corners.
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav().CalculatePath(Vec3(0, 0, 5), Vec3(0, 0, 35), corners));
  EXPECT_EQ(corners.size(), 2u);
}

TEST_F(NavigationTest, PathsFailOffTheMeshAndStopShortOfAnIsland) {
  BakeStraightRoad(50.f);
  AddGround(Vec3(-5, 0, 80), Vec3(5, 0, 90), "island");
  ASSERT_TRUE(nav().BakeAllNavMeshes());
  NavMeshPath path;
  EXPECT_FALSE(nav().CalculatePath(Vec3(0, 0, 5), Vec3(30, 0, 30), path)) << "the end is 25 m off the road";
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(nav().CalculatePath(Vec3(0, 0, std::nanf("")), Vec3(0, 0, 30), path));

  ASSERT_TRUE(nav().CalculatePath(Vec3(0, 0, 5), Vec3(0, 0, 85), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().z, 50.f) << "the path ends on the road, nearest to the island";
}

TEST_F(NavigationTest, GroundRoundAHoleBakesRoundItAndPathsGoRound) {
  // A square ring 30 m across round a 10 m hole: the tiles over its middle hold ground on every
  // side of the hole, which a row-by-row partition has to split without covering it.
  AddGround(Vec3(-15, 0, -15), Vec3(15, 0, -5), "south");
  AddGround(Vec3(-15, 0, 5), Vec3(15, 0, 15), "north");
  AddGround(Vec3(-15, 0, -5), Vec3(-5, 0, 5), "west");
  AddGround(Vec3(5, 0, -5), Vec3(15, 0, 5), "east");
  ASSERT_TRUE(nav().BakeAllNavMeshes());
  NavMeshHit hit;
  EXPECT_FALSE(nav().SamplePosition(Vec3(0, 0, 0), 4.f, hit)) << "nothing over the hole";
  for (const Vec3& p : {Vec3(-10, 0, 0), Vec3(10, 0, 0), Vec3(0, 0, -10), Vec3(0, 0, 10), Vec3(-5.5f, 0, 0)})
    EXPECT_TRUE(nav().SamplePosition(p, 0.5f, hit)) << p.x << ", " << p.z;

  NavMeshPath path;
  ASSERT_TRUE(nav().CalculatePath(Vec3(0, 0, -10), Vec3(0, 0, 10), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 4u) << "round two corners of the hole";
  float length = 0.f;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    length += glm::length(path.corners[i] - path.corners[i - 1]);
    const Vec3 mid = (path.corners[i] + path.corners[i - 1]) * 0.5f;
    EXPECT_FALSE(std::fabs(mid.x) < 4.5f && std::fabs(mid.z) < 4.5f) << "leg " << i << " crosses the hole";
  }
  // Hugging the hole: to a corner (7.1), along a side (10), on to the end (7.1), a little more round
  // the corners the bake's agent radius rounds off.
  EXPECT_GT(length, 2.f * std::sqrt(25.f + 25.f) + 10.f - 0.5f);
  EXPECT_LT(length, 25.f);
}

TEST_F(NavigationTest, BakeReportsMissingOrUnwalkableGroundAndSkipsBadTriangles) {
  EXPECT_FALSE(nav().BakeAllNavMeshes());
  EXPECT_EQ(LinesContaining("no surface registered"), 1u);

  // A wall alone is no ground.
  GameObject* wall = engine.scene().CreateObject("wall");
  auto* ws = wall->AddComponent<NavMeshSurface>();
  ws->AddMesh(std::vector<Vec3>{{0, 0, 0}, {0, 3, 0}, {0, 3, 5}, {0, 0, 5}}, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
  nav().AddNavMesh(ws);
  nav().AddNavMesh(ws);  // twice counts once
  EXPECT_EQ(nav().surfaceCount(), 1u);
  EXPECT_FALSE(nav().BakeAllNavMeshes());
  EXPECT_FALSE(nav().hasNavMesh());
  EXPECT_EQ(LinesContaining("no walkable ground"), 1u);

  // A ground mesh with a broken triangle (index out of range) and one with a NaN corner: both
  // are left out with one line naming the surface, the rest bakes.
  GameObject* floor = engine.scene().CreateObject("broken floor");
  auto* fs = floor->AddComponent<NavMeshSurface>();
  const float nan = std::nanf("");
  fs->AddMesh(std::vector<Vec3>{{-5, 0, 0}, {5, 0, 0}, {5, 0, 20}, {-5, 0, 20}, {nan, 0, 0}},
              std::vector<uint32_t>{0, 2, 1, 0, 3, 2, 0, 1, 9, 0, 1, 4, 7});
  EXPECT_EQ(fs->triangleCount(), 4u) << "the trailing partial triangle is ignored";
  nav().AddNavMesh(fs);
  EXPECT_TRUE(nav().BakeAllNavMeshes());
  EXPECT_EQ(LinesContaining("\"broken floor\": 2 triangle(s)"), 1u);
  NavMeshHit hit;
  EXPECT_TRUE(nav().SamplePosition(Vec3(0, 0, 10), 0.5f, hit));

  // A destroyed surface leaves the bake list.
  engine.scene().DestroyImmediate(floor);
  EXPECT_EQ(nav().surfaceCount(), 1u);
}

TEST_F(NavigationTest, ASurfaceBakesWhereItsObjectIsPlaced) {
  GameObject* go = engine.scene().CreateObject("moved road");
  go->transform().SetPosition(Vec3(100, 2, 0));
  go->transform().SetEulerAngles(Vec3(0, 90, 0));  // the road now runs along +X
  auto* s = go->AddComponent<NavMeshSurface>();
  s->AddBox(Vec3(0, -0.25f, 20), Vec3(10, 0.5f, 40));
  nav().AddNavMesh(s);
  ASSERT_TRUE(nav().BakeAllNavMeshes());
  NavMeshHit hit;
  EXPECT_TRUE(nav().SamplePosition(Vec3(130, 2, 0), 0.3f, hit));
  EXPECT_FALSE(nav().SamplePosition(Vec3(100, 2, 30), 2.f, hit));
}

// --- Agents ---------------------------------------------------------------------------------

TEST_F(NavigationTest, AgentsSpreadApartFromOneSpot) {
  BakeStraightRoad();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 12; ++i) agents.push_back(AddAgent("soldier " + std::to_string(i), Vec3(0, 0, 50)));
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_LT(MinPairDistance(agents), 0.01f);

  engine.Run(180);
  const float r = 0.4f;
  EXPECT_GT(MinPairDistance(agents), 2 * r * 0.9f) << "neighbours end about two radii apart";
  for (NavMeshAgent* a : agents) {
    const Vec3 p = a->transform().position();
    EXPECT_LT(glm::length(Vec3(p.x, 0, p.z - 50)), 3.f) << "a round cluster around the spot";
    EXPECT_NEAR(p.y, 0.f, 0.1f);
  }
}

TEST_F(NavigationTest, AgentsReachTheirDestinationsRoundTheBend) {
  BakeLRoad();
  struct Walk {
    Vec3 from;
    Vec3 to;
  };
  const Walk walks[] = {{Vec3(-2, 0, 5), Vec3(40, 0, 42)},
                        {Vec3(2, 0, 5), Vec3(40, 0, 48)},
                        {Vec3(0, 0, 10), Vec3(30, 0, 45)},
                        {Vec3(35, 0, 45), Vec3(0, 0, 8)}};  // one walks the other way
  std::vector<NavMeshAgent*> agents;
  for (const Walk& w : walks) {
    NavMeshAgent* a = AddAgent("walker", w.from, 0.3f);
    a->SetSpeed(6.f);
    ASSERT_TRUE(a->SetDestination(w.to));
    EXPECT_TRUE(a->hasPath());
    agents.push_back(a);
  }
  engine.Run(2);
  const float startLeft = agents[0]->remainingDistance();
  EXPECT_GT(startLeft, 70.f) << "along the road, not through the corner";
  engine.Run(30);
  EXPECT_LT(agents[0]->remainingDistance(), startLeft);
  EXPECT_GT(glm::length(agents[0]->velocity()), 1.f);

  engine.RunSeconds(25.0);
  for (size_t i = 0; i < agents.size(); ++i) {
    const Vec3 p = agents[i]->transform().position();
    EXPECT_LT(glm::length(Vec3(p.x - walks[i].to.x, 0, p.z - walks[i].to.z)), 0.5f) << "walker " << i;
    EXPECT_LT(agents[i]->remainingDistance(), 0.5f);
    EXPECT_EQ(agents[i]->pathStatus(), NavMeshPathStatus::PathComplete);
  }
}

TEST_F(NavigationTest, StoppingDistanceStopsShortAndStoppedAgentsStay) {
  BakeStraightRoad();
  NavMeshAgent* a = AddAgent("stopper", Vec3(0, 0, 10));
  a->SetStoppingDistance(3.f);
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 30)));
  engine.RunSeconds(10.0);
  const float z = a->transform().position().z;
  EXPECT_GT(z, 26.5f);
  EXPECT_LT(z, 27.5f) << "stops about 3 m short";
  EXPECT_TRUE(a->hasPath()) << "it keeps its path";

  NavMeshAgent* b = AddAgent("stopped", Vec3(2, 0, 10));
  ASSERT_TRUE(b->SetDestination(Vec3(2, 0, 30)));
  b->SetStopped(true);
  engine.Run(60);
  EXPECT_NEAR(b->transform().position().z, 10.f, 0.1f);
  b->SetStopped(false);
  engine.Run(60);
  EXPECT_GT(b->transform().position().z, 11.f);
  b->ResetPath();
  EXPECT_FALSE(b->hasPath());
  EXPECT_EQ(b->remainingDistance(), 0.f);
}

TEST_F(NavigationTest, AgentsFollowTheirTransformWhenMovedFromOutsideAndStayOnTheMesh) {
  BakeStraightRoad();
  // Like an enemy driven by its body: the game moves the transform, the agent holds it on the
  // mesh (the road ends at x = 5) and apart from another agent standing in the way.
  NavMeshAgent* runner = AddAgent("runner", Vec3(0, 0, 20), 0.25f);
  NavMeshAgent* blocker = AddAgent("blocker", Vec3(3, 0, 20), 0.25f);
  for (int i = 0; i < 120; ++i) {
    Transform& t = runner->transform();
    t.SetPosition(t.position() + Vec3(6.f * kDt, 0, 0));  // 6 m/s towards +X, off the road's edge
    engine.Step(kDt);
  }
  const Vec3 p = runner->transform().position();
  EXPECT_TRUE(runner->isOnNavMesh());
  EXPECT_LE(p.x, 5.f) << "held on the road";
  EXPECT_GT(p.x, 4.f);
  EXPECT_GT(glm::length(p - blocker->transform().position()), 0.45f) << "kept apart from the blocker";

  // A jump of more than 5 m re-places the agent where it lands.
  runner->transform().SetPosition(Vec3(0, 0, 60));
  engine.Step(kDt);
  EXPECT_NEAR(runner->transform().position().z, 60.f, 0.05f);
  EXPECT_TRUE(runner->isOnNavMesh());
}

TEST_F(NavigationTest, WithoutAvoidanceAnAgentIsNotPushed) {
  BakeStraightRoad();
  NavMeshAgent* ghost = AddAgent("ghost", Vec3(0, 0, 30));
  ghost->SetObstacleAvoidanceType(ObstacleAvoidanceType::None);
  EXPECT_FALSE(ghost->avoidanceEnabled());
  NavMeshAgent* other = AddAgent("other", Vec3(0.1f, 0, 30));
  engine.Run(60);
  EXPECT_NEAR(ghost->transform().position().x, 0.f, 0.01f);
  EXPECT_NEAR(ghost->transform().position().z, 30.f, 0.01f);
  EXPECT_GT(other->transform().position().x, 0.6f) << "the other agent still steps away";
}

TEST_F(NavigationTest, DisablingAnAgentTakesItOffTheMeshAndEnablingPutsItBack) {
  BakeStraightRoad();
  NavMeshAgent* a = AddAgent("a", Vec3(0, 0, 30));
  NavMeshAgent* b = AddAgent("b", Vec3(3, 0, 30));
  EXPECT_EQ(nav().agentCount(), 2u);
  b->SetEnabled(false);
  EXPECT_FALSE(b->isOnNavMesh());
  EXPECT_EQ(nav().agentCount(), 1u);
  b->transform().SetPosition(Vec3(0.05f, 0, 30));  // inside a: no longer avoided
  engine.Run(30);
  EXPECT_NEAR(b->transform().position().x, 0.05f, 1e-4f);
  EXPECT_FALSE(b->SetDestination(Vec3(0, 0, 40)));
  b->SetEnabled(true);
  EXPECT_TRUE(b->isOnNavMesh());
  engine.Run(60);
  EXPECT_GT(glm::length(a->transform().position() - b->transform().position()), 0.7f);

  // Deactivating the object does the same; destroying it is safe while others walk.
  b->gameObject().SetActive(false);
  EXPECT_EQ(nav().agentCount(), 1u);
  engine.scene().Destroy(&b->gameObject());
  engine.Run(5);
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavigationTest, OffMeshAgentStaysInPlaceWithOneLogLine) {
  BakeStraightRoad();
  NavMeshAgent* lost = AddAgent("Lost Enemy", Vec3(50, 0, 50));
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination(Vec3(0, 0, 10)));
  EXPECT_FALSE(lost->hasPath());
  engine.Run(120);
  EXPECT_EQ(lost->transform().position(), Vec3(50, 0, 50));
  EXPECT_EQ(LinesContaining("\"Lost Enemy\""), 1u) << "one line, not one per frame";
  EXPECT_EQ(nav().agentsOnMeshCount(), 0u);

  // Warped onto the road it walks again.
  EXPECT_TRUE(lost->Warp(Vec3(1, 0.3f, 40)));
  EXPECT_TRUE(lost->isOnNavMesh());
  EXPECT_NEAR(lost->transform().position().y, 0.f, 0.1f) << "snapped onto the mesh";
  EXPECT_TRUE(lost->SetDestination(Vec3(1, 0, 45)));
  engine.RunSeconds(3.0);
  EXPECT_NEAR(lost->transform().position().z, 45.f, 0.3f);
}

// The agents' lines word for word (the game's own texts), also for a name longer than the line
// buffer they are formatted in.
TEST_F(NavigationTest, OffMeshAndWarpLinesAreWrittenInFull) {
  BakeStraightRoad();
  const std::string longName(300, 'x');
  struct Case {
    std::string name;
    Vec3 at;
  };
  const Case cases[] = {{"Lost Enemy", Vec3(50, 0, -7.125f)}, {longName, Vec3(-60.5f, 1, 3)}};
  for (const Case& c : cases) {
    lines.clear();
    NavMeshAgent* a = AddAgent(c.name, c.at);
    ASSERT_FALSE(a->isOnNavMesh());
    char point[64];
    std::snprintf(point, sizeof(point), "(%.2f, %.2f, %.2f)", static_cast<double>(c.at.x), static_cast<double>(c.at.y),
                  static_cast<double>(c.at.z));
    ASSERT_EQ(lines.size(), 1u) << c.name.size();
    EXPECT_EQ(lines[0], "NavMeshAgent \"" + c.name + "\": no navigation mesh within 1 m at " + point +
                            "; the agent stays where it is, off the navigation mesh");
    EXPECT_FALSE(a->Warp(Vec3(0, std::numeric_limits<float>::infinity(), 1)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "NavMeshAgent \"" + c.name + "\": Warp to (0.00, inf, 1.00) ignored, it is not a valid point");
  }
}

TEST_F(NavigationTest, NotANumberPositionsAreRefusedSafely) {
  BakeStraightRoad();
  const float nan = std::nanf("");
  NavMeshAgent* broken = AddAgent("Broken Soldier", Vec3(nan, 0, 10));
  EXPECT_FALSE(broken->isOnNavMesh());
  engine.Run(30);
  EXPECT_EQ(LinesContaining("\"Broken Soldier\""), 1u);

  NavMeshAgent* fine = AddAgent("fine", Vec3(0, 0, 10));
  EXPECT_FALSE(fine->SetDestination(Vec3(nan, 0, 0)));
  EXPECT_FALSE(fine->Warp(Vec3(0, nan, 0)));
  EXPECT_TRUE(fine->isOnNavMesh());
  // The game writes a NaN into a walking agent's transform: it leaves the mesh, logged once.
  fine->transform().SetPosition(Vec3(nan, 0, 10));
  engine.Run(10);
  EXPECT_FALSE(fine->isOnNavMesh());
  EXPECT_EQ(LinesContaining("\"fine\": its position is not a valid point"), 1u);
  // Put back on the road, it returns to the mesh by itself.
  fine->transform().SetPosition(Vec3(0, 0, 12));
  engine.Run(2);
  EXPECT_TRUE(fine->isOnNavMesh());
}

TEST_F(NavigationTest, NoMeshMeansOffMeshAndABakeBringsAgentsOn) {
  NavMeshAgent* early = AddAgent("early", Vec3(0, 0, 20));
  EXPECT_FALSE(early->isOnNavMesh());
  EXPECT_EQ(LinesContaining("no navigation mesh has been baked"), 1u);
  BakeStraightRoad();
  EXPECT_TRUE(early->isOnNavMesh()) << "the bake places waiting agents";
  ASSERT_TRUE(early->SetDestination(Vec3(0, 0, 30)));
  ASSERT_TRUE(nav().BakeAllNavMeshes());  // a second bake keeps the agent and its destination
  EXPECT_TRUE(early->isOnNavMesh());
  EXPECT_TRUE(early->hasPath());
  engine.RunSeconds(5.0);
  EXPECT_NEAR(early->transform().position().z, 30.f, 0.3f);
  nav().ClearNavMesh();
  engine.Step(kDt);
  EXPECT_FALSE(early->isOnNavMesh());
}

TEST_F(NavigationTest, TheCrowdGrowsPastItsFirstCapacity) {
  BakeStraightRoad(200.f);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 150; ++i)
    agents.push_back(AddAgent("a" + std::to_string(i), Vec3((i % 10) - 4.5f, 0, 10.f + (i / 10) * 1.2f), 0.3f));
  NavMeshAgent* front = agents[145];  // front row: nobody in its way
  ASSERT_TRUE(front->SetDestination(Vec3(0, 0, 150)));
  for (int i = 0; i < 100; ++i) AddAgent("late", Vec3(0, 0, 100.f + i), 0.3f);  // the crowd grows
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_EQ(nav().agentsOnMeshCount(), 250u);
  EXPECT_TRUE(front->hasPath()) << "kept through the crowd's growth";
  const float z = front->transform().position().z;
  engine.Run(60);
  EXPECT_GT(front->transform().position().z, z + 2.5f);
}

// --- Agents under a moving parent -------------------------------------------------------------

class MovingGroupTest : public NavigationTest {
 protected:
  void SetUp() override {
    NavigationTest::SetUp();
    BakeStraightRoad(400.f);
    carrier = engine.scene().CreateObject("follower");
    collector = engine.scene().CreateObject("collector", &carrier->transform());
    group = collector->AddComponent<NavMeshAgentGroup>();
  }
  void Spawn(int n) {
    for (int i = 0; i < n; ++i) {
      NavMeshAgent* a = AddAgent("soldier", Vec3(0.f), 0.4f, &collector->transform());
      a->SetUpdateRotation(false);
      soldiers.push_back(a);
    }
  }
  // The follower runs along +Z at 8 m/s; steering sways the collector sideways.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      Transform& t = carrier->transform();
      t.SetPosition(t.position() + Vec3(0, 0, 8.f * kDt));
      ++frame;
      collector->transform().SetLocalPosition(Vec3(2.f * std::sin(frame * 0.05f), 0, 0));
      engine.Step(kDt);
    }
  }
  float MaxLocalDistance() const {
    float m = 0;
    for (NavMeshAgent* a : soldiers) {
      const Vec3 l = a->transform().localPosition();
      m = std::max(m, glm::length(Vec3(l.x, 0, l.z)));
    }
    return m;
  }

  GameObject* carrier = nullptr;
  GameObject* collector = nullptr;
  NavMeshAgentGroup* group = nullptr;
  std::vector<NavMeshAgent*> soldiers;
  int frame = 0;
};

TEST_F(MovingGroupTest, AgentsMoveWithTheParentAndStillSeparate) {
  Spawn(30);
  for (NavMeshAgent* a : soldiers) {
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(a->group(), group);
  }
  EXPECT_EQ(group->agentCount(), 30u);
  RunFrames(240);  // 4 s, 32 m down the road

  EXPECT_GT(MinPairDistance(soldiers), 2 * 0.4f * 0.9f);
  EXPECT_LT(MaxLocalDistance(), 3.5f) << "a round cluster around the collector";
  const Vec3 c = collector->transform().position();
  EXPECT_NEAR(c.z, 32.f, 0.5f);
  for (NavMeshAgent* a : soldiers) {
    const Vec3 p = a->transform().position();
    EXPECT_LT(glm::length(Vec3(p.x - c.x, 0, p.z - c.z)), 3.5f) << "carried along, not left behind";
    EXPECT_NEAR(a->transform().localPosition().y, 0.f, 1e-5f);
  }

  // The parent's motion is not the agents' own: a settled cluster stands still in its frame.
  std::vector<Vec3> before;
  for (NavMeshAgent* a : soldiers) before.push_back(a->transform().localPosition());
  RunFrames(30);
  float drift = 0;
  for (size_t i = 0; i < soldiers.size(); ++i)
    drift = std::max(drift, glm::length(soldiers[i]->transform().localPosition() - before[i]));
  EXPECT_LT(drift, 0.1f);
  EXPECT_LT(glm::length(soldiers[0]->velocity()), 0.2f);
}

TEST_F(MovingGroupTest, TheClusterTurnsWithTheParentAtABend) {
  Spawn(20);
  RunFrames(180);
  std::vector<Vec3> local;
  for (NavMeshAgent* a : soldiers) local.push_back(a->transform().localPosition());
  // A bend: the follower turns by 90 degrees at once.
  carrier->transform().SetEulerAngles(Vec3(0, 90, 0));
  engine.Step(kDt);
  for (size_t i = 0; i < soldiers.size(); ++i)
    EXPECT_LT(glm::length(soldiers[i]->transform().localPosition() - local[i]), 0.05f)
        << "the cluster turns as a whole; nothing is pushed";
  EXPECT_TRUE(soldiers[0]->isOnNavMesh());
}

TEST_F(MovingGroupTest, ReunionPullsSoldiersBackToTheMovingCentre) {
  Spawn(20);
  RunFrames(120);
  // A few soldiers are pushed far out to one side (their neighbours died).
  for (int i = 0; i < 5; ++i) soldiers[static_cast<size_t>(i)]->transform().SetLocalPosition(Vec3(4.f, 0, 1.f * i));
  RunFrames(1);
  auto distance = [&](int i) {
    const Vec3 l = soldiers[static_cast<size_t>(i)]->transform().localPosition();
    return glm::length(Vec3(l.x, 0, l.z));
  };
  std::vector<float> out;
  for (int i = 0; i < 5; ++i) out.push_back(distance(i));
  EXPECT_GT(MaxLocalDistance(), 3.9f);
  // Reunion: every frame, every soldier heads for the collector's world position at speed 4.
  for (int f = 0; f < 90; ++f) {
    for (NavMeshAgent* a : soldiers) {
      a->SetSpeed(4.f);
      ASSERT_TRUE(a->SetDestination(collector->transform().position()));
    }
    RunFrames(1);
  }
  // They walk in against the cluster that is heading for the same spot.
  float gained = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_LT(distance(i), out[static_cast<size_t>(i)] - 0.5f) << "soldier " << i;
    gained += out[static_cast<size_t>(i)] - distance(i);
  }
  EXPECT_GT(gained / 5, 1.f);
  EXPECT_LT(MaxLocalDistance(), 4.f);
  const Vec3 dest = soldiers[0]->destination();
  const Vec3 c = collector->transform().position();
  EXPECT_LT(glm::length(Vec3(dest.x - c.x, 0, dest.z - c.z)), 0.05f) << "the destination travels with the group";
  for (NavMeshAgent* a : soldiers) a->ResetPath();
  RunFrames(120);
  EXPECT_GT(MinPairDistance(soldiers), 2 * 0.4f * 0.85f) << "spread again once the reunion ends";
}

TEST_F(MovingGroupTest, SqueezingTheGroupNarrowsTheClusterInTheWorld) {
  Spawn(40);
  RunFrames(240);
  auto worldWidth = [&] {
    float lo = 1e9f, hi = -1e9f;
    for (NavMeshAgent* a : soldiers) {
      const float x = collector->transform()
                          .InverseTransformDirection(a->transform().position() - collector->transform().position())
                          .x;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    return hi - lo;
  };
  const float wide = worldWidth();
  collector->transform().SetLocalScale(Vec3(0.5f, 1, 1));
  RunFrames(10);
  EXPECT_LT(worldWidth(), wide * 0.6f);
}

TEST_F(MovingGroupTest, AnAgentGoesOntoItsGroupsPlaneWhereItStandsUpToThePlanesEdge) {
  // The plane reaches 250 units from the group's centre; a point beyond it by more than the
  // placement's 1 m search is off the mesh.
  struct Case {
    float x, z;
    bool onMesh;
  };
  const Case cases[] = {{0.f, 0.f, true},     {120.5f, -77.25f, true}, {-245.9f, 245.9f, true}, {249.f, -3.f, true},
                        {-5.f, 249.5f, true}, {-252.f, 0.f, false},    {10.f, 260.f, false}};
  for (const Case& c : cases) {
    lines.clear();
    NavMeshAgent* a = AddAgent("soldier", Vec3(c.x, 0.f, c.z), 0.4f, &collector->transform());
    const std::string at = std::to_string(c.x) + ", " + std::to_string(c.z);
    EXPECT_EQ(a->isOnNavMesh(), c.onMesh) << at;
    const Vec3 l = a->transform().localPosition();
    // Where it stands (agents placed on one spot are spread by 2 mm), or left there off the mesh.
    EXPECT_NEAR(l.x, c.x, 0.003f) << at;
    EXPECT_NEAR(l.z, c.z, 0.003f) << at;
    EXPECT_EQ(LinesContaining("no navigation mesh within 1 m"), c.onMesh ? 0u : 1u) << at;
    a->gameObject().SetActive(false);
  }
}

TEST_F(MovingGroupTest, LeavingTheGroupPutsTheAgentOnTheWorldMesh) {
  Spawn(3);
  RunFrames(60);
  NavMeshAgent* faller = soldiers[0];
  faller->transform().SetParent(nullptr);  // detached: it now walks the road itself
  RunFrames(1);
  EXPECT_EQ(faller->group(), nullptr);
  EXPECT_TRUE(faller->isOnNavMesh());
  EXPECT_EQ(group->agentCount(), 2u);
  const float z = faller->transform().position().z;
  RunFrames(30);
  EXPECT_NEAR(faller->transform().position().z, z, 0.1f) << "no longer carried";

  // Removing the group component sends its agents to the world mesh as well.
  engine.scene().Destroy(group);
  RunFrames(1);  // the component goes at the end of the frame
  EXPECT_EQ(soldiers[1]->group(), nullptr);
  EXPECT_TRUE(soldiers[1]->isOnNavMesh());
}

}  // namespace
}  // namespace hc
