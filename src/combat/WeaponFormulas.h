#pragma once
// The damage and rate-of-fire upgrades.
//
// Damage: a bullet's base damage (by type) raised by the damage upgrade level "DamagePowerLevel":
//   damage = base + (base / percent) x level, in floating point,
// where percent is the remote value "DamagePower_Upgrade_Percent". The enemy divides the result by
// the game difficulty.
//
// Rate of fire: a weapon's shots per minute raised by the fire-rate upgrade level "FireRateLevel":
//   fireRate = base + level x (base div percent), with an integer division,
// where percent is the remote value "FireRate_Upgrade_Percent". The raise is always taken from the
// weapon's own base value, so taking the same weapon up again gives the same rate (a raise stored
// back into the record and raised again would climb with every pick-up of the run).

#include <string>

namespace hc {

namespace WeaponKeys {
inline const std::string kFireRatePercent = "FireRate_Upgrade_Percent";
inline const std::string kDamagePowerPercent = "DamagePower_Upgrade_Percent";
}  // namespace WeaponKeys

namespace WeaponFormulas {

// The base damage of a bullet type: 4 for type 5, 2 for types 8 to 10, 1 otherwise (also outside
// the table).
float BaseDamage(int bulletType);

// base + (base / percent) x level. A level of 0 deals the base; a percent that is not positive
// raises nothing.
float UpgradedDamage(float baseDamage, int level, int percent);

// base + level x (base div percent), at least 1 shot per minute. A level of 0 or a percent that is
// not positive leaves the base.
int UpgradedFireRate(int baseFireRate, int level, int percent);

// The upgrade values of the running game: the preference levels and the remote percents (from the
// remote config manager when the scene has one, otherwise from the remote settings store, default
// 10). A percent that is not positive is logged once and raises nothing.
int DamagePowerLevel();
int DamagePowerPercent();
int FireRateLevel();
int FireRatePercent();

// The damage a bullet of this type deals now, before the difficulty division.
float BulletDamage(int bulletType);
// The fire rate a weapon of this base rate fires at now.
int FireRate(int baseFireRate);

}  // namespace WeaponFormulas
}  // namespace hc
