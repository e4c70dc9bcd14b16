/*
 * Collects timings and renderer counts for measured frames and reduces them to medians, 99th
 * percentiles and maxima. Record steps through three states, waiting for the scene, warming up and
 * measuring, and answers true when the caller can stop. Observe keeps running maxima apart from
 * those samples, and Print reads both without changing them.
 */
#include "app/window/RenderBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace hc::app {

// Takes the vector by value, so sorting leaves the caller's samples in frame order.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank, without interpolation: five values at p 0.5 give ceil(2.5) - 1 = 2, the middle
  // one, and four give index 1, the lower of the two middle ones. At p 0 nothing is subtracted,
  // because 0 - 1 would wrap round in size_t.
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - (p > 0 ? 1 : 0));
  return v[i];
}

bool RenderBench::Record(Clock::time_point frameStart, Clock::time_point stepStart, Clock::time_point renderStart,
                         Clock::time_point frameEnd, const RenderStats& stats, bool ready) {
  // The first second after the scene is ready warms caches and the shader compiler; then measure.
  if (!warm_) {
    if (!ready) {
      // The start keeps moving until the scene is ready, so the second counts from the last
      // unready frame.
      start_ = frameEnd;
      return false;
    }
    if (frameEnd - start_ > std::chrono::seconds(1)) {
      warm_ = true;
      // This frame only ends the warm-up; samples begin with the next call.
      begin_ = frameEnd;
    }
    return false;
  }
  using Ms = std::chrono::duration<double, std::milli>;
  frameMs_.push_back(Ms(frameEnd - frameStart).count());
  stepMs_.push_back(Ms(renderStart - stepStart).count());
  renderMs_.push_back(Ms(frameEnd - renderStart).count());
  prepareMs_.push_back(stats.prepareMs);
  drawCalls_.push_back(stats.drawCalls);
  instances_.push_back(stats.instances);
  return std::chrono::duration<double>(frameEnd - begin_).count() >= seconds_;
}

void RenderBench::Observe(const PeakCensus& c) {
  observed_ = true;
  most_.soldiers = std::max(most_.soldiers, c.soldiers);
  most_.enemies = std::max(most_.enemies, c.enemies);
  most_.bullets = std::max(most_.bullets, c.bullets);
}

void RenderBench::Print(int width, int height, const std::string& glRenderer, const RenderStats& stats) const {
  nlohmann::json j = {{"width", width}, {"height", height}};
  j["renderer"] = glRenderer;
  j["frames"] = frameMs_.size();
  j["frameMedianMs"] = Percentile(frameMs_, 0.5);
  j["frameP99Ms"] = Percentile(frameMs_, 0.99);
  j["stepMedianMs"] = Percentile(stepMs_, 0.5);
  j["renderMedianMs"] = Percentile(renderMs_, 0.5);
  // The renderer's CPU side of a frame: what the frame budget of the draw data counts.
  j["prepareMedianMs"] = Percentile(prepareMs_, 0.5);
  j["prepareP99Ms"] = Percentile(prepareMs_, 0.99);
  j["prepareMaxMs"] = Percentile(prepareMs_, 1.0);
  j["drawCallsMedian"] = Percentile(drawCalls_, 0.5);
  j["drawCallsMax"] = Percentile(drawCalls_, 1.0);
  j["instancesMedian"] = Percentile(instances_, 0.5);
  j["instancesMax"] = Percentile(instances_, 1.0);
  // The last frame's own figures.
  j["drawCalls"] = stats.drawCalls;
  j["instances"] = stats.instances;
  j["triangles"] = stats.triangles;
  j["figures"] = stats.figures;
  j["farFigures"] = stats.farFigures;
  j["culled"] = stats.culled;
  j["poseBlocks"] = stats.poseBlocks;
  // Left out when Observe was never called, so that zeros do not pass for a count.
  if (observed_) {
    j["soldiersMax"] = most_.soldiers;
    j["enemiesMax"] = most_.enemies;
    j["bulletsMax"] = most_.bullets;
  }
  std::printf("%s\n", j.dump().c_str());
}

}  // namespace hc::app
