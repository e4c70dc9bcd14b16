/*
 * Hands out one shared, read-only set of the built-in looks, created on first use.
 */
#include "airsupport/AirSupportData.h"

namespace hc {

const AirSupportData& AirSupportData::Default() {
  static const AirSupportData data;
  return data;
}

}  // namespace hc
