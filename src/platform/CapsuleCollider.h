#pragma once
// A capsule collider: a centre, a radius, a height from end to end (a height below twice the
// radius makes a sphere) and the axis it runs along. The height scales with that axis of the
// object's scale, the radius with the larger of the other two.

#include "platform/Collider.h"

namespace hc {

class CapsuleCollider : public Collider {
 public:
  enum Direction { kX = 0, kY = 1, kZ = 2 };

  CapsuleCollider() : Collider(physics::ShapeType::Capsule) {}
  CapsuleCollider(float radius, float height, int direction = kY, const Vec3& center = Vec3(0.f), bool trigger = false);

  float radius() const { return shape_.radius; }
  float height() const { return shape_.height; }
  int direction() const { return shape_.direction; }
  void SetRadius(float radius);
  void SetHeight(float height);
  // 0 X, 1 Y, 2 Z; other values are clamped into that range.
  void SetDirection(int direction);
};

}  // namespace hc
