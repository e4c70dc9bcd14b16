#include <gtest/gtest.h>

#include "app/lib/FramePacer.h"

namespace hc::app {
namespace {

// Plays `frames` frames that each take `work` seconds, waiting as the pacer says; returns the
// average frame period.
double AveragePeriod(FramePacer& pacer, double work, int target, bool uncapped, int frames = 600) {
  double now = 0;
  for (int i = 0; i < frames; ++i) {
    now += work;
    now += pacer.WaitAfterFrame(now, target, uncapped);
  }
  return now / frames;
}

TEST(FramePacer, HoldsTheTargetWhateverTheMachineCouldDo) {
  struct Case {
    double work;
    int target;
    bool uncapped;
    double period;
  };
  const Case cases[] = {
      {0.003, 60, false, 1.0 / 60},   // a 333 fps machine under a display that does not wait: 60
      {0.0001, 60, false, 1.0 / 60},  // even a near-empty frame
      {0.010, 30, false, 1.0 / 30},  {0.040, 60, false, 0.040},  // slower than the target: never waits
      {0.003, 60, true, 0.003},                                  // no vsync asked for: uncapped
      {0.003, 0, false, 0.003},                                  // no target: uncapped
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    EXPECT_NEAR(AveragePeriod(pacer, c.work, c.target, c.uncapped), c.period, c.period * 0.002)
        << c.work << " s frames at " << c.target << " fps";
  }
}

TEST(FramePacer, AStallIsNotMadeUpByRushing) {
  FramePacer pacer;
  double now = 0;
  for (int i = 0; i < 10; ++i) now += 0.002 + pacer.WaitAfterFrame(now + 0.002, 60, false);
  now += 0.5;  // one frame took half a second
  EXPECT_EQ(pacer.WaitAfterFrame(now, 60, false), 0.0);
  // The frames after it are paced from the stall on, a full period each.
  const double before = now;
  for (int i = 0; i < 6; ++i) now += 0.002 + pacer.WaitAfterFrame(now + 0.002, 60, false);
  EXPECT_NEAR(now - before, 6.0 / 60, 1e-9);
}

}  // namespace
}  // namespace hc::app
