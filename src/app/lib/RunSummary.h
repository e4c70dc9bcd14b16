#pragma once
// What a finished (or stopped) run reports: the level, how it ended, the head-count and the enemies
// killed, plus any keys a subsystem adds. Subsystems register a provider under a name (a later
// registration under the same name replaces it); providers run in name order and fill the report.
// The headless runner prints the report and stops a run once its result is no longer "running".

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace hc {

struct RunReport {
  int level = 1;                   // shown level number (1 = first)
  std::string levelId;             // name of the level record played, when known
  std::string result = "running";  // "won", "lost" or "running"
  int headCount = 0;               // soldiers alive
  int enemiesKilled = 0;
  nlohmann::json extra = nlohmann::json::object();  // further keys, printed beside the above
};

class RunSummary {
 public:
  using Provider = std::function<void(RunReport&)>;
  static void SetProvider(const std::string& name, Provider provider);
  static void RemoveProvider(const std::string& name);
  static bool HasProvider(const std::string& name);
  static void ClearProviders();

  // A report filled by every provider.
  static RunReport Collect();
  // The report as one JSON object (extra keys never replace the fixed ones).
  static nlohmann::json ToJson(const RunReport& report);
};

}  // namespace hc
