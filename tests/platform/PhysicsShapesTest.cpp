// The trigger pass's exact overlap tests against a reference that measures the distance between
// the shapes by sampling them finely (in double precision): every clear case (farther than a
// hundredth from touching) must agree. Turned boxes, capsules along every axis, near the origin and
// far down the road. A shape moved to a new place comes out as if made there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Random.h"
#include "platform/physics/Shapes.h"

namespace hc::physics {
namespace {

double PointBoxDistance(const glm::dvec3& p, const WorldShape& box) {
  const glm::dvec3 d = p - glm::dvec3(box.p0);
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const double excess = std::fabs(glm::dot(d, glm::dvec3(box.axes[i]))) - box.half[i];
    if (excess > 0) sum += excess * excess;
  }
  return std::sqrt(sum);
}

// Distance from a sphere or capsule's core segment to a box, minus its radius (<= 0: they meet).
double RoundToBoxGap(const WorldShape& round, const WorldShape& box) {
  double best = 1e30;
  constexpr int kSamples = 600;  // 5 thousandths apart on the longest core
  for (int k = 0; k <= kSamples; ++k) {
    const double t = static_cast<double>(k) / kSamples;
    const glm::dvec3 p = glm::dvec3(round.p0) + (glm::dvec3(round.p1) - glm::dvec3(round.p0)) * t;
    best = std::min(best, PointBoxDistance(p, box));
  }
  return best - round.radius;
}

struct Setting {
  const char* name;
  Vec3 origin;   // where the shapes lie
  float spread;  // how far apart they are placed
};

TEST(PhysicsShapesTest, RoundShapesAgainstBoxesAgreeWithAFineSampling) {
  const Setting settings[] = {
      {"near the origin", Vec3(0.f), 3.f},
      {"far down the road", Vec3(12.f, 0.5f, 640.f), 3.f},
      {"close together", Vec3(-3.f, 1.f, 40.f), 1.2f},
  };
  Random::Seed(99);
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.name);
    int clear = 0, met = 0;
    for (int n = 0; n < 1000; ++n) {
      LocalShape boxShape;
      boxShape.type = ShapeType::Box;
      boxShape.size = Vec3(Random::Range(0.2f, 4.f), Random::Range(0.2f, 3.f), Random::Range(0.2f, 4.f));
      WorldShape box, round;
      const Quat boxTurn = QuatFromEuler(Random::Range(-30.f, 30.f), Random::Range(0.f, 360.f), 0.f);
      ASSERT_TRUE(MakeWorldShape(boxShape, s.origin, boxTurn, Vec3(1.f), box));
      LocalShape roundShape;
      roundShape.type = n % 4 == 0 ? ShapeType::Sphere : ShapeType::Capsule;
      roundShape.radius = Random::Range(0.05f, 0.6f);
      roundShape.height = Random::Range(0.f, 3.f);
      roundShape.direction = n % 3;
      const Vec3 at = s.origin + Random::InsideUnitSphere() * s.spread;
      const Quat turn = QuatFromEuler(Random::Range(0.f, 360.f), Random::Range(0.f, 360.f), 0.f);
      ASSERT_TRUE(MakeWorldShape(roundShape, at, turn, Vec3(1.f), round));
      const double gap = RoundToBoxGap(round, box);
      if (std::fabs(gap) < 0.01) continue;  // too close to call for either side
      ++clear;
      met += gap < 0;
      EXPECT_EQ(Overlap(round, box), gap < 0) << "gap " << gap << " case " << n;
      EXPECT_EQ(Overlap(box, round), gap < 0) << "gap " << gap << " case " << n;
    }
    // Both answers come up often enough to mean something.
    EXPECT_GT(met, clear / 10);
    EXPECT_GT(clear - met, clear / 10);
  }
}

bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// Every field the overlap tests and the world read, bit for bit.
void ExpectSameShape(const WorldShape& a, const WorldShape& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_TRUE(SameBits(a.p0, b.p0) && SameBits(a.p1, b.p1));
  EXPECT_TRUE(SameBits(a.min, b.min) && SameBits(a.max, b.max));
  EXPECT_TRUE(SameBits(a.half, b.half));
  EXPECT_EQ(std::memcmp(&a.radius, &b.radius, sizeof(float)), 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(a.axes[i], b.axes[i])) << "axis " << i;
}

// The physics step moves a collider that only moved (same rotation and scale) with MoveWorldShape.
TEST(PhysicsShapesTest, MovingAShapeGivesTheBitsOfMakingItThere) {
  struct Case {
    const char* name;
    ShapeType type;
    Vec3 center;
    int direction;
    Vec3 scale;
  };
  const Case cases[] = {
      {"box, centred", ShapeType::Box, Vec3(0.f), 1, Vec3(1.f)},
      {"box, off centre, scaled", ShapeType::Box, Vec3(0.2f, 1.5f, -0.3f), 1, Vec3(0.7f, 1.3f, 2.f)},
      {"sphere, centred", ShapeType::Sphere, Vec3(0.f), 1, Vec3(1.f)},
      {"sphere, off centre, scaled", ShapeType::Sphere, Vec3(0.f, 0.4f, 0.1f), 1, Vec3(0.3f, 0.5f, 0.4f)},
      {"soldier capsule", ShapeType::Capsule, Vec3(0.f, 1.f, 0.f), 1, Vec3(1.f)},
      {"capsule along x, scaled", ShapeType::Capsule, Vec3(0.5f, 0.f, 0.f), 0, Vec3(1.7f, 0.6f, 0.9f)},
      {"capsule along z, centred", ShapeType::Capsule, Vec3(0.f), 2, Vec3(0.5f)},
  };
  Random::Seed(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalShape local;
    local.type = c.type;
    local.center = c.center;
    local.size = Vec3(0.4f, 2.f, 1.1f);
    local.radius = 0.3f;
    local.height = 2.f;
    local.direction = c.direction;
    const Quat turn = QuatFromEuler(Random::Range(0.f, 360.f), Random::Range(0.f, 360.f), Random::Range(0.f, 360.f));
    WorldShape moved;
    ASSERT_TRUE(MakeWorldShape(local, Vec3(0.f), turn, c.scale, moved));
    for (int n = 0; n < 200; ++n) {
      const Vec3 at = Random::InsideUnitSphere() * 900.f + Vec3(0.f, 0.f, Random::Range(0.f, 5000.f));
      WorldShape made;
      ASSERT_TRUE(MakeWorldShape(local, at, turn, c.scale, made));
      ASSERT_TRUE(MoveWorldShape(at, moved));
      ExpectSameShape(moved, made);
    }
    // Where making it fails, moving it fails too and leaves it where it was.
    const WorldShape before = moved;
    for (const Vec3& bad : {Vec3(std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f), Vec3(0.f, 2e6f, 0.f)}) {
      WorldShape made;
      EXPECT_FALSE(MakeWorldShape(local, bad, turn, c.scale, made));
      EXPECT_FALSE(MoveWorldShape(bad, moved));
      ExpectSameShape(moved, before);
    }
  }
}

}  // namespace
}  // namespace hc::physics
