/*
 * Writes radius and centre into the inherited shape; a later radius change is also announced
 * through ShapeChanged.
 */
#include "platform/SphereCollider.h"

namespace hc {

SphereCollider::SphereCollider(float radius, const Vec3& center, bool trigger) : Collider(physics::ShapeType::Sphere) {
  shape_.radius = radius;
  shape_.center = center;
  if (trigger) SetTrigger(true);
}

void SphereCollider::SetRadius(float radius) {
  shape_.radius = radius;
  ShapeChanged();
}

}  // namespace hc
