#pragma once
// The render bench (--bench-render): after a second of warm-up, times every frame (whole frame, the
// engine's step, drawing and presenting) for the seconds asked for and prints the medians as JSON.

#include <chrono>
#include <string>
#include <vector>

#include "app/window/GlRenderer.h"

namespace hc::app {

class RenderBench {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RenderBench(double seconds) : seconds_(seconds), start_(Clock::now()) {}

  // One frame's marks; true once the measured span is over.
  bool Record(Clock::time_point frameStart, Clock::time_point stepStart, Clock::time_point renderStart,
              Clock::time_point frameEnd);
  // The figures as one JSON line on standard output.
  void Print(int width, int height, const std::string& glRenderer, const RenderStats& stats) const;

 private:
  double seconds_;
  Clock::time_point start_, begin_;
  bool warm_ = false;
  std::vector<double> frameMs_, stepMs_, renderMs_;
};

// The value at fraction p (0..1) of the sorted values, 0 for none.
double Percentile(std::vector<double> v, double p);

}  // namespace hc::app
