#pragma once
// Pop-up spikes: after startDelay the spikes sink to their low point in 0.6 s; then forever: while
// isGoingDown is set, wait 1 s and rise to the high point in 0.2 s; otherwise wait 0.4 s and sink in
// 0.6 s; isGoingDown flips each time (all linear). One cycle lasts 2.2 s. MovedSpikeNew uses other
// low and high points.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc {

class MovedSpike : public Component {
 public:
  Ref<GameObject> spikeObject;
  float startDelay = 0.f;  // seconds
  bool isGoingDown = true;

  static constexpr float kSinkSeconds = 0.6f;
  static constexpr float kRiseSeconds = 0.2f;
  static constexpr float kLowWait = 1.f;
  static constexpr float kHighWait = 0.4f;

  virtual Vec3 LowPoint() const { return Vec3(0.f, -1.2f, 0.f); }
  virtual Vec3 HighPoint() const { return Vec3(0.f, 0.15f, 0.f); }

 protected:
  void Start() override;
};

}  // namespace hc
