/*
 * Restores a spawner's data and registers it with the level controller.
 */
#include "level/placeholders/PlaceholderSpawner.h"

#include "core/LevelController.h"

namespace hc {

void PlaceholderSpawner::LoadData(const LevelItemData& record) {
  if (record.enemySpawnerData) data = *record.enemySpawnerData;
  if (LevelController* controller = LevelController::instance.Get()) {
    // Tested before this spawner joins the list, otherwise it would never be empty.
    if (controller->enemySpawners.empty()) gameObject().SetActive(true);
    controller->enemySpawners.emplace_back(&gameObject());
  }
}

}  // namespace hc
