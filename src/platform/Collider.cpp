/*
 * Connects a collider component to the physics world: enabling registers it, disabling unregisters
 * it, and destruction releases its entry. Shape edits go into shape_ and are forwarded only while
 * entry_ is set.
 */
#include "platform/Collider.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"

namespace hc {
namespace {
uint32_t gNextSerial = 1;
}

Collider::Collider(physics::ShapeType type) : serial_(gNextSerial++) { shape_.type = type; }

Collider::~Collider() {
  if (entry_ && Engine::Exists()) Engine::Get().physics().Release(*this);
}

void Collider::OnEnable() {
  if (Engine::Exists()) Engine::Get().physics().Register(*this);
}

void Collider::OnDisable() {
  if (entry_ && Engine::Exists()) Engine::Get().physics().Unregister(*this);
}

// Without an entry there is nothing to notify; the new values just stay in shape_.
void Collider::ShapeChanged() {
  if (entry_ && Engine::Exists()) Engine::Get().physics().ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  shape_.center = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (entry_ && Engine::Exists()) return Engine::Get().physics().AttachedRigidbody(*this);
  // With no entry, the search climbs from the collider's own object to the root, passing over a
  // disabled body to look further up.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

bool Collider::inWorld() const { return entry_ && Engine::Exists() && Engine::Get().physics().InWorld(*this); }

Bounds Collider::bounds() const {
  physics::WorldShape w;
  const Transform& t = transform();
  if (!physics::MakeWorldShape(shape_, t.position(), t.rotation(), t.lossyScale(), w)) return {t.position(), Vec3(0.f)};
  return Bounds::FromMinMax(w.min, w.max);
}

}  // namespace hc
