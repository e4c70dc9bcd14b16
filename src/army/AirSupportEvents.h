#pragma once
// The air strike's start, as the run camera hears it: raised with the strike's active time in
// seconds. The air support subsystem raises `AirSupportEvents::AirSupportStarted()` when a strike
// begins (its AirSupportController.AirSupportStarted).

#include "platform/Notification.h"

namespace hc {

struct AirSupportEvents {
  static Notification<float>& AirSupportStarted();
};

}  // namespace hc
