#pragma once
// What the enemies ask of subsystems that come later (the pits of the level systems, the services'
// dead-enemy counter and haptics, device quality, the player's enemy colour, the remote switch of
// the optimised figures), and the links the enemies give the army and the bullets.
//
// Each link is a plain function that the owning subsystem replaces when it starts. The defaults keep
// the enemies working on their own: a "PoolSystem" pit drops an enemy while its PoolSystem is open
// (and is told DropEnemy), a volume without one always does; dead enemies are counted here, the
// light and medium haptics go to SessionSignals::OnVibrate, quality is DeviceQualityManager's, the
// enemy colour is the default red and the remote switches are read from RemoteConfigManager.
//
// Install() points the army's `setFinishSettings` and `addCollectableEnemy` at the current
// EnemySpawner and the bullets' `enemyState` at Enemy::isDie. Every enemy and spawner calls it
// when it wakes, so a scene with enemies is always wired.

#include <functional>

#include "platform/Color.h"
#include "platform/GameObject.h"

namespace hc {

struct EnemyLinks {
  // An enemy touched an object tagged "PoolSystem": true when that pit is open (it has been told
  // that an enemy drops in), false when it is closed and the enemy runs over it.
  std::function<bool(GameObject& pit)> dropIntoPit;
  // One more enemy died (the services' dead-enemy counter).
  std::function<void()> countDeadEnemy;
  // Medium-low or low device quality: no haptic pulse on enemy deaths.
  std::function<bool()> isMediumLowQuality;
  // Low device quality: a truck hit by a bullet does not flash.
  std::function<bool()> isLowQuality;
  std::function<void()> lightHaptic;
  // The pulse of a truck going up in flames.
  std::function<void()> mediumHaptic;
  // The body colour of living enemies (the player's choice on the colour wheel).
  std::function<Color()> enemyColor;
  // The remote switch "optimized_stickman_active" (group packs use their second template set).
  std::function<bool()> optimizedStickmanActive;
  // The remote switch "Truck_Enemy_NavMesh_Radius_On": truck passengers walk with a 0.15 radius
  // instead of 0.5.
  std::function<bool()> truckEnemyNavMeshRadiusOn;

  // Enemies counted by the default `countDeadEnemy`.
  int deathEnemyCounter = 0;

  static EnemyLinks& Get();
  // Back to the defaults (tests, a new engine).
  static void Reset();
  // Wires the army's and the bullets' links to the enemies (idempotent).
  static void Install();

  // The colour living enemies have when the player chose none.
  static Color DefaultEnemyColor() { return Color::FromBytes(214, 48, 49); }
};

}  // namespace hc
