#pragma once
// A spiked platform sliding across the road: first frame to rightSide's world position in 2 s, then
// to leftSide and rightSide in turn, 2 s each, linear, without pause.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc {

class SpikeRoad : public Component {
 public:
  Ref<GameObject> leftSide;
  Ref<GameObject> rightSide;
  Ref<GameObject> roadPlatform;
  Vec3 targetPos{0.f};
  bool isGoingRight = true;

  static constexpr float kMoveSeconds = 2.f;

 protected:
  void Start() override;
};

}  // namespace hc
