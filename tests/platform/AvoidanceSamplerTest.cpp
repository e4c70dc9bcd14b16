// The plane crowd's velocity planning gives Detour's answers to the last bit: the same planned
// velocity for random agents among random neighbours, under every pattern the crowds use and some
// they do not, including neighbours on top of the agent, standing still, or overlapping it.

#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/nav/AvoidanceSampler.h"
#include "platform/nav/Crowd.h"

namespace hc::nav {
namespace {

struct Query {
  dtObstacleAvoidanceQuery* q = dtAllocObstacleAvoidanceQuery();
  Query() { q->init(AvoidanceSampler::kMaxCircles, 8); }
  ~Query() { dtFreeObstacleAvoidanceQuery(q); }
};

TEST(AvoidanceSampler, PlansWhatDetoursSamplerPlans) {
  // The crowds' four settings, then others: more rings, nearly the largest pattern, one spoke, no
  // rounds at all. (With an even number of spokes Detour fills its last spoke of a ring one place
  // too far and reads a place it never wrote, so there is no answer of its own to compare.)
  const dtObstacleAvoidanceParams patterns[] = {
      AvoidanceParams(5, 2, 1), AvoidanceParams(5, 2, 2),  AvoidanceParams(7, 2, 3), AvoidanceParams(7, 3, 3),
      AvoidanceParams(9, 4, 2), AvoidanceParams(31, 4, 3), AvoidanceParams(1, 1, 1), AvoidanceParams(5, 1, 0)};
  Query detour;
  AvoidanceSampler ours;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> spot(-1.5f, 1.5f);
  std::uniform_real_distribution<float> speed(-3.5f, 3.5f);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  std::uniform_int_distribution<int> neighbours(0, AvoidanceSampler::kMaxCircles + 2);
  int moved = 0;
  for (int round = 0; round < 4000; ++round) {
    const dtObstacleAvoidanceParams& params = patterns[round % std::size(patterns)];
    const float pos[3] = {spot(rng), 0.f, spot(rng)};
    // Some agents stand still or want to, some have no top speed.
    float vel[3] = {speed(rng), 0.f, speed(rng)};
    float dvel[3] = {speed(rng), 0.f, speed(rng)};
    if (unit(rng) < 0.1f) vel[0] = vel[2] = 0.f;
    if (unit(rng) < 0.1f) dvel[0] = dvel[2] = 0.f;
    const float vmax = unit(rng) < 0.05f ? 0.f : 3.5f;
    const float radius = 0.25f + 0.3f * unit(rng);
    detour.q->reset();
    ours.Reset();
    const int n = neighbours(rng);
    for (int j = 0; j < n; ++j) {
      float p[3] = {spot(rng), 0.f, spot(rng)};
      if (unit(rng) < 0.1f) std::memcpy(p, pos, sizeof(p));  // right on top of the agent
      float v[3] = {speed(rng), 0.f, speed(rng)};
      float dv[3] = {speed(rng), 0.f, speed(rng)};
      if (unit(rng) < 0.2f) v[0] = v[2] = dv[0] = dv[2] = 0.f;
      const float r = 0.25f + 0.3f * unit(rng);
      detour.q->addCircle(p, r, v, dv);
      ours.AddCircle(p, r, v, dv);
    }
    float expected[3] = {9.f, 9.f, 9.f};
    float got[3] = {7.f, 7.f, 7.f};
    detour.q->sampleVelocityAdaptive(pos, radius, vmax, vel, dvel, expected, &params);
    ours.SampleAdaptive(pos, radius, vmax, vel, dvel, got, params);
    ASSERT_EQ(std::memcmp(expected, got, sizeof(got)), 0)
        << "round " << round << ": Detour (" << expected[0] << ", " << expected[2] << "), ours (" << got[0] << ", "
        << got[2] << ") with " << n << " neighbours";
    moved += expected[0] != 0.f || expected[2] != 0.f;
  }
  EXPECT_GT(moved, 2000);  // most cases plan a real velocity, not zero
}

}  // namespace
}  // namespace hc::nav
