#pragma once
// The damage upgrade: a bullet's base damage (by type) raised by the damage upgrade level
// "DamagePowerLevel":
//   damage = base + (base / percent) x level, in floating point,
// where percent is the remote value "DamagePower_Upgrade_Percent". The enemy divides the result by
// the game difficulty.
//
// The rate-of-fire upgrade belongs to the weapon record the soldier carries (Gun::UpgradedFireRate in
// src/army/Gun.h).

#include <string>

namespace hc {

namespace WeaponKeys {
inline const std::string kDamagePowerPercent = "DamagePower_Upgrade_Percent";
}  // namespace WeaponKeys

namespace WeaponFormulas {

// The base damage of a bullet type: 4 for type 5, 2 for types 8 to 10, 1 otherwise (also outside
// the table).
float BaseDamage(int bulletType);

// base + (base / percent) x level. A level of 0 deals the base; a percent that is not positive
// raises nothing.
float UpgradedDamage(float baseDamage, int level, int percent);

// The upgrade values of the running game: the preference level and the remote percent (from the
// remote config manager when the scene has one, otherwise from the remote settings store, default
// 10). A percent that is not positive is logged once and raises nothing.
int DamagePowerLevel();
int DamagePowerPercent();

// The damage a bullet of this type deals now, before the difficulty division.
float BulletDamage(int bulletType);

}  // namespace WeaponFormulas
}  // namespace hc
