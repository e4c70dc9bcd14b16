#pragma once
// How each of the thirteen weapons looks: its name (shop tile, pick-up), its model in the soldiers'
// hands and the look of the shot it fires (weapon n fires bullet type n). The meshes are named in
// GameMeshes.h and built by the front-end (src/app/lib/WeaponLookMeshes.cpp); this table is what
// the soldier, bullet and pick-up templates read.
//
// Guns are drawn far larger than life: the run camera looks at the crowd from well behind and above,
// where a true-to-scale pistol would be a dark speck. Each weapon has one strong colour of its own
// so the crowd's weapon reads at a glance.

#include <array>
#include <string>

#include "platform/Color.h"

namespace hc::WeaponLooks {

inline constexpr int kWeaponCount = 13;
// The models are built at a size that reads on a weapon pick-up; the soldiers carry them larger
// still, since a crowd is seen from further away.
inline constexpr float kHeldScale = 1.5f;

// Shown on the shop's weapon tiles and above the weapon pick-ups.
inline constexpr std::array<const char*, kWeaponCount> kWeaponNames = {
    "PISTOL", "TRIPLE",  "RIFLE",  "SMG", "FLAME",  "GRENADE", "SHOTGUN",
    "LASER",  "MINIGUN", "SNIPER", "AXE", "ROCKET", "PLASMA"};

struct WeaponLook {
  float muzzle;      // distance of the muzzle ahead of the grip, along the model's +Z
  Color shotColor;   // the shot's own colour (the parts of its mesh that carry none)
  bool shotGlows;    // tracers, beams, fire and plasma are drawn unlit
  float trailTime;   // seconds of trail behind the shot; 0: none
  float trailWidth;  // the trail's width
  Color trailColor;
};

inline const std::array<WeaponLook, kWeaponCount> kLooks = {{
    /* PISTOL */ {0.42f, Color::FromBytes(255, 206, 60), true, 0.f, 0.f, Colors::kClear},
    /* TRIPLE */ {0.56f, Color::FromBytes(255, 140, 40), true, 0.f, 0.f, Colors::kClear},
    /* RIFLE */ {0.78f, Color::FromBytes(150, 255, 90), true, 0.f, 0.f, Colors::kClear},
    /* SMG */ {0.44f, Color::FromBytes(90, 180, 255), true, 0.f, 0.f, Colors::kClear},
    /* FLAME */ {0.74f, Color::FromBytes(255, 96, 24), true, 0.f, 0.f, Colors::kClear},
    /* GRENADE */ {0.f, Color::FromBytes(80, 110, 56), false, 0.f, 0.f, Colors::kClear},
    /* SHOTGUN */ {0.82f, Color::FromBytes(255, 70, 60), true, 0.f, 0.f, Colors::kClear},
    /* LASER */ {0.64f, Color::FromBytes(60, 235, 255), true, 0.f, 0.f, Colors::kClear},
    /* MINIGUN */ {0.82f, Color::FromBytes(255, 240, 120), true, 0.f, 0.f, Colors::kClear},
    /* SNIPER */ {1.27f, Color::FromBytes(235, 245, 255), true, 0.15f, 0.12f, Color::FromBytes(170, 220, 255)},
    /* AXE */ {0.f, Color::FromBytes(200, 206, 216), false, 0.f, 0.f, Colors::kClear},
    /* ROCKET */ {0.82f, Color::FromBytes(220, 60, 50), false, 0.35f, 0.22f, Color::FromBytes(170, 170, 175)},
    /* PLASMA */ {0.58f, Color::FromBytes(240, 90, 255), true, 0.2f, 0.18f, Color::FromBytes(240, 90, 255)},
}};

// The weapon's picture for the interface ("Weapon0" ..), drawn by the front-end from its model.
inline std::string IconName(int weapon) { return "Weapon" + std::to_string(weapon); }

inline bool IsWeapon(int weapon) { return weapon >= 0 && weapon < kWeaponCount; }
// The look of a weapon; a number outside the table reads as the nearest end of it.
inline const WeaponLook& LookOf(int weapon) {
  return kLooks[static_cast<size_t>(weapon < 0 ? 0 : (weapon >= kWeaponCount ? kWeaponCount - 1 : weapon))];
}
inline const char* NameOf(int weapon) {
  return kWeaponNames[static_cast<size_t>(weapon < 0 ? 0 : (weapon >= kWeaponCount ? kWeaponCount - 1 : weapon))];
}

}  // namespace hc::WeaponLooks
