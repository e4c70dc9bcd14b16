#pragma once
// The thirteen bullet types: how each flies, how long it lives, what it deals and what a hit does to
// it. A bullet base (and an explosion base) shapes its one child as the type a shot asks for.

#include <array>
#include <cstdint>

namespace hc {

inline constexpr int kBulletTypeCount = 13;

enum class BulletFlight : uint8_t {
  Straight,      // flies along its forward at its speed, keeping its vertical velocity
  Thrown,        // one impulse forward and up (a grenade), then free physics flight
  Lobbed,        // a softer, higher impulse, then free physics flight
  ReturningAxe,  // flies out, stops after a moment and flies back to its thrower's hand
  Boomerang,     // flies straight and turns to the next enemy after a hit
};

enum class BulletHit : uint8_t {
  HandBack,             // goes back to the pool, no effect
  EffectHandBack,       // explosion effect, back to the pool
  EffectPatchHandBack,  // explosion effect and a burning ground patch, back to the pool
  PassThrough,          // the first three hits do nothing to it, the fourth returns it without effect
  AxeKeepsFlying,       // effect, flies on; the fourth hit sends it back at once
  Retarget,             // effect; after hits one and two it turns to the nearest other enemy
};

struct BulletKind {
  BulletFlight flight;
  float speed;       // units per second along its forward (straight, axe and boomerang flights)
  float lifetime;    // seconds before it is handed back unused; 0: no limit
  float baseDamage;  // before the damage upgrade and the difficulty division
  BulletHit hit;
  float impulseForward;  // thrown and lobbed: along the crowd's forward
  float impulseUp;       // thrown and lobbed: along world up
};

inline constexpr std::array<BulletKind, kBulletTypeCount> kBulletKinds{{
    /* 0 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::HandBack, 0.f, 0.f},
    /* 1 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::HandBack, 0.f, 0.f},
    /* 2 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::EffectHandBack, 0.f, 0.f},
    /* 3 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::HandBack, 0.f, 0.f},
    /* 4 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::EffectPatchHandBack, 0.f, 0.f},
    /* 5 */ {BulletFlight::Thrown, 0.f, 2.5f, 4.f, BulletHit::EffectHandBack, 18.f, 2.f},
    /* 6 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::EffectHandBack, 0.f, 0.f},
    /* 7 */ {BulletFlight::Straight, 30.f, 1.5f, 1.f, BulletHit::EffectPatchHandBack, 0.f, 0.f},
    /* 8 */ {BulletFlight::Straight, 30.f, 1.5f, 2.f, BulletHit::EffectHandBack, 0.f, 0.f},
    /* 9 */ {BulletFlight::Straight, 85.f, 1.5f, 2.f, BulletHit::PassThrough, 0.f, 0.f},
    /* 10 */ {BulletFlight::ReturningAxe, 20.f, 0.f, 2.f, BulletHit::AxeKeepsFlying, 0.f, 0.f},
    /* 11 */ {BulletFlight::Lobbed, 0.f, 4.f, 1.f, BulletHit::EffectHandBack, 5.f, 3.5f},
    /* 12 */ {BulletFlight::Boomerang, 20.f, 1.5f, 1.f, BulletHit::Retarget, 0.f, 0.f},
}};

inline constexpr bool IsBulletType(int type) { return type >= 0 && type < kBulletTypeCount; }
// The kind of a type; a type outside the table reads as the nearest end of it.
inline const BulletKind& BulletKindOf(int type) {
  return kBulletKinds[static_cast<size_t>(type < 0 ? 0 : (type >= kBulletTypeCount ? kBulletTypeCount - 1 : type))];
}

// Axe: seconds of flight out before it turns back, and its speed on the way back.
inline constexpr float kAxeOutwardSeconds = 0.75f;
inline constexpr float kAxeReturnSpeed = 33.f;
// The axe counts as back in the hand within this squared distance.
inline constexpr float kAxeCatchDistanceSq = 0.005f;
// Hits after which the pass-through bullet is returned and the axe turns back.
inline constexpr int kPassThroughHits = 3;
inline constexpr int kAxeTurnBackHit = 4;
// Boomerang: hits after which it still looks for a new target, and how far it looks.
inline constexpr int kBoomerangRetargets = 2;
inline constexpr float kBoomerangRange = 6.f;
// Burning patch: its height, the time it burns at full size and the time it shrinks away.
inline constexpr float kPatchHeight = 0.2f;
inline constexpr float kPatchBurnSeconds = 1.f;
inline constexpr float kPatchShrinkSeconds = 0.3f;
// An explosion effect is shown this long before it goes back to the pool.
inline constexpr float kExplosionSeconds = 0.5f;

}  // namespace hc
