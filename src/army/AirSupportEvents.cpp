/*
 * Keeps one shared strike notification, built on the first call.
 */
#include "army/AirSupportEvents.h"

namespace hc {

Notification<float>& AirSupportEvents::AirSupportStarted() {
  static Notification<float> n;
  return n;
}

}  // namespace hc
