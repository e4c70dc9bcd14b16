#pragma once
// Reads the primary pointer every frame and keeps how far it moved sideways since the previous frame
// while it is held (pixels). A new press resets the reference so a new touch never jumps.
// The movement is also summed until the steering takes it (TakeMovementX, once per physics step),
// so a drag moves the crowd as far whether a frame runs no physics step, one or several.

#include "platform/Component.h"

namespace hc {

class SwerveInputSystem : public Component {
 public:
  float MoveFactorX() const { return _moveFactorX; }
  // The sideways movement (pixels) since the last call.
  float TakeMovementX() {
    const float x = pendingX_;
    pendingX_ = 0.f;
    return x;
  }

  float _lastFrameFingerPositionX = 0.f;
  float _moveFactorX = 0.f;

 protected:
  void Update() override;

 private:
  float pendingX_ = 0.f;
};

}  // namespace hc
