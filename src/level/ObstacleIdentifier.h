#pragma once
// The identity of a hazard in the level's loss statistics: a soldier killed by a hazard reports the
// obstacleID found on the hazard or its parents.

#include "level/LevelItemScript.h"
#include "platform/Component.h"

namespace hc {

class ObstacleIdentifier : public Component, public ILevelItemScript {
 public:
  explicit ObstacleIdentifier(int id = 0) : obstacleID(id) {}

  int obstacleID = 0;

  void SaveData(LevelItemData& data) override;
  // An item saved without an identity keeps the template's id.
  void LoadData(const LevelItemData& data) override;
};

}  // namespace hc
