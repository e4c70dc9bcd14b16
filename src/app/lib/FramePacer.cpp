#include "app/lib/FramePacer.h"

namespace hc::app {

double FramePacer::WaitAfterFrame(double now, int targetFps, bool uncapped) {
  if (uncapped || targetFps <= 0) {
    started_ = false;
    return 0;
  }
  const double period = 1.0 / targetFps;
  if (!started_) {
    started_ = true;
    deadline_ = now;
  }
  deadline_ += period;
  // More than a frame behind (a stall, a slow machine): no waiting, and no rushing afterwards.
  if (deadline_ < now - period) deadline_ = now;
  return deadline_ > now ? deadline_ - now : 0;
}

}  // namespace hc::app
