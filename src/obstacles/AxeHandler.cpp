#include "obstacles/AxeHandler.h"

namespace hc {

void AxeHandler::Start() {
  handle_.Bind(handleObject.Get());
  if (!handle_.part) return;
  const Vec3 down(90.f, 0.f, 0.f);
  handle_.To(down, 1.f, Ease::InQuart, this);
  // 1 s down, 0.5 s pause, the hold that does not move (1 s), 0.5 s pause: the first smash at 3 s.
  Tween::Sequence()
      .Append(handle_.To(Vec3(0.f), 1.f, Ease::InQuart, this))
      .AppendInterval(0.5f)
      .Append(handle_.To(down, 1.f, Ease::InOutQuad, this))
      .AppendInterval(0.5f)
      .SetDelay(3.f)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
