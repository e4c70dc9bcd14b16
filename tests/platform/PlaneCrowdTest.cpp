// The group plane's crowd: who counts as a neighbour, how a pile spreads, walking to a target or at
// a velocity, and slots that are reused and grow without losing anyone's motion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/nav/Crowd.h"
#include "platform/nav/PlaneCrowd.h"

namespace hc::nav {
namespace {

// Simulated time is counted in frames of this length, so the loops below of 60, 300 and 600
// updates stand for 1, 5 and 10 seconds.
constexpr float kDt = 1.f / 60.f;
// Two agents just touch when their centres are 0.8 m apart; the overlap limits in these tests are
// fractions of that distance.
constexpr float kRadius = 0.4f;

// Zeroing the struct first leaves every field not set here at 0, including the avoidance profile
// index and the update flags. An agent therefore steers round others only when avoid is true.
dtCrowdAgentParams Params(float range, bool avoid = false) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = kRadius;
  p.height = 1.8f;
  p.maxAcceleration = 8.f;
  p.maxSpeed = 3.5f;
  p.collisionQueryRange = range;
  if (avoid) p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE;
  return p;
}

dtObstacleAvoidanceParams Avoidance() { return AvoidanceParams(5, 2, 2); }

float Dist2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

float Speed(const PlaneCrowd& crowd, int slot) { return std::hypot(crowd.velocity(slot)[0], crowd.velocity(slot)[2]); }

// A brute-force search over all pairs gives the reference result. With 300 agents on 30 by 30 m, a
// range of 3.2 m covers about 11 agents and so hits the cap of six, while a range of 0.5 m often
// finds none.
TEST(PlaneCrowd, NeighboursAreTheSixNearestWithinEachAgentsRange) {
  PlaneCrowd crowd(250.f, 8);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-15.f, 15.f);
  std::uniform_real_distribution<float> range(0.5f, 3.2f);
  constexpr int kAgents = 300;
  std::vector<float> ranges;
  for (int i = 0; i < kAgents; ++i) {
    const float p[3] = {at(rng), 0.f, at(rng)};
    ranges.push_back(range(rng));
    // The slot must equal i, because ranges and before are indexed by slot further down.
    ASSERT_EQ(crowd.Add(p, Params(ranges.back())), i);
  }
  // Update moves the agents, but the neighbours it records are expected to match the positions
  // from before the step, so those are copied first.
  std::vector<std::pair<float, float>> before;
  for (int i = 0; i < kAgents; ++i) before.emplace_back(crowd.position(i)[0], crowd.position(i)[2]);
  crowd.Update(kDt);

  for (int i = 0; i < kAgents; ++i) {
    std::vector<std::pair<float, int>> expected;
    const float r = ranges[static_cast<size_t>(i)];
    for (int j = 0; j < kAgents; ++j) {
      if (j == i) continue;
      const float dx = before[i].first - before[j].first;
      const float dz = before[i].second - before[j].second;
      const float d2 = dx * dx + dz * dz;
      // Only agent i's own range counts, and its edge is included. The relation can be one-sided:
      // i may list j while j, with a shorter range, does not list i.
      if (d2 <= r * r) expected.emplace_back(d2, j);
    }
    std::sort(expected.begin(), expected.end());
    expected.resize(std::min<size_t>(expected.size(), DT_CROWDAGENT_MAX_NEIGHBOURS));
    ASSERT_EQ(crowd.neighbourCount(i), static_cast<int>(expected.size())) << "agent " << i;
    for (int n = 0; n < crowd.neighbourCount(i); ++n) {
      EXPECT_EQ(crowd.neighbour(i, n), expected[static_cast<size_t>(n)].second) << "agent " << i << " neighbour " << n;
      // The crowd reports squared distances, so they are compared with d2 and no root is taken.
      EXPECT_FLOAT_EQ(crowd.neighbourDist(i, n), expected[static_cast<size_t>(n)].first);
    }
  }
}

TEST(PlaneCrowd, APileOnOneSpotSpreadsIntoTouchingAgents) {
  PlaneCrowd crowd(250.f, 8);
  constexpr int kAgents = 200;
  for (int i = 0; i < kAgents; ++i) {
    // A few millimetres apart, as agents placed on one spot are.
    const float angle = static_cast<float>(i) * 2.39996323f;
    // Stepping by the golden angle puts the agents at different points of a 2 mm circle, so no two
    // start on exactly the same spot.
    const float p[3] = {5.f + 0.002f * std::cos(angle), 0.f, 0.002f * std::sin(angle)};
    crowd.Add(p, Params(2.f * kRadius + 0.05f));
  }
  for (int f = 0; f < 600; ++f) crowd.Update(kDt);

  float closest = 1e9f;
  float farthest = 0.f;
  for (int i = 0; i < kAgents; ++i) {
    const float* p = crowd.position(i);
    EXPECT_EQ(p[1], 0.f);
    farthest = std::max(farthest, std::hypot(p[0] - 5.f, p[2]));
    for (int j = i + 1; j < kAgents; ++j) closest = std::min(closest, Dist2D(p, crowd.position(j)));
  }
  // The limit is 0.56 m between centres, which tolerates some overlap in the packed middle against
  // the 0.8 m of a clean touch.
  EXPECT_GT(closest, 0.7f * 2.f * kRadius) << "agents still overlap after 10 s";
  // Packed, not scattered: 200 discs of 0.8 m fill a disc of about 6 m radius.
  EXPECT_LT(farthest, 12.f);
}

TEST(PlaneCrowd, WalksToItsTargetAndBrakesThere) {
  PlaneCrowd crowd(250.f, 8);
  const float start[3] = {0.f, 0.f, 0.f};
  const int slot = crowd.Add(start, Params(0.85f));
  const float target[3] = {10.f, 0.f, -4.f};
  crowd.RequestTarget(slot, 1, target);
  float fastest = 0.f;
  // The way is about 10.8 m: roughly 3.1 s at 3.5 m/s plus 0.44 s for speeding up and braking, so
  // 5 s leave time to come to rest.
  for (int f = 0; f < 300; ++f) {
    crowd.Update(kDt);
    fastest = std::max(fastest, Speed(crowd, slot));
  }
  EXPECT_LT(Dist2D(crowd.position(slot), target), 0.05f);
  EXPECT_LT(Speed(crowd, slot), 0.1f);
  EXPECT_LE(fastest, 3.5f + 1e-3f);
  // Together with the upper bound, this shows that the agent really reaches its top speed and
  // doesn't merely stay below it.
  EXPECT_GT(fastest, 3.4f);
  EXPECT_EQ(crowd.targetState(slot), DT_CROWDAGENT_TARGET_VALID);
}

TEST(PlaneCrowd, VelocityRequestsAndResetsAreFollowedWithinTheAcceleration) {
  PlaneCrowd crowd(250.f, 8);
  const float start[3] = {0.f, 0.f, 0.f};
  const int slot = crowd.Add(start, Params(0.85f));
  const float vel[3] = {0.f, 0.f, 2.f};
  crowd.RequestVelocity(slot, vel);
  crowd.Update(kDt);
  // 8 m/s² for one frame.
  EXPECT_NEAR(crowd.velocity(slot)[2], 8.f * kDt, 1e-4f);
  for (int f = 0; f < 60; ++f) crowd.Update(kDt);
  EXPECT_NEAR(crowd.velocity(slot)[2], 2.f, 1e-4f);
  const float z = crowd.position(slot)[2];
  // Reaching 2 m/s takes 0.25 s and 0.25 m; the rest of the second at full speed brings the total
  // to nearly 1.8 m.
  EXPECT_GT(z, 1.5f);

  crowd.ResetTarget(slot);
  for (int f = 0; f < 60; ++f) crowd.Update(kDt);
  EXPECT_EQ(Speed(crowd, slot), 0.f);
  // Braking from 2 m/s at 8 m/s² takes a quarter metre.
  EXPECT_NEAR(crowd.position(slot)[2] - z, 0.25f, 0.05f);
}

TEST(PlaneCrowd, WalkersAvoidAnAgentStandingInTheirWay) {
  PlaneCrowd crowd(250.f, 8);
  // Profile 0 is the one the walker uses, since Params leaves its index at zero.
  crowd.SetAvoidanceParams(0, Avoidance());
  const float blocker[3] = {5.f, 0.f, 0.f};
  // The blocker gets no target and stands exactly on the straight line from start to target, so
  // the walker has to leave that line to pass.
  const int still = crowd.Add(blocker, Params(0.85f));
  const float start[3] = {0.f, 0.f, 0.f};
  const int walker = crowd.Add(start, Params(3.2f, true));
  const float target[3] = {10.f, 0.f, 0.f};
  crowd.RequestTarget(walker, 1, target);
  float closest = 1e9f;
  for (int f = 0; f < 360; ++f) {
    crowd.Update(kDt);
    closest = std::min(closest, Dist2D(crowd.position(walker), crowd.position(still)));
  }
  EXPECT_LT(Dist2D(crowd.position(walker), target), 0.1f);
  EXPECT_GT(closest, 1.8f * kRadius) << "the walker went through the standing agent";
}

TEST(PlaneCrowd, SlotsAreReusedLowestFirstAndGrowingKeepsEveryonesMotion) {
  PlaneCrowd crowd(250.f, 8);
  for (int i = 0; i < 8; ++i) {
    // Spacing of 3 m is well beyond the 0.85 m range, so the agents don't disturb each other at
    // the start.
    const float p[3] = {static_cast<float>(i) * 3.f, 0.f, 0.f};
    ASSERT_EQ(crowd.Add(p, Params(0.85f)), i);
  }
  crowd.Remove(5);
  crowd.Remove(2);
  const float p[3] = {0.f, 0.f, 20.f};
  EXPECT_EQ(crowd.Add(p, Params(0.85f)), 2);
  EXPECT_EQ(crowd.Add(p, Params(0.85f)), 5);

  const float vel[3] = {1.f, 0.f, 0.f};
  crowd.RequestVelocity(3, vel);
  const float target[3] = {9.f, 0.f, 30.f};
  crowd.RequestTarget(7, 1, target);
  // Half a second is enough for slot 3 to reach its 1 m/s and leaves slot 7 in mid-walk, so
  // growing has live motion to preserve.
  for (int f = 0; f < 30; ++f) crowd.Update(kDt);
  const float vel3 = crowd.velocity(3)[0];
  const float x7 = crowd.position(7)[0];

  EXPECT_EQ(crowd.Add(p, Params(0.85f)), 8);  // the ninth agent doubles the records
  EXPECT_EQ(crowd.capacity(), 16);
  // No update runs between the reading and this check, so the values must match exactly, not just
  // closely.
  EXPECT_EQ(crowd.velocity(3)[0], vel3);
  EXPECT_EQ(crowd.targetState(3), DT_CROWDAGENT_TARGET_VELOCITY);
  EXPECT_EQ(crowd.position(7)[0], x7);
  // Room made ahead doubles the same way (the capacity adding would reach), never shrinks and keeps
  // everyone's motion.
  crowd.Reserve(40);
  // Doubling from 16 gives 32, still short of 40, then 64.
  EXPECT_EQ(crowd.capacity(), 64);
  crowd.Reserve(20);
  EXPECT_EQ(crowd.capacity(), 64);
  EXPECT_EQ(crowd.velocity(3)[0], vel3);
  EXPECT_EQ(crowd.position(7)[0], x7);
  EXPECT_EQ(crowd.Add(p, Params(0.85f)), 9);
  // Slot 7 has about 32 m to go in all, close to 9.7 s of walking, so its request must have
  // survived both growths for it to arrive.
  for (int f = 0; f < 600; ++f) crowd.Update(kDt);
  EXPECT_LT(Dist2D(crowd.position(7), target), 0.1f);
}

TEST(PlaneCrowd, AgentsAndTargetsStayOnThePlane) {
  PlaneCrowd crowd(20.f, 8);
  // The plane reaches 20 m each way from the origin: x is pulled in from 35 to 20 and the height
  // of 4 is dropped to 0.
  const float outside[3] = {35.f, 4.f, -3.f};
  const int slot = crowd.Add(outside, Params(0.85f));
  EXPECT_EQ(crowd.position(slot)[0], 20.f);
  EXPECT_EQ(crowd.position(slot)[1], 0.f);
  const float far[3] = {-100.f, 0.f, 0.f};
  crowd.RequestTarget(slot, 1, far);
  // Crossing from 20 to -20 takes about 12 s, well within these 20 s; the agent must then stop at
  // the edge, not press on towards -100.
  for (int f = 0; f < 1200; ++f) crowd.Update(kDt);
  EXPECT_NEAR(crowd.position(slot)[0], -20.f, 0.02f);
  const float past[3] = {0.f, 0.f, 400.f};
  // No update follows, so Slide itself has to hold the agent to the edge.
  crowd.Slide(slot, past);
  EXPECT_EQ(crowd.position(slot)[2], 20.f);
}

}  // namespace
}  // namespace hc::nav
