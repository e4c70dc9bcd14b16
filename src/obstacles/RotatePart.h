#pragma once
// One spinning part of an animation (the air strike's propellers): StartRotatingAnimation(t) turns
// the part from its current local angles by rotateAxis x 360 x t x rotateSpeed degrees over t
// seconds (linear, turns beyond 360 degrees included); StopAnimation() kills that tween. A plain
// record: copy it freely, the tween holds only a handle to the part.

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace hc {

class GameObject;
class Transform;

class RotatePart {
 public:
  RotatePart() = default;
  RotatePart(Transform* part, float speed, const Vec3& axis);

  Transform* rotatePart = nullptr;
  float rotateSpeed = 1.f;  // turns per second
  Vec3 rotateAxis{0.f, 0.f, 1.f};
  TweenHandle rotateAnim;

  void StartRotatingAnimation(float activeTime);
  void StopAnimation();

 private:
  Ref<GameObject> owner_;  // the part's object: a destroyed part is never written
};

}  // namespace hc
