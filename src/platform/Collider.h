#pragma once
// Colliders: the shapes the physics world knows an object by. A collider is solid or a trigger; it
// takes its object's world position, rotation and lossy scale, and belongs to the nearest enabled
// Rigidbody on its own object or a parent (attachedRigidbody). Contacts reach every enabled
// component of the collider's object, and of the Rigidbody's object when that is another one (see
// docs/engine.md, "Physics"). A collider is in the world while it is enabled and its object active.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Shapes.h"

namespace hc {

class Rigidbody;
namespace physics {
struct ColliderEntry;
class WorldImpl;
}  // namespace physics

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.f};
  Vec3 extents{0.f};  // half the size

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.f; }
  bool Contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

class Collider : public Component {
 public:
  ~Collider() override;

  // The component as a collider, or null, without a dynamic_cast (Component::AsCollider).
  static Collider* Of(Component* c) { return c ? c->AsCollider() : nullptr; }
  Collider* AsCollider() final { return this; }

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's pivot, in the object's local space.
  const Vec3& center() const { return shape_.center; }
  void SetCenter(const Vec3& center);

  // The Rigidbody this collider moves with and reports contacts through, or null.
  Rigidbody* attachedRigidbody() const;
  // World bounding box from the object's current placement (a point at the pivot for a degenerate
  // shape).
  Bounds bounds() const;
  // True while the collider takes part in physics: enabled, active and not degenerate.
  bool inWorld() const;
  // Creation order of colliders; contacts are delivered in this order.
  uint32_t serial() const { return serial_; }
  physics::ShapeType shapeType() const { return shape_.type; }
  const physics::LocalShape& localShape() const { return shape_; }

 protected:
  explicit Collider(physics::ShapeType type);
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this after changing their shape values.
  void ShapeChanged();
  physics::LocalShape shape_;

 private:
  friend class PhysicsWorld;
  friend class physics::WorldImpl;
  bool isTrigger_ = false;
  uint32_t serial_;
  physics::ColliderEntry* entry_ = nullptr;
};

}  // namespace hc
