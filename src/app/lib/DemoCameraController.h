#pragma once
// Keeps the demo camera behind and above its target after everything has moved.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc::app {

class DemoCameraController : public Component {
 public:
  Ref<GameObject> target;
  Vec3 offset{0.f, 17.f, -17.f};
  float pitch = 38.f;
  float followSharpness = 8.f;

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace hc::app
