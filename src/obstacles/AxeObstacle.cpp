#include "obstacles/AxeObstacle.h"

namespace hc {

void AxeObstacle::Start() {
  axe_.Bind(axeObject.Get());
  if (!axe_.part) return;
  const Vec3 left(0.f, 0.f, kSwingDegrees), right(0.f, 0.f, -kSwingDegrees);
  axe_.To(left, kSwingSeconds, Ease::InOutCubic, this);
  float loopStart = kSwingSeconds;
  if (!isGoingRight) {
    // The first decided swing is to where the axe already is: it rests one swing long.
    loopStart += kSwingSeconds;
    Tween::DelayedCall(
        kSwingSeconds, [this] { isGoingRight = true; }, this);
  }
  Tween::Sequence()
      .AppendCallback([this] { isGoingRight = false; })
      .Append(axe_.To(right, kSwingSeconds, Ease::InOutCubic, this))
      .AppendCallback([this] { isGoingRight = true; })
      .Append(axe_.To(left, kSwingSeconds, Ease::InOutCubic, this))
      .SetDelay(loopStart)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
