#pragma once
// Long runs of one process (--soak N): N levels played back to back by the autopilot, each in a
// freshly loaded game scene as after a real win or loss, with the resident memory taken at the
// start, after the warm-up levels and at the end. Memory that still grows after the warm-up is a
// leak, whether or not anything still points at it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/lib/Options.h"

namespace hc::app {

// Levels whose memory (caches, pools, first-time allocations) counts as warm-up.
inline constexpr int kSoakWarmupLevels = 10;

// Resident memory of this process in kilobytes (0 when the system does not say).
int64_t ResidentKilobytes();

// Plays options.soak levels (from a fresh temporary data folder unless --data-dir names one, so
// the player's progress is never touched) and returns the report: "levelsPlayed", "results" (won,
// lost, unfinished), "levels" (level, levelId, result, gameSeconds and the rssKB after it, each),
// "rssStartKB", "rssAfterWarmupKB", "rssEndKB", "rssGrowthAfterWarmupKB", "warmupLevels". Null
// with `error` set when the run cannot start.
nlohmann::json RunSoak(const AppOptions& options, std::string* error = nullptr);

}  // namespace hc::app
