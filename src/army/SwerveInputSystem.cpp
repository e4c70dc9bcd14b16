/*
 * Turns the held pointer's position into sideways steps: a press sets the reference, each held
 * frame adds the difference (100 to 112 adds 12), and release leaves the pending sum untouched.
 */
#include "army/SwerveInputSystem.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace hc {

void SwerveInputSystem::Update() {
  const Input& in = Engine::Get().input();
  const float x = in.pointerPosition().x;
  if (in.GetMouseButtonDown(0)) {
    _lastFrameFingerPositionX = x;
  } else if (in.GetMouseButton(0)) {
    _moveFactorX = x - _lastFrameFingerPositionX;
    pendingX_ += _moveFactorX;
    _lastFrameFingerPositionX = x;
  } else if (in.GetMouseButtonUp(0)) {
    _moveFactorX = 0.f;
  }
}

}  // namespace hc
