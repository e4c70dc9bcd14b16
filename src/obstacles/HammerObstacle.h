#pragma once
// A slamming hammer: from its first frame the hammer slams down to (90, 0, 0) in 1 s (quartic
// ease-in), leaves its smash effect, holds 0.5 s, lifts back to (0, 0, 0) in 1 s (quadratic
// ease-in-out), holds 0.5 s and slams again: one 3 s cycle, forever. The killing is done by the tags
// of the hammer's colliders.

#include <string>

#include "obstacles/ObstacleMotion.h"
#include "platform/Component.h"

namespace hc {

class HammerObstacle : public Component {
 public:
  Ref<GameObject> hammerObject;    // the moving part
  std::string smashParticle;       // effect template
  Ref<GameObject> particleSpawnT;  // where the effect appears

  static constexpr float kSlamSeconds = 1.f;
  static constexpr float kPauseSeconds = 0.5f;
  static constexpr float kCycleSeconds = 3.f;

 protected:
  void Start() override;

 private:
  void Smash();
  EulerPart hammer_;
};

}  // namespace hc
