/*
 * Reads and stores a building's level and derives its upgrade cost, level limit and model from it.
 * Levels are held between 0 and kMaxLevel on both reading and writing. The costs come from a '*'
 * list, which SetUpgradePrices picks out of a ',' list of such lists, one per building type.
 */
#include "idle/UpgradeData.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace hc {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    // At least one part is always returned, even for empty text, so callers may use back()
    // unchecked.
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// Leading spaces are skipped here because from_chars doesn't accept them. Text after the digits is
// ignored, so "12x" gives 12.
int ParseOrZero(const std::string& s) {
  int v = 0;
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && *b == ' ') ++b;
  const auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() ? v : 0;
}

}  // namespace

int UpgradeData::GetUpgradeLevel(Preferences& prefs) const {
  const std::string key = Key();
  if (!prefs.HasKey(key)) return 0;
  const int fallbackMarker = -1;
  const int v = prefs.GetInt(key, fallbackMarker);
  // Two reads with different fallbacks tell an unreadable value from a stored -1: the first echoes
  // both fallbacks, while a real -1 comes back twice and goes on to the range check.
  if (v == fallbackMarker && prefs.GetInt(key, 0) == 0) {
    Log::Warning("Idle: stored building level \"" + key + "\" is not a whole number; the building starts at 0");
    return 0;
  }
  if (v < 0 || v > kMaxLevel) {
    const int c = std::clamp(v, 0, kMaxLevel);
    Log::Warning("Idle: stored building level \"" + key + "\" = " + std::to_string(v) + " is out of range; using " +
                 std::to_string(c));
    return c;
  }
  return v;
}

void UpgradeData::SetUpgradeLevel(Preferences& prefs, int level) const {
  prefs.SetInt(Key(), std::clamp(level, 0, kMaxLevel));
}

int UpgradeData::GetProgressNeeded(int level) const {
  const std::vector<std::string> parts = Split(progressPerUpgrade, '*');
  const int n = static_cast<int>(parts.size());
  if (level >= 0 && level < n) return ParseOrZero(parts[static_cast<size_t>(level)]);
  const int last = ParseOrZero(parts.back());
  // The list is indexed from level 0. With "10*20*30" and an increase of 5, level 4 is two past
  // the end and needs 30 + 2 * 5 = 40.
  const int excess = std::max(0, level + 1 - n);
  return last + excess * fixedIncreasePerUpgrade;
}

int UpgradeData::UpgradeLimit(bool isOne, bool hasPhase, int phaseCap, bool isLastMap, bool infinite) {
  if (isOne) return 1;
  if (!hasPhase) return 99;
  if (isLastMap && infinite) return kMaxLevel;
  return phaseCap;
}

void UpgradeData::SetUpgradePrices(const std::string& lists) {
  if (lists.empty()) return;
  const std::vector<std::string> all = Split(lists, ',');
  // A type outside the list takes the last entry.
  const size_t at = buildingType >= 0 && static_cast<size_t>(buildingType) < all.size()
                        ? static_cast<size_t>(buildingType)
                        : all.size() - 1;
  progressPerUpgrade = all[at];
}

int UpgradeData::ModelIndex(int level) const {
  // With 5 upgrades per model, level 0 gives index 0, levels 1 to 5 give 1 and level 6 gives 2, up
  // to the last model.
  int index = level < 2 ? std::max(0, level) : (level - 1) / std::max(1, modelNeededUpgradeAmount) + 1;
  return std::min(index, std::max(0, modelCount - 1));
}

}  // namespace hc
