#pragma once
// The editor's try-out steering: every physics step it sends the pointer's sideways movement since
// the previous step (pixels x step time x swerveSpeed) to the crowd, or a zero request while
// steering is off. Summing the movement between steps keeps a drag's effect the same at any frame
// rate (taking only the last frame's movement lost the frames that ran no step, and counted twice
// those that ran two).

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
