/*
 * Keeps one process-wide table of named callbacks and builds a report by passing a single
 * RunReport through them in turn, so a later callback sees, and may overwrite, what an earlier one
 * wrote.
 */
#include "app/lib/RunSummary.h"

#include <map>

namespace hc {
namespace {
std::map<std::string, RunSummary::Provider>& Providers() {
  static std::map<std::string, RunSummary::Provider> providers;
  return providers;
}
}  // namespace

void RunSummary::SetProvider(const std::string& name, Provider provider) {
  if (provider)
    Providers()[name] = std::move(provider);
  else
    Providers().erase(name);
}

void RunSummary::RemoveProvider(const std::string& name) { Providers().erase(name); }
bool RunSummary::HasProvider(const std::string& name) { return Providers().count(name) != 0; }
void RunSummary::ClearProviders() { Providers().clear(); }

RunReport RunSummary::Collect() {
  RunReport r;
  // A copy: a provider may register or remove providers.
  const auto providers = Providers();
  for (const auto& [name, p] : providers) p(r);
  return r;
}

nlohmann::json RunSummary::ToJson(const RunReport& r) {
  // Extra keys go in first so that the fixed ones below win over any of the same name; an extra
  // that is not an object is dropped.
  nlohmann::json j = r.extra.is_object() ? r.extra : nlohmann::json::object();
  j["level"] = r.level;
  j["levelId"] = r.levelId;
  j["result"] = r.result;
  j["headCount"] = r.headCount;
  j["enemiesKilled"] = r.enemiesKilled;
  return j;
}

}  // namespace hc
