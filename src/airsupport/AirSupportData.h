#pragma once
// The look of air support: the five aircraft and their missiles (template names, one per model
// index), the explosion where a missile lands, and the colours and icons the upgrade row and the
// shop's air support tab show.

#include <array>
#include <string>

#include "platform/Color.h"

namespace hc {

struct AirSupportData {
  static constexpr int kModelCount = 5;

  Color newManPowerColor = Color::FromBytes(38, 178, 170);
  Color newBossColor = Color::FromBytes(150, 96, 226);
  std::string newManPowerIcon = "Soldier";
  std::string newBossIcon = "Crown";
  std::array<std::string, kModelCount> shopItemIcons{"Plane", "Plane", "Plane", "Plane", "Plane"};
  std::array<std::string, kModelCount> shopLockedIcons{"Lock", "Lock", "Lock", "Lock", "Lock"};
  std::array<std::string, kModelCount> modelPrefabs{"AirSupport.Aircraft0", "AirSupport.Aircraft1",
                                                    "AirSupport.Aircraft2", "AirSupport.Aircraft3",
                                                    "AirSupport.Aircraft4"};
  std::array<std::string, kModelCount> fireParticles{"AirSupport.Missile0", "AirSupport.Missile1",
                                                     "AirSupport.Missile2", "AirSupport.Missile3",
                                                     "AirSupport.Missile4"};
  std::string explosionParticle = "AirSupport.Explosion";

  // The aircraft's names as the shop shows them.
  static constexpr std::array<const char*, kModelCount> kModelNames{"PROPELLER", "HELICOPTER", "JET", "BOMBER",
                                                                    "STEALTH"};

  static const AirSupportData& Default();
};

}  // namespace hc
