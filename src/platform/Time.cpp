#include "platform/Time.h"

#include <algorithm>

namespace hc {

void Time::SetFixedDeltaTime(float step) {
  if (step > 0.001f && step <= 1.f) fixedDeltaTime_ = step;
}

void Time::BeginFrame(float unscaledDelta) {
  const float d = std::clamp(unscaledDelta, 0.f, kMaxDelta);
  ++frameCount_;
  unscaledDeltaTime_ = d;
  unscaledTime_ += d;
  deltaTime_ = d * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
}

int Time::TakeFixedSteps() {
  // A small epsilon keeps a frame of exactly one step from losing it to rounding.
  const double step = fixedDeltaTime_;
  int n = static_cast<int>((accumulator_ + 1e-7) / step);
  n = std::min(n, 8);
  accumulator_ = std::max(0.0, accumulator_ - n * step);
  if (accumulator_ > step * 8) accumulator_ = 0;
  return n;
}

void Time::EnterFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += fixedDeltaTime_;
  ++fixedStepCount_;
}

}  // namespace hc
