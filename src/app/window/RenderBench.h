#pragma once
// The render bench (--bench-render): after a second of warm-up (on the peak fight scene, a second
// into the fight), times every frame (whole frame, the
// engine's step, drawing and presenting) for the seconds asked for and prints the figures as JSON:
// frame times, the CPU time the renderer spent preparing each frame's draw data (gathering the
// instances, culling, levels of detail, filling the instance and bone arrays), and the draw calls
// per frame. On the peak fight scene it also reports the most soldiers, enemies and bullets it saw.

#include <chrono>
#include <string>
#include <vector>

#include "app/lib/PeakFight.h"
#include "app/window/GlRenderer.h"

namespace hc::app {

class RenderBench {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RenderBench(double seconds) : seconds_(seconds), start_(Clock::now()) {}

  // One frame's marks and the renderer's figures for it; true once the measured span is over. The
  // warm-up second starts with the first frame the scene is `ready` (the peak fight under way).
  bool Record(Clock::time_point frameStart, Clock::time_point stepStart, Clock::time_point renderStart,
              Clock::time_point frameEnd, const RenderStats& stats, bool ready = true);
  // What the peak fight holds in a measured frame.
  void Observe(const PeakCensus& census);
  bool measuring() const { return warm_; }
  // The figures as one JSON line on standard output.
  void Print(int width, int height, const std::string& glRenderer, const RenderStats& last) const;

 private:
  double seconds_;
  Clock::time_point start_, begin_;
  bool warm_ = false;
  std::vector<double> frameMs_, stepMs_, renderMs_, prepareMs_, drawCalls_, instances_;
  bool observed_ = false;
  PeakCensus most_;
};

// The value at fraction p (0..1) of the sorted values, 0 for none.
double Percentile(std::vector<double> v, double p);

}  // namespace hc::app
