#pragma once
// One seeded source of random numbers for the whole game, so a seed replays a run exactly.
// Integer ranges exclude the maximum; float ranges include it.

#include <cstdint>

#include "platform/Math.h"

namespace hc {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed();
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max].
  static float Range(float min, float max);
  static float Value();  // [0, 1]
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
  static Vec3 OnUnitSphere();
  static uint64_t NextU64();
};

}  // namespace hc
