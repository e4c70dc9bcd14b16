#pragma once
// What one aircraft of a strike is given: how long it holds over the crowd, which missile it
// launches, the transform it rides on and whether a second aircraft flies with it.

#include <string>

namespace hc {

class Transform;

struct AirSupport {
  float activeTime = 5.f;      // seconds of the holding phase
  std::string particleObject;  // missile template
  Transform* airVehicleContainer = nullptr;
  bool isDoubleSupport = false;
};

}  // namespace hc
