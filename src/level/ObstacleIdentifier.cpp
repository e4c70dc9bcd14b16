/*
 * Copies the obstacle id into an item's optional obstacle record and back again.
 */
#include "level/ObstacleIdentifier.h"

namespace hc {

void ObstacleIdentifier::SaveData(LevelItemData& data) { data.obstacleData = ObstacleData{obstacleID}; }

void ObstacleIdentifier::LoadData(const LevelItemData& data) {
  if (data.obstacleData) obstacleID = data.obstacleData->obstacleId;
}

}  // namespace hc
