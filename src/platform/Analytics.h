#pragma once
// The analytics sink: an event name, the level number and named parameters. Placeholder (drops
// every event).

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hc {

using AnalyticsValue = std::variant<int, float, std::string>;
struct AnalyticsEvent {
  std::string name;
  int level = 0;
  std::vector<std::pair<std::string, AnalyticsValue>> params;
};

class Analytics {
 public:
  // Never blocks the frame and never reports failure.
  void LogEvent(AnalyticsEvent event);
};

}  // namespace hc
