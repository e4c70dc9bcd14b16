/*
 * Builds the spikes' whole motion on the first frame: one sinking move, then an endless
 * rise-and-sink sequence whose delay equals the length of what comes before it.
 */
#include "obstacles/MovedSpike.h"

#include <algorithm>

#include "platform/Tween.h"

namespace hc {

void MovedSpike::Start() {
  GameObject* spike = spikeObject.Get();
  if (!spike) return;
  Transform& t = spike->transform();
  // A negative startDelay counts as 0.
  const float delay = std::max(0.f, startDelay);
  Tween::LocalMove(t, LowPoint(), kSinkSeconds).SetEase(Ease::Linear).SetDelay(delay);
  // With startDelay 0.5 the loop begins at 1.1 s, or at 2.1 s when isGoingDown starts out false.
  float loopStart = delay + kSinkSeconds;
  if (!isGoingDown) {
    // The first step sinks spikes that are already down: they rest 0.4 + 0.6 s longer.
    loopStart += kHighWait + kSinkSeconds;
    Tween::DelayedCall(
        loopStart, [this] { isGoingDown = true; }, this);
  }
  Tween::Sequence()
      .AppendInterval(kLowWait)
      .AppendCallback([this] { isGoingDown = false; })
      .Append(Tween::LocalMove(t, HighPoint(), kRiseSeconds).SetEase(Ease::Linear))
      .AppendInterval(kHighWait)
      .AppendCallback([this] { isGoingDown = true; })
      .Append(Tween::LocalMove(t, LowPoint(), kSinkSeconds).SetEase(Ease::Linear))
      .SetDelay(loopStart)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
