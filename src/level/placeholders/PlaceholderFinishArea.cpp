/*
 * Registers the finish area's child transforms with the level controller and drops the area to
 * height zero in the new level system. Without a controller neither step happens.
 */
#include "level/placeholders/PlaceholderFinishArea.h"

#include "core/LevelController.h"

namespace hc {

void PlaceholderFinishArea::LoadData() {
  LevelController* controller = LevelController::instance.Get();
  if (!controller) return;
  // OnEnable can run more than once, so old entries go first to avoid duplicates.
  controller->finishTs.clear();
  if (Transform* places = transform().Find("FinishPlaces"))
    for (Transform* place : places->children()) controller->finishTs.emplace_back(&place->gameObject());
  if (Transform* target = transform().Find("EnemyFinish")) controller->enemyFinishT = &target->gameObject();
}

void PlaceholderFinishArea::Start() {
  LevelController* controller = LevelController::instance.Get();
  if (!controller || !controller->isNewLevelSystem) return;
  Vec3 p = transform().position();
  p.y = 0.f;
  transform().SetPosition(p);
}

}  // namespace hc
