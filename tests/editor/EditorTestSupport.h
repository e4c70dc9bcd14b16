#pragma once
// The game's templates, registered once for the editor's tests (they build real levels).

#include "army/ArmyTemplates.h"
#include "combat/CombatTemplates.h"
#include "core/GameLayers.h"
#include "enemies/EnemyTemplates.h"
#include "finish/FinishTemplates.h"
#include "level/LevelScene.h"
#include "obstacles/ObstacleTemplates.h"

namespace hc::test {

inline void RegisterGameTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  GameLayers::NameLayers();
  RegisterFinishTemplates();
  RegisterLevelScene();
  RegisterArmyTemplates();
  RegisterCombat();
  RegisterEnemies();
  RegisterObstacles();
}

}  // namespace hc::test
