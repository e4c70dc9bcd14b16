#pragma once
// Reads the primary pointer every frame and keeps how far it moved sideways since the previous frame
// while it is held (pixels). A new press resets the reference so a new touch never jumps.

#include "platform/Component.h"

namespace hc {

class SwerveInputSystem : public Component {
 public:
  float MoveFactorX() const { return _moveFactorX; }

  float _lastFrameFingerPositionX = 0.f;
  float _moveFactorX = 0.f;

 protected:
  void Update() override;
};

}  // namespace hc
