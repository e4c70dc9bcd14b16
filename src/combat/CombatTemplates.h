#pragma once
// The combat templates and the pool keeper of the game scene.
//
// Templates (registered by RegisterCombatTemplates):
//   "BulletBase"               regular bullets: child N is the bullet of type N (0 to 12)
//   "SpriteBulletBase"         the same with flat sprite bullets (small devices, "bullet_optimization_on")
//   "BulletExplosionBase"      child N is the explosion effect of bullet type N
//   "LavaGround"               the burning patch of the fire bullets (tag "FireGround")
//   "LevelItem.GunPickup0" ... "LevelItem.GunPickup12"   weapon pick-ups (level items 16 to 28); child 0
//                              is the "new" badge, hidden until a gun spawner shows it
//
// RegisterCombat() registers them and adds the pool keeper ("PoolController") to every game scene.

namespace hc {

class GameObject;

void RegisterCombatTemplates();
void RegisterCombat();

// Builds a bullet base (sprite bullets or regular ones) on `root`.
void BuildBulletBase(GameObject& root, bool sprite);
void BuildExplosionBase(GameObject& root);
void BuildGunPickup(GameObject& root, int weapon);

}  // namespace hc
