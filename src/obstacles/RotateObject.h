#pragma once
// A rotating part: every frame it turns by rotateVector x rotateSpeed x frame time degrees about its
// own axes. Its record is RotateObjectData (rotateSpeed, rotateVector).

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

class RotateObject : public Component, public ILevelItemScript {
 public:
  Vec3 rotateVector{0.f, 1.f, 0.f};
  float rotateSpeed = 90.f;

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Update() override;
};

}  // namespace hc
