#pragma once
// A rolling metal ball: every frame its body's velocity is its forward x ballSpeed and its mesh turns
// about its own x axis by rotateSpeed degrees per second. It waits inactive until its level system
// (MetalBallSystem) releases it. Its collider's tag "MetallBall" kills soldiers and enemies alike.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Rigidbody;

class MetalBall : public Component {
 public:
  float ballSpeed = 10.f;
  float rotateSpeed = 360.f;
  Ref<GameObject> ballMesh;
  Ref<Rigidbody> ballRB;  // taken at the first frame

  void SetMetalBall(float newBallSpeed, float newRotateSpeed) {
    ballSpeed = newBallSpeed;
    rotateSpeed = newRotateSpeed;
  }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace hc
