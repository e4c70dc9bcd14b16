#pragma once
// The enemies' template recipes.
//
//   "Enemy.Normal", "Enemy.Big", "Enemy.Boss", "Enemy.Bomber", "Enemy.Ninja", "Enemy.Replacement"
//                                the enemy kinds, by the names the pool keeper asks for
//   "Enemy"                      an ordinary enemy (what a stickman touched by an enemy becomes)
//   "Enemy.BrokenShield", "Enemy.BombExplosion", "Enemy.BlueSlash", "Enemy.KillEffect"
//                                the effects of a broken shield, a bomb, a ninja's cut and a kill
//   "LevelItem.EnemySpawner"     the wave spawner (level item 9), stored inactive
//   "LevelItem.EnemyGroupSpawner" the idle pack (level item 10)
//
// RegisterEnemies() registers them all (it replaces the level's stand-in spawner).

#include "enemies/EnemyRules.h"

namespace hc {

class GameObject;

void RegisterEnemyTemplates();
void RegisterEnemies();

// Builds an enemy of `type` on `root` (tag and layer "Enemy", body, animator, trigger capsule,
// rigid body without gravity, navigation agent, and the kind's pieces).
void BuildEnemy(GameObject& root, EnemyType type);

}  // namespace hc
