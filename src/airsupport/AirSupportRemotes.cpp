/*
 * Reads air support's tuning from the remote settings and swaps anything unusable for the built-in
 * value, with a warning that names the key. Read() goes through the keys in order, and the two
 * static parsers turn "*"-separated text into numbers. The parsers don't log: they report the
 * trouble through `problem`, and the caller adds the key. A bad list is replaced as a whole, since
 * its entries are looked up by position.
 */
#include "airsupport/AirSupportRemotes.h"

#include <cmath>

#include "core/TextParse.h"
#include "platform/Log.h"
#include "platform/RemoteSettings.h"

namespace hc {
namespace {

void Problem(const char* key, const std::string& what) {
  Log::Warning(std::string("Air support: remote setting \"") + key + "\" " + what + "; using the built-in value");
}

// A number key that must be finite and inside [lo, hi].
float Number(const RemoteSettings& remote, const char* key, float fallback, float lo, float hi) {
  // A bad value is replaced, not clamped: a cool-down of 0 lies below its 0.01 minimum and becomes
  // 4 minutes, not 0.01. The finite test is needed because NaN passes both comparisons.
  const float v = remote.GetFloat(key, fallback);
  if (!std::isfinite(v) || v < lo || v > hi) {
    Problem(key, "is out of range (" + std::to_string(v) + ")");
    return fallback;
  }
  return v;
}

std::vector<float> List(const RemoteSettings& remote, const char* key, const std::string& fallback, size_t minCount,
                        bool allowZero) {
  std::string problem;
  std::vector<float> out =
      AirSupportRemotes::ParseFloats(remote.Get(key, fallback), fallback, minCount, allowZero, &problem);
  if (!problem.empty()) Problem(key, problem);
  return out;
}

}  // namespace

// Zero is a valid price, a negative one is not. One bad piece discards the prices already read:
// "500*x*1000" gives the twenty built-in prices, not 500 and 1000.
std::vector<int> AirSupportRemotes::ParsePrices(const std::string& text, std::string* problem) {
  std::vector<int> out;
  for (const std::string& piece : TextParse::Split(text, '*')) {
    const std::optional<int> v = TextParse::Int(piece);
    if (!v || *v < 0) {
      if (problem) *problem = "has \"" + piece + "\", not a price";
      out.clear();
      for (const std::string& p : TextParse::Split(defaultUpgradePrices, '*')) out.push_back(*TextParse::Int(p));
      return out;
    }
    out.push_back(*v);
  }
  return out;
}

std::vector<float> AirSupportRemotes::ParseFloats(const std::string& text, const std::string& fallback, size_t minCount,
                                                  bool allowZero, std::string* problem) {
  std::vector<float> out;
  std::string wrong;
  for (const std::string& piece : TextParse::Split(text, '*')) {
    const std::optional<float> v = TextParse::Float(piece);
    // The empty optional is tested first, so the later tests may dereference it. Without
    // allowZero, "0.5*0*1" stops at the "0" and the whole list is replaced.
    if (!v || !std::isfinite(*v) || *v < 0.f || (!allowZero && *v == 0.f)) {
      wrong = "has \"" + piece + "\", not a usable number";
      break;
    }
    out.push_back(*v);
  }
  // Checked only when every piece was usable, so `problem` names the first fault. With minCount 4,
  // "0*1*1.5" reports 3 entries, needs 4.
  if (wrong.empty() && out.size() < minCount)
    wrong = "has " + std::to_string(out.size()) + " entries, needs " + std::to_string(minCount);
  if (wrong.empty()) return out;
  if (problem) *problem = wrong;
  out.clear();
  // The fallback is neither validated nor counted here, so callers must pass a list whose pieces
  // all parse.
  for (const std::string& p : TextParse::Split(fallback, '*')) out.push_back(*TextParse::Float(p));
  return out;
}

void AirSupportRemotes::Read(const RemoteSettings& remote) {
  isAirSupportActive = remote.GetBool(AirSupportKeys::kActive, false);
  std::string problem;
  airSupportUpgradePrices = ParsePrices(remote.Get(AirSupportKeys::kUpgradePrices, defaultUpgradePrices), &problem);
  if (!problem.empty()) Problem(AirSupportKeys::kUpgradePrices, problem);
  // Covers a price list that came back empty without a problem being reported, so the upgrade row
  // still has prices.
  if (airSupportUpgradePrices.empty()) airSupportUpgradePrices = ParsePrices(defaultUpgradePrices);
  // The level-derived values need these lists even while the feature is off.
  cooldownReducePerUpgrade = ParseFloats(airSupportCooldownReducePerUpgrade, "", 4, true);
  activeTimeIncreasePerUpgrade = ParseFloats(airSupportActiveTimeIncreasePerUpgrade, "", 4, true);
  airSupportImpactAreas = ParseFloats(defaultImpactAreas, "", 1, false);
  // With the feature off, the fields below keep the values they had, which in a new struct are the
  // member defaults.
  if (!isAirSupportActive) return;

  isRwAirSupportActive = remote.GetBool(AirSupportKeys::kRwOptionActive, false);
  // A strike must end and a cool-down must be a wait: zero, negative or absurd values fall back.
  airSupportCooldown = Number(remote, AirSupportKeys::kCooldown, 4.f, 0.01f, 24.f * 60.f);
  airSupportActiveTime = Number(remote, AirSupportKeys::kActiveTime, 5.f, 0.5f, 120.f);
  airSupportShootingFrequency = Number(remote, AirSupportKeys::kShootingFrequency, 1.f, 0.1f, 10.f);
  cooldownReducePerUpgrade = List(remote, AirSupportKeys::kCooldownReduce, airSupportCooldownReducePerUpgrade, 4, true);
  activeTimeIncreasePerUpgrade =
      List(remote, AirSupportKeys::kActiveTimeIncrease, airSupportActiveTimeIncreasePerUpgrade, 4, true);
  airSupportImpactAreas = List(remote, AirSupportKeys::kImpactAreas, defaultImpactAreas, 1, false);
  isRwMainMenuActive = remote.GetBool(AirSupportKeys::kRwMainMenuActive, false);
  isAirSupportLevelEndActive = remote.GetBool(AirSupportKeys::kLevelEndActive, false);
  // Negative distances are accepted; they put the landing point behind the crowd.
  airSupportShootingDistance = Number(remote, AirSupportKeys::kShootingDistance, 12.f, -200.f, 200.f);
}

}  // namespace hc
