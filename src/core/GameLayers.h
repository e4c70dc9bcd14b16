#pragma once
// The game's physics layers and which of them meet. Soldiers, enemies and bullets come in the
// thousands; pairs that never react (soldier with soldier, bullet with bullet or with the soldier
// that fired it, enemy with enemy) are kept out of the physics step altogether, and the crowd's
// sight only ever meets enemies.

namespace hc::GameLayers {

inline constexpr int kCharacter = 8;  // "Character": soldiers and bosses of the crowd
inline constexpr int kEnemy = 9;      // "Enemy"
inline constexpr int kBullet = 10;    // "Bullet"
inline constexpr int kSight = 11;     // "Sight": the crowd's sight trigger

// Names the layers (once per process, before any template is built).
void NameLayers();
// Sets the collision matrix of the running engine's physics (once per game scene).
void ApplyCollisionMatrix();

}  // namespace hc::GameLayers
