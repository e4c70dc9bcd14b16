#pragma once
// Keeps the window at the game's target frame rate when the display does not hold it back: under a
// virtual display, or a driver that ignores the swap interval, frames would otherwise run as fast
// as the machine allows. Deadlines follow each other one period apart, so the rate averages the
// target even though each sleep is coarse; a frame that overruns starts the count afresh instead of
// rushing the next ones to catch up.

namespace hc::app {

class FramePacer {
 public:
  // Seconds to wait after a frame that ended at `now` (seconds on any steady clock). A target that
  // is not positive, or `uncapped` (the player asked for no vsync), never waits.
  double WaitAfterFrame(double now, int targetFps, bool uncapped);
  void Reset() { started_ = false; }

 private:
  double deadline_ = 0;
  bool started_ = false;
};

}  // namespace hc::app
