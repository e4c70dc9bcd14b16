#pragma once
// Stands in for the bend of the road (the rotate controller) until the obstacles arrive: carries the
// rotate transform and its record, and the "Rotater" trigger's tag.

#include "level/LevelItemScript.h"
#include "platform/Component.h"

namespace hc {

class PlaceholderBend : public Component, public ILevelItemScript, public IRotateController {
 public:
  Transform* GetRotateTransform() override;
  // The rotate transform's local position, rotation and scale.
  void LoadData(const LevelItemData& record) override;
  void SaveData(LevelItemData& record) override;
};

}  // namespace hc
