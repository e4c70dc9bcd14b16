#pragma once
// Holder of the road's two edge markers and the main camera, reachable from anywhere. The first one
// created stays; a second one destroys its own object.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Camera;

class EnvironmentController : public Component {
 public:
  static Ref<EnvironmentController> instance;

  Ref<GameObject> pathLeftEdge;
  Ref<GameObject> pathRightEdge;
  Ref<Camera> mainCamera;

 protected:
  void Awake() override;
};

}  // namespace hc
