/*
 * Stores the box's local shape values, then has the base class pass a resize on to physics.
 */
#include "platform/BoxCollider.h"

namespace hc {

BoxCollider::BoxCollider(const Vec3& center, const Vec3& size, bool trigger) : Collider(physics::ShapeType::Box) {
  shape_.center = center;
  shape_.size = size;
  if (trigger) SetTrigger(true);
}

void BoxCollider::SetSize(const Vec3& size) {
  shape_.size = size;
  ShapeChanged();
}

}  // namespace hc
