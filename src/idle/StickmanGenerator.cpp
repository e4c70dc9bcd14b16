/*
 * Runs two countdowns, one for stickmen and one for bosses, and reports each finished one as a
 * unit sent to a slot. Start and OnBuildingUpgraded read the rate for the building's level and arm
 * the countdowns, and Advance runs them down. An area without an empty slot switches its countdown
 * off, and a Check call is needed to arm it again.
 */
#include "idle/StickmanGenerator.h"

#include <algorithm>

#include "core/PrefConstants.h"
#include "idle/AssemblyController.h"
#include "platform/Preferences.h"

namespace hc {

float StickmanGenerator::RateAt(const std::vector<int>& times, int level) {
  if (times.empty()) return 50.f;
  // A list shorter than the building's levels keeps its last time.
  const size_t at = static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(times.size()) - 1));
  // At least one second per unit, because the loops in Advance end only by adding this rate to the
  // time left.
  return static_cast<float>(std::max(1, times[at]));
}

int StickmanGenerator::BuildingLevel(const Preferences& prefs, int type) const {
  if (buildingLevel) return buildingLevel(type);
  return prefs.GetInt(type == kBossGeneratorType ? kBossGeneratorLevelKey : kBarrackLevelKey, 0);
}

void StickmanGenerator::SetStickmanGenerationRate(Preferences& prefs) {
  normalGenerationRate = RateAt(stickmanGenerationTimes, BuildingLevel(prefs, kBarrackType));
}

void StickmanGenerator::SetBossGenerationRate(Preferences& prefs) {
  if (prefs.GetInt(PrefConstants::UpgradeLevel(2), 0) > 0)
    bossGenerationRate = RateAt(bossGenerationTimes, BuildingLevel(prefs, kBossGeneratorType));
}

void StickmanGenerator::CheckStickmanGeneration() {
  // A countdown under way is left alone, so repeated calls don't push the next stickman back.
  if (generatingStickman) return;
  generatingStickman = true;
  stickmanLeft_ = normalGenerationRate;
}

void StickmanGenerator::CheckBossGeneration(Preferences& prefs) {
  if (generatingBoss || BuildingLevel(prefs, kBossGeneratorType) <= 0) return;
  generatingBoss = true;
  bossLeft_ = bossGenerationRate;
}

void StickmanGenerator::Start(Preferences& prefs, AssemblyController&) {
  if (BuildingLevel(prefs, kBarrackType) > 0) {
    // The rate is set first because the check copies it into the countdown.
    SetStickmanGenerationRate(prefs);
    CheckStickmanGeneration();
  }
  if (BuildingLevel(prefs, kBossGeneratorType) > 0) {
    SetBossGenerationRate(prefs);
    CheckBossGeneration(prefs);
  }
}

void StickmanGenerator::OnBuildingUpgraded(int type, int level, bool isStart, Preferences& prefs, AssemblyController&) {
  if (isStart) return;
  if (type == kBossGeneratorType) {
    SetBossGenerationRate(prefs);
    if (level == 1) CheckBossGeneration(prefs);
  } else if (type == kBarrackType) {
    SetStickmanGenerationRate(prefs);
    // Only the first level arms the countdown; later levels change the rate, which counts from the
    // next unit on.
    if (level == 1) {
      prefs.SetInt(kBuiltBarrackKey, 1);
      CheckStickmanGeneration();
    }
  }
}

void StickmanGenerator::Advance(float dt, AssemblyController& assembly) {
  if (generatingStickman) {
    stickmanLeft_ -= dt;
    // A long step sends several at once: with 50 left, a rate of 50 and dt of 120, two are sent
    // and 30 remains.
    while (generatingStickman && stickmanLeft_ <= 0.0) {
      if (!assembly.stickmen.HasEmptySlot()) {
        generatingStickman = false;
        break;
      }
      ++stickmenSent;
      if (onSent) onSent(false, assembly.stickmen.selectedSlot);
      // Adding the rate instead of resetting to it carries the overshoot into the next wait.
      stickmanLeft_ += normalGenerationRate;
    }
  }
  if (generatingBoss) {
    bossLeft_ -= dt;
    while (generatingBoss && bossLeft_ <= 0.0) {
      if (!assembly.bosses.HasEmptySlot()) {
        generatingBoss = false;
        break;
      }
      ++bossesSent;
      if (onSent) onSent(true, assembly.bosses.selectedSlot);
      bossLeft_ += bossGenerationRate;
    }
  }
}

}  // namespace hc
