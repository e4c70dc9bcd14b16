#pragma once
// A wandering spinner: it remembers where it started, then keeps walking to random points within
// 3.5 units sideways and 2 units along the road of that start, at 1.5 units per second (linear),
// picking the next point on arrival.

#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

class Spinner : public Component {
 public:
  Vec3 defaultPos{0.f};
  Vec3 targetPos{0.f};

  static constexpr float kSpeed = 1.5f;
  static constexpr float kRangeX = 3.5f;
  static constexpr float kRangeZ = 2.f;

 protected:
  void Start() override;

 private:
  void NextMove();
};

}  // namespace hc
