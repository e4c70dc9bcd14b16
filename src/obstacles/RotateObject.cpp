/*
 * Turns its object every frame at the rate a level record may set.
 */
#include "obstacles/RotateObject.h"

#include "platform/Engine.h"

namespace hc {

void RotateObject::SaveData(LevelItemData& data) { data.rotateObject = RotateObjectData{rotateSpeed, rotateVector}; }

void RotateObject::LoadData(const LevelItemData& data) {
  if (!data.rotateObject) return;
  rotateVector = data.rotateObject->rotateVector;
  rotateSpeed = data.rotateObject->rotateSpeed;
}

// With speed 90 about (0, 1, 0), a 0.02 s frame turns it 1.8 degrees.
void RotateObject::Update() { transform().Rotate(rotateVector * (rotateSpeed * Engine::Get().time().deltaTime())); }

}  // namespace hc
