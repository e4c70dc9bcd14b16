#pragma once
// Frame pacing without vertical sync: sleeps out what is left of the target frame rate's budget.

#include <chrono>

namespace hc::app {

// Sleeps until `frameStart` plus one frame at `targetFrameRate` (nothing when the rate is 0 or less,
// or the frame already took longer).
void WaitForFrameBudget(std::chrono::steady_clock::time_point frameStart, int targetFrameRate);

}  // namespace hc::app
