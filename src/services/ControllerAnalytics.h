#pragma once
// Start-up of the analytics service and the advertisement impression reports. The game's events go
// to the engine's analytics sink (the JSON-lines file in the window and headless runs), which needs
// no dependency check; the start-up logs which sink is in use. Every advertisement shown reports
// "ad_impression" and "custom_ad_impression" with its platform, source, unit, format, value,
// currency and precision.

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class ControllerAnalytics : public Component {
 public:
  static inline Ref<ControllerAnalytics> Instance;
  static void ReportImpression(const std::string& format);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hc
