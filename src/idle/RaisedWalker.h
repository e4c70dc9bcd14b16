#pragma once
// A stickman the barrack has just raised (or a boss from the boss generator): it runs from the
// building's door to its place in the assembly area, then stands there facing the path. The same
// distance a second at any frame rate.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc {

class Animator;

class RaisedWalker : public Component {
 public:
  Vec3 target{0.f};       // its place, in its parent's space
  float speed = 12.f;     // units a second
  float restYaw = 160.f;  // its heading once there, degrees
  Ref<Animator> animator;

  bool arrived() const { return arrived_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool arrived_ = false;
};

}  // namespace hc
