#pragma once
// Walks the avatar: the on-screen joystick, or the arrows / WASD in the window. Any deflection gives
// full speed; the avatar turns towards where it walks and stays on the base's walkable ground.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc {

class IdleMapController;
class IdlePlayerController;
class UIJoystick;

class JoystickMovement : public Component {
 public:
  float speed = 35.f;
  float rotationSpeed = 720.f;  // degrees per second
  float height = 3.5f;          // the avatar's local height above the base
  Ref<UIJoystick> variableJoystick;
  Ref<IdlePlayerController> player;
  Ref<IdleMapController> map;
  bool isMoving = true;

  void SetJoystickMovement(bool status);
  // The input this step: joystick first, else the keys; (x right, y forward), length 0 or 1.
  Vec2 ReadInput() const;
  bool walking() const { return walking_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  bool walking_ = false;
};

}  // namespace hc
