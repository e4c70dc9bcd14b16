#pragma once
// A sphere collider: a centre and a radius; the radius scales with the largest axis of the
// object's scale.

#include "platform/Collider.h"

namespace hc {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(physics::ShapeType::Sphere) {}
  explicit SphereCollider(float radius, const Vec3& center = Vec3(0.f), bool trigger = false);

  float radius() const { return shape_.radius; }
  void SetRadius(float radius);
};

}  // namespace hc
