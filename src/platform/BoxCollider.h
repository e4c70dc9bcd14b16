#pragma once
// A box collider: a centre and a size in the object's local space, scaled per axis.

#include "platform/Collider.h"

namespace hc {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(physics::ShapeType::Box) {}
  BoxCollider(const Vec3& center, const Vec3& size, bool trigger = false);

  const Vec3& size() const { return shape_.size; }
  void SetSize(const Vec3& size);
};

}  // namespace hc
