#pragma once
// The eight kinds of building of the idle base. The number is an index (price lists, the base's
// places) and part of stored keys, so it never changes.

#include <string>

namespace hc {

enum class IdleBuildingType {
  Barrack = 0,
  Shop = 1,
  Achievement = 2,
  Bank = 3,
  Hangar = 4,
  BossGenerator = 5,
  Blacksmith = 6,
  Statue = 7
};

inline constexpr int kIdleBuildingTypeCount = 8;

inline const char* IdleBuildingName(IdleBuildingType type) {
  static constexpr const char* kNames[kIdleBuildingTypeCount] = {"Barrack", "Shop",          "Achievement", "Bank",
                                                                 "Hangar",  "BossGenerator", "Blacksmith",  "Statue"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < kIdleBuildingTypeCount ? kNames[i] : "Unknown";
}

}  // namespace hc
