#pragma once
// A chopping axe on a handle: first frame, down to (90, 0, 0) in 1 s (quartic ease-in); then, each
// after a 0.5 s pause, "hold" to (90, 0, 0) in 1 s (quadratic ease-in-out) and "smash" to (0, 0, 0)
// in 1 s (quartic ease-in), in turn. The first hold finds the axe already there, so the axe rests
// from 1 s to 3 s; from then on one cycle lasts 3 s.

#include "obstacles/ObstacleMotion.h"
#include "platform/Component.h"

namespace hc {

class AxeHandler : public Component {
 public:
  Ref<GameObject> handleObject;

 protected:
  void Start() override;

 private:
  EulerPart handle_;
};

}  // namespace hc
