#pragma once
// The editor's try-out steering: every physics step it sends the pointer's sideways movement (pixels
// x step time x swerveSpeed) to the crowd, or a zero request while steering is off.

#include "platform/Component.h"

namespace hc {

class SwerveInputSystem;

class SwerveMovement : public Component {
 public:
  float swerveSpeed = 0.5f;
  bool canMove = false;

  void StopPlayer();

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  SwerveInputSystem* _swerveInputSystem = nullptr;
};

}  // namespace hc
