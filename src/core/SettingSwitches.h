#pragma once
// The player's on/off settings in the preference store ("Sound", "Vibration"): 1 is on, any other
// integer off. A key missing or stored as another type reads as on (the first run writes both as
// 1), and a wrong type is logged once per key.

#include <string>

namespace hc {

class SettingSwitches {
 public:
  static bool IsOn(const std::string& key);
  // Forgets which keys were logged (tests).
  static void ResetWarnings();
};

}  // namespace hc
