/*
 * Keeps one generator state for the process and derives every other kind of number from NextU64.
 * Seed expands a single 64-bit value into the four state words, and each draw advances them, so
 * the same seed followed by the same calls in the same order repeats the same results.
 */
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace hc {
namespace {

// xoshiro256** seeded through splitmix64: fast, good quality and the same on every platform.
struct State {
  uint64_t s[4];
  uint64_t seed = 0;
};

State& state() {
  static State st = [] {
    State x{};
    return x;
  }();
  return st;
}

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Seeds during static initialisation. An all-zero state would make NextU64 return 0 forever, so
// the state must be seeded before the first draw.
struct Init {
  Init() { Random::Seed(12345); }
} gInit;

}  // namespace

void Random::Seed(uint64_t seed) {
  State& st = state();
  st.seed = seed;
  uint64_t x = seed;
  for (auto& v : st.s) v = SplitMix(x);
}

uint64_t Random::seed() { return state().seed; }

uint64_t Random::NextU64() {
  uint64_t* s = state().s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow int. Range(-2, 3) has span 5 and yields -2
  // to 2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::OnUnitSphere() {
  const float z = Range(-1.f, 1.f);
  const float a = Range(0.f, 6.2831853f);
  const float r = std::sqrt(std::max(0.f, 1 - z * z));
  return Vec3(r * std::cos(a), r * std::sin(a), z);
}

Vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vec2 Random::InsideUnitCircle() {
  const float a = Range(0.f, 6.2831853f);
  // The square root spreads points evenly by area; a plain Value() would crowd the centre.
  const float r = std::sqrt(Value());
  return Vec2(r * std::cos(a), r * std::sin(a));
}

}  // namespace hc
