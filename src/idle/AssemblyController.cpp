/*
 * Turns stored upgrade levels into places in two assembly areas, and the filled places back into
 * stored start counts. LayOut rebuilds both areas from scratch, OnAssemblyUpgrade applies one
 * purchase to the existing layout, and SetCharacterCounts writes the result.
 */
#include "idle/AssemblyController.h"

#include <algorithm>

#include "core/PrefConstants.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace hc {
namespace {

// Stored upgrade levels the areas are sized by; a broken value lays out the smallest area.
int ReadLevel(Preferences& prefs, int n) {
  // A missing key counts as level 1. The clamped value is only returned; the stored one stays as
  // it is.
  const std::string key = PrefConstants::UpgradeLevel(n);
  const int v = prefs.GetInt(key, 1);
  constexpr int kMost = 200;
  if (v < 1 || v > kMost) {
    const int c = std::clamp(v, 1, kMost);
    Log::Warning("Idle: stored \"" + key + "\" = " + std::to_string(v) +
                 " is out of range for the assembly area; using " + std::to_string(c));
    return c;
  }
  return v;
}

}  // namespace

AssemblyController::AssemblyController() {
  stickmen.hasFirstSlot = true;
  stickmen.gap = 4.1f;
  stickmen.column = 5;
  bosses.gap = 5.6f;
  bosses.column = 3;
}

void AssemblyController::LayOut(Preferences& prefs) {
  stickmen.LayOut(ReadLevel(prefs, 0));
  const int level = ReadLevel(prefs, 2);
  // Level 2 gives one boss with look 0, levels 3 and 4 raise it to 1 and 2, and level 5 opens a
  // second place at look 0. Earlier bosses are therefore at look 2.
  bosses.LayOut(level != 1 ? std::min(maxBoss, (level + 1) / 3) : 0);
  const int look = (level + 1) % 3;
  auto& places = bosses.fillableSlots;
  if (places.size() == 1) {
    places[0].bossLevel = look;
  } else if (!places.empty()) {
    for (auto& p : places) p.bossLevel = 2;
    places.back().bossLevel = look;
  }
}

bool AssemblyController::OnAssemblyUpgrade(bool isBoss, Preferences& prefs) {
  if (!isBoss) {
    stickmen.AddPlace();
    return true;
  }
  const int level = prefs.GetInt(PrefConstants::UpgradeLevel(2), 0);
  // Level 5 opens a place; level 6 raises a look instead, and does nothing when there are no
  // places.
  if ((level + 1) % 3 != 0) {
    const int at = bosses.GetUpdatingSlot();
    if (at >= 0)
      bosses.fillableSlots[static_cast<size_t>(at)].bossLevel =
          std::min(2, bosses.fillableSlots[static_cast<size_t>(at)].bossLevel + 1);
    return false;
  }
  bosses.AddPlace();
  return true;
}

void AssemblyController::SetCharacterCounts(Preferences& prefs) const {
  prefs.SetInt(PrefConstants::StickmanStartCount, stickmen.GetCharacterCount());
  int byLook[3] = {0, 0, 0};
  // Reserved places count too, as they are no longer empty.
  for (const AssemblySlot& s : bosses.fillableSlots)
    if (!s.isEmpty) ++byLook[std::clamp(s.bossLevel, 0, 2)];
  for (int t = 0; t < 3; ++t) prefs.SetInt(PrefConstants::BossStartCount(t), byLook[t]);
}

}  // namespace hc
