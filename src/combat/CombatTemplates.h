#pragma once
// The combat templates and the pool keeper of the game scene.
//
// Templates (registered by RegisterCombatTemplates):
//   "BulletBase"               a pooled bullet, shaped as any type 0 to 12 (ShapeBullet), made inactive
//   "SpriteBulletBase"         the same with flat sprite bullets (small devices, "bullet_optimization_on")
//   "BulletExplosionBase"      a pooled explosion effect of any bullet type (ShapeExplosion), inactive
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
// Gives an inactive pooled bullet the look and behaviour of bullet type `type`: the shot's mesh and
// material, its collider (a capsule for the piercing shot, a sphere otherwise), gravity, trail and a
// fresh placement; the explosion's effect and size.
// False (and nothing changed) when the object lacks one of those parts.
bool ShapeBullet(GameObject& bullet, int type, bool sprite);
bool ShapeExplosion(GameObject& effect, int type);
// Makes the meshes' names and the materials of every shot look known (the pool keeper calls it
// behind the loading screen), so the first shot of a type in the middle of a fight allocates nothing.
void PrepareShotLooks();
void BuildGunPickup(GameObject& root, int weapon);

}  // namespace hc
