#pragma once
// Benchmarks run from the command line (`headcount --bench NAME`), each printing one JSON object:
//
//  - "peak": the heaviest fight of a run. A long level with --soldiers soldiers (default 2,000; the
//    crowd's cap, CrowdRules::kMaxCrowd, holds more to 5,000),
//    the enemy spawner at its cap plus group packs, every soldier firing, hazards moving; 60 game
//    seconds at 60 frames per second. Reports frame times, heap allocations per frame in steady
//    state and peak memory.
//  - "levels": builds every shipped level (records, road, items, navigation bake) and reports the
//    build times.
//  - "startup": time from process start to the first frame of the start screen, headless.
//
// Every benchmark runs on a fixed seed in a data folder of its own (a temporary one unless
// --data-dir names one), so the player's progress is never touched.

#include <cstdint>

#include "app/lib/Options.h"

namespace hc::app {

// Runs the benchmark `options.bench` names; returns the process exit code (2 for an unknown name).
int RunBench(const AppOptions& options);

}  // namespace hc::app
