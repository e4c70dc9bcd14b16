/*
 * Starts two tweens on one part: a single opening swing, and an endless back-and-forth sequence
 * that waits for it.
 */
#include "obstacles/SpikeHandleObstacle.h"

namespace hc {

void SpikeHandleObstacle::Start() {
  handle_.Bind(handleObject.Get());
  if (!handle_.part) return;
  const Vec3 down(-90.f, 0.f, 0.f);
  handle_.To(down, 1.f, Ease::InQuart, this);
  // The 1 s delay equals the opening swing's length, so the two do not turn the part at once.
  Tween::Sequence()
      .AppendInterval(0.5f)
      .Append(handle_.To(Vec3(0.f), 1.f, Ease::InOutQuad, this))
      .AppendInterval(0.5f)
      .Append(handle_.To(down, 1.f, Ease::InQuart, this))
      .SetDelay(1.f)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
