/*
 * Stateless calculations: each result depends only on the arguments, so the calls need no order.
 * Input that makes no sense, such as a zero threshold, a product that is not finite or a malformed
 * name, gives a neutral answer (0, -1 or nothing) instead of an error. Gates and merges get
 * amounts back and change the crowd themselves.
 */
#include "army/CrowdRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hc {
namespace {

// Truncation towards zero that stays defined for values outside the int range.
int TruncToInt(double v) {
  // Casting NaN or an out-of-range double to int is undefined, so non-finite values become 0 and
  // the rest are clamped before the cast.
  if (!std::isfinite(v)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  return static_cast<int>(std::clamp(std::trunc(v), kMin, kMax));
}

}  // namespace

// With scaling on, 60 soldiers give 0.9 - 0.2 = 0.7 and the floor of 0.5 is reached at 120; with
// it off, the floor of 0.2 is reached at 91.
float CrowdRules::EdgeRate(int characterCount, bool scalingEnabled) {
  const float n = static_cast<float>(characterCount);
  if (scalingEnabled) return std::clamp(0.9f - n / 300.f, 0.5f, 0.9f);
  return std::clamp(0.9f - n / 130.f, 0.2f, 0.9f);
}

Vec3 CrowdRules::LabelPosition(int characterCount, bool hasBoss) {
  return Vec3(0.f, 3.f + static_cast<float>(characterCount) / 20.f + (hasBoss ? 1.f : 0.f), 0.f);
}

// Levels 0 and 1 give no boss, level 2 gives one and level 5 gives two.
int CrowdRules::BossStartCount(int upgradeLevel) { return std::max(0, (upgradeLevel + 1) / 3); }

int CrowdRules::StartSoldiers(int upgradeLevel, bool idleBaseOn, int stickmanStartCount) {
  const int bought = std::clamp(upgradeLevel, 0, kMaxCrowd);
  if (!idleBaseOn) return bought;
  // Each part is clamped separately, so the sum can reach twice kMaxCrowd.
  return bought + std::clamp(stickmanStartCount - 1, 0, kMaxCrowd);
}

int CrowdRules::BossArmourLevel(int upgradeLevel, int index, int batchSize) {
  // Level 20 is a special case because (20 + 1) mod 3 would leave the last boss at level 0.
  if (upgradeLevel == 20 || index != batchSize - 1) return 2;
  return UpgradedArmourLevel(upgradeLevel);
}

// The remainder keeps the sign in C++; adding 3 and reducing again holds the result in 0 to 2, so
// level -2 gives -1, then 2.
int CrowdRules::UpgradedArmourLevel(int upgradeLevel) { return (((upgradeLevel + 1) % 3) + 3) % 3; }

int CrowdRules::FinishPlace(int index, int placeCount) {
  if (placeCount <= 0 || index < 0) return -1;
  return index % placeCount;
}

int CrowdRules::MultiplySpawnAmount(int characterCount, float amount) {
  const double product = static_cast<double>(characterCount) * static_cast<double>(amount);
  if (!std::isfinite(product)) return 0;
  // The product is truncated as the float the game computes it in.
  const int result = TruncToInt(static_cast<float>(product));
  // 25 soldiers at 0.5 make 12.5, cut to 12, a change of -13. Subtracting in long long keeps a
  // result near the int limits from overflowing.
  return static_cast<int>(std::clamp(static_cast<long long>(result) - characterCount,
                                     static_cast<long long>(std::numeric_limits<int>::min()),
                                     static_cast<long long>(std::numeric_limits<int>::max())));
}

int CrowdRules::AddSpawnAmount(float amount) { return amount > 0 ? TruncToInt(amount) : 0; }

int CrowdRules::CrowdRoom(int characterCount, int wanted) {
  if (wanted <= 0) return 0;
  const int room = kMaxCrowd - std::clamp(characterCount, 0, kMaxCrowd);
  // A crowd of 9990 that wants 50 more gets 10.
  return std::min(wanted, room);
}

int CrowdRules::MergeBossCount(int regularCount, int threshold) {
  if (threshold <= 0 || regularCount <= 0) return 0;
  return regularCount / threshold;
}

int CrowdRules::MergeKillCount(int regularCount, int threshold) {
  const int bosses = MergeBossCount(regularCount, threshold);
  if (bosses <= 0) return 0;
  // 20 soldiers at threshold 10 make two bosses, but only 19 die for them.
  return std::min(bosses * threshold, regularCount - 1);
}

float CrowdRules::ScalingFactor(float crowdLocalX, float scalingStartX) {
  const float start = std::abs(scalingStartX);
  const float span = kScalingEdgeX - start;
  const float moved = std::abs(crowdLocalX) - start;
  // A crowd that began scaling right at the edge is squeezed fully once it moves at all.
  if (std::abs(span) < 1e-4f) return std::abs(moved) < 1e-4f ? 0.f : 1.f;
  // With a start at 1 the span is 3, so standing at 2.5 gives 1.5 / 3 = 0.5. Moving inwards from
  // the start also counts as distance.
  const float k = std::abs(moved / span);
  if (!std::isfinite(k)) return 1.f;
  return std::clamp(k, 0.f, 1.f);
}

Vec3 CrowdRules::Steer(Vec3 p, float deltaX, float deltaY, float dt, bool verticalMovement, float leftEdgeX,
                       float rightEdgeX, float edgeRate) {
  p.x += deltaX * dt * kSteerGainX;
  if (verticalMovement) p.z = std::clamp(p.z + deltaY * dt * kSteerGainZ, kMinLocalZ, kMaxLocalZ);
  float lo = leftEdgeX * edgeRate;
  float hi = rightEdgeX * edgeRate;
  if (lo > hi) std::swap(lo, hi);  // edge markers placed the wrong way round still bound the road
  // Clamped last so no drag passes the edge; std::clamp needs lo <= hi, which the swap ensures.
  p.x = std::clamp(p.x, lo, hi);
  return p;
}

float CrowdRules::FireInterval(float difficulty, float r, float fireRate, bool isBoss, int bossLevel) {
  const float rate = fireRate > 0 ? fireRate : 1.f;
  // A level 1 boss divides by 3: at 60 shots a minute, r 0.5 and difficulty 1, it waits 1.5 / 3 =
  // 0.5 s.
  const float b = isBoss ? static_cast<float>(std::max(0, bossLevel) + 2) : 1.f;
  return std::max(0.f, difficulty * ((r + 60.f / rate) / b));
}

const char* CrowdRules::RunTriggerForGun(int gunIndex) {
  switch (gunIndex) {
    case 6:
    case 8:
    case 11:
    case 12:
      return "isShuriken";
    case 10:
      return "isAxeRun";
    default:
      return "isRun";
  }
}

std::optional<CrowdRules::DoorName> CrowdRules::ParseDoorName(std::string_view name) {
  const size_t sep = name.find('_');
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  std::string_view number = name.substr(sep + 1);
  // Engine copies of an object carry suffixes such as "Multiply_2 (1)"; only the number counts.
  const size_t end = number.find_first_of(" _(");
  if (end != std::string_view::npos) number = number.substr(0, end);
  // std::from_chars does not accept a leading plus sign.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  DoorName out;
  out.kind = std::string(name.substr(0, sep));
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), out.value);
  // The whole number text must be consumed, so "Gun_3x" is rejected although from_chars would read
  // the 3.
  if (number.empty() || ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(out.value))
    return std::nullopt;
  return out;
}

}  // namespace hc
