#pragma once
// Pop-up spikes of the newer kind: the MovedSpike cycle between (0, -0.6, 0) and (0, 0.75, 0).

#include "obstacles/MovedSpike.h"

namespace hc {

class MovedSpikeNew : public MovedSpike {
 public:
  Vec3 LowPoint() const override { return Vec3(0.f, -0.6f, 0.f); }
  Vec3 HighPoint() const override { return Vec3(0.f, 0.75f, 0.f); }
};

}  // namespace hc
