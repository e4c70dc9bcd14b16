#include "platform/Analytics.h"

namespace hc {

void Analytics::LogEvent(AnalyticsEvent) {}

}  // namespace hc
