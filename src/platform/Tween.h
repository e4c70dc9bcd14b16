#pragma once
// Tweens: placeholder of the tweening library; the frame calls Update once after the routine pass.

namespace hc {

class TweenManager {
 public:
  // Advances every live tween by the frame's scaled (or, for unscaled tweens, real) delta.
  void Update(float deltaTime, float unscaledDeltaTime);
  void KillAll();
};

}  // namespace hc
