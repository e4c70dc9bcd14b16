#pragma once
// A pendulum axe: first frame it swings to (0, 0, 70) in 2 s; then, without pause, to (0, 0, -70)
// when isGoingRight is set and to (0, 0, 70) otherwise, flipping isGoingRight each swing (2 s each,
// cubic ease-in-out).

#include "obstacles/ObstacleMotion.h"
#include "platform/Component.h"

namespace hc {

class AxeObstacle : public Component {
 public:
  Ref<GameObject> axeObject;
  bool isGoingRight = true;

  static constexpr float kSwingSeconds = 2.f;
  static constexpr float kSwingDegrees = 70.f;

 protected:
  void Start() override;

 private:
  EulerPart axe_;
};

}  // namespace hc
