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
// lost, unfinished), "warmupLevels", "levels" (each: level, levelId, result, gameSeconds; rssKB
// and the object slabs at its end, its scene still up; rssBetweenKB and objectSlabReleasedKB once
// its scene has gone and its memory was given back), "rssStartKB", and "rssAfterWarmupKB",
// "rssEndKB", "rssGrowthAfterWarmupKB" between levels (after the warm-up's last level and the
// run's last level have gone), "levelEndRssAfterWarmupKB" and "levelEndRssEndKB" at those levels'
// ends (they hold the level itself, so they differ by its size as well). Null with `error` set
// when the run cannot start.
nlohmann::json RunSoak(const AppOptions& options, std::string* error = nullptr);

}  // namespace hc::app
