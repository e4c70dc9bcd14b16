#include "app/window/RenderBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace hc::app {

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - (p > 0 ? 1 : 0));
  return v[i];
}

bool RenderBench::Record(Clock::time_point frameStart, Clock::time_point stepStart, Clock::time_point renderStart,
                         Clock::time_point frameEnd) {
  // The first second warms caches and the shader compiler; then measure.
  if (!warm_) {
    if (frameEnd - start_ > std::chrono::seconds(1)) {
      warm_ = true;
      begin_ = frameEnd;
    }
    return false;
  }
  using Ms = std::chrono::duration<double, std::milli>;
  frameMs_.push_back(Ms(frameEnd - frameStart).count());
  stepMs_.push_back(Ms(renderStart - stepStart).count());
  renderMs_.push_back(Ms(frameEnd - renderStart).count());
  return std::chrono::duration<double>(frameEnd - begin_).count() >= seconds_;
}

void RenderBench::Print(int width, int height, const std::string& glRenderer, const RenderStats& stats) const {
  nlohmann::json j = {{"width", width}, {"height", height}};
  j["renderer"] = glRenderer;
  j["frames"] = frameMs_.size();
  j["frameMedianMs"] = Percentile(frameMs_, 0.5);
  j["frameP99Ms"] = Percentile(frameMs_, 0.99);
  j["stepMedianMs"] = Percentile(stepMs_, 0.5);
  j["renderMedianMs"] = Percentile(renderMs_, 0.5);
  j["drawCalls"] = stats.drawCalls;
  j["instances"] = stats.instances;
  j["triangles"] = stats.triangles;
  std::printf("%s\n", j.dump().c_str());
}

}  // namespace hc::app
