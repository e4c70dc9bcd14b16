/*
 * Stores the capsule's local measurements; each setter writes its value first and then calls
 * ShapeChanged to pass it on.
 */
#include "platform/CapsuleCollider.h"

#include <algorithm>

namespace hc {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const Vec3& center, bool trigger)
    : Collider(physics::ShapeType::Capsule) {
  shape_.radius = radius;
  shape_.height = height;
  // Out-of-range axes go to the nearest valid one: -1 becomes 0 (X), 5 becomes 2 (Z).
  shape_.direction = std::clamp(direction, 0, 2);
  shape_.center = center;
  if (trigger) SetTrigger(true);
}

void CapsuleCollider::SetRadius(float radius) {
  shape_.radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  shape_.height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  shape_.direction = std::clamp(direction, 0, 2);
  ShapeChanged();
}

}  // namespace hc
