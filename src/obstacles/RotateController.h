#pragma once
// A bend of the road. Its rotate transform (tagged "Rotater", with a trigger across the road) stands
// where the road leaves the bend, turned to the new heading: the crowd passing it hands the enemies
// over to the next spawner, and an enemy passing it turns to the rotation of its first child. Its
// record is RotaterData (the rotate transform's local position, rotation and scale).

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class RotateController : public Component, public ILevelItemScript, public IRotateController {
 public:
  Ref<GameObject> rotateTransform;

  // The rotate transform, or the bend's own transform when the template has none.
  Transform* GetRotateTransform() override;
  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;
};

}  // namespace hc
