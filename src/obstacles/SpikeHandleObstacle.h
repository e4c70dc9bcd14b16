#pragma once
// A spiked handle that swings down backwards: first frame to (-90, 0, 0) in 1 s (quartic ease-in);
// then, each after a 0.5 s pause, "hold" back up to (0, 0, 0) in 1 s (quadratic ease-in-out) and
// "smash" to (-90, 0, 0) in 1 s (quartic ease-in), in turn: a 3 s cycle from 1 s on.

#include "obstacles/ObstacleMotion.h"
#include "platform/Component.h"

namespace hc {

class SpikeHandleObstacle : public Component {
 public:
  Ref<GameObject> handleObject;

 protected:
  void Start() override;

 private:
  EulerPart handle_;
};

}  // namespace hc
