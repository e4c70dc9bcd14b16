#pragma once
// The shop's authored names: the weapons' and looks' titles and pictures, the aircraft pictures.

#include <array>
#include <string>

#include "core/WeaponLooks.h"
#include "platform/Color.h"

namespace hc::ShopLooks {

inline constexpr const auto& kWeaponNames = WeaponLooks::kWeaponNames;
inline constexpr std::array<const char*, 6> kLookNames = {"RECRUIT", "TROOPER", "HEAVY", "NINJA", "RANGER", "KNIGHT"};
// Each look's accent, shown on its tile.
inline const std::array<Color, 6> kLookAccents = {Color::FromBytes(230, 236, 246), Color::FromBytes(110, 130, 70),
                                                  Color::FromBytes(150, 150, 160), Color::FromBytes(220, 50, 50),
                                                  Color::FromBytes(150, 100, 50),  Color::FromBytes(255, 206, 70)};
inline constexpr std::array<const char*, 5> kAircraftNames = {"COPTER", "PROP", "JET", "BOMBER", "STEALTH"};

inline std::string WeaponIcon(int n) { return WeaponLooks::IconName(n); }
inline std::string LookIcon(int n) { return "Look" + std::to_string(n); }
inline std::string AircraftIcon(int n) { return "Aircraft" + std::to_string(n); }

}  // namespace hc::ShopLooks
