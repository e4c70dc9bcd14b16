/*
 * Reports each advertisement impression as two events with the same fields, through EventManager.
 * ReportImpression is static and uses no instance, so it works without the component in the scene.
 */
#include "services/ControllerAnalytics.h"

#include "core/EventManager.h"
#include "core/GameManager.h"

namespace hc {

void ControllerAnalytics::Awake() { Instance = this; }

void ControllerAnalytics::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ControllerAnalytics::ReportImpression(const std::string& format) {
  const GameManager* gm = GameManager::Instance.Get();
  // activeLevel counts from 0 and the report from 1, so 4 is sent as 5; without a game manager it
  // is 1.
  const int level = gm ? gm->activeLevel + 1 : 1;
  // The local stand-in earns nothing: its value is 0 and exact.
  for (const char* name : {"ad_impression", "custom_ad_impression"})
    EventManager::Log(name, level,
                      {{"ad_platform", std::string("local")},
                       {"ad_source", std::string("stand-in")},
                       {"ad_unit_name", std::string("rewarded")},
                       {"ad_format", format},
                       {"value", 0.f},
                       {"currency", std::string("USD")},
                       {"precision", std::string("exact")}});
}

}  // namespace hc
