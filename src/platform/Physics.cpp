/*
 * Forwards PhysicsWorld's calls to the WorldImpl it holds, and gives game code the static Physics
 * calls that reach the running engine's world. Most members pass straight through; the overlap
 * queries do work of their own, checking their input and building a temporary Bullet shape and
 * pose that the implementation tests against the colliders. A static call goes through
 * Engine::Get() to the PhysicsWorld member and from there to WorldImpl. Each static call first
 * asks whether an engine exists, and without one does nothing or returns a fixed answer.
 */
#include "platform/Physics.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Rigidbody.h"
#include "platform/physics/World.h"

namespace hc {

// Null when the contact carries no collider, as with the two rigidbody() lookups below, so callers
// test the result before using it.
GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics::WorldImpl>()) {}
// Defined here because destroying impl_ needs the complete WorldImpl type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::DeliverContacts() { impl_->DeliverContacts(); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { impl_->SetLayerCollision(a, b, collide); }
bool PhysicsWorld::LayersCollide(int a, int b) const {
  // The range check comes before the shift, since shifting by a negative or too large b is
  // undefined. With a mask of binary 101, b = 2 gives 1 (collide) and b = 1 gives 0.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (impl_->CollisionMask(a) >> b) & 1u;
}
LayerMask PhysicsWorld::CollisionMask(int layer) const {
  // An unknown layer collides with nothing, in agreement with LayersCollide.
  if (layer < 0 || layer >= kLayerCount) return LayerMask::Nothing();
  return LayerMask(impl_->CollisionMask(layer));
}

void PhysicsWorld::SetGravity(const Vec3& g) { impl_->SetGravity(g); }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit, bool includeTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, mask, hit, includeTriggers);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                bool includeTriggers) {
  out.clear();
  // The negated comparisons also refuse NaN, which fails every ordered comparison. The list is
  // already cleared, so a refused query leaves it empty.
  if (!IsSane(center) || !(radius >= 0) || !(radius < 1e6f)) return 0;
  // A zero radius is allowed and becomes a tiny sphere, so the shape never degenerates to a point.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform pose = btTransform::getIdentity();
  pose.setOrigin(btVector3(center.x, center.y, center.z));
  return impl_->OverlapShape(sphere, pose, mask, out, includeTriggers);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                             std::vector<Collider*>& out, bool includeTriggers) {
  out.clear();
  if (!IsSane(center) || !IsSane(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) return 0;
  // Zero extents pass the check above, so a flat box gets a minimal thickness here.
  const Vec3 h = glm::max(halfExtents, Vec3(1e-4f));
  btBoxShape box(btVector3(h.x, h.y, h.z));
  // Bullet takes the margin out of the box's half extents, so it must stay smaller than the
  // thinnest side. Half extents of 1, 0.05 and 1 give min(0.04, 0.5, 0.025, 0.5) = 0.025.
  box.setMargin(std::min({0.04f, h.x * 0.5f, h.y * 0.5f, h.z * 0.5f}));
  // glm turns a zero quaternion into the identity here instead of dividing by zero.
  const Quat q = glm::normalize(rotation);
  btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(center.x, center.y, center.z));
  return impl_->OverlapShape(box, pose, mask, out, includeTriggers);
}

void PhysicsWorld::SetTriggerBroadphase(TriggerBroadphase mode) { impl_->SetTriggerBroadphase(mode); }
TriggerBroadphase PhysicsWorld::triggerBroadphase() const { return impl_->triggerBroadphase(); }
void PhysicsWorld::SetTriggerCellSize(float size) { impl_->SetTriggerCellSize(size); }
void PhysicsWorld::ReleaseFreeRoom() { impl_->ReleaseFreeRoom(); }

size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
void PhysicsWorld::Reserve(size_t colliders, size_t bodies) { impl_->Reserve(colliders, bodies); }
size_t PhysicsWorld::triggerPairCount() const { return impl_->triggerPairCount(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

void PhysicsWorld::Register(Collider& c) { impl_->Register(c); }
void PhysicsWorld::Unregister(Collider& c) { impl_->Unregister(c); }
void PhysicsWorld::Release(Collider& c) { impl_->Release(c); }
void PhysicsWorld::ColliderChanged(Collider& c) { impl_->ColliderChanged(c); }
Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& c) const { return impl_->AttachedRigidbody(c); }
bool PhysicsWorld::InWorld(const Collider& c) const { return impl_->InWorld(c); }
void PhysicsWorld::RegisterBody(Rigidbody& rb) { impl_->RegisterBody(rb); }
void PhysicsWorld::UnregisterBody(Rigidbody& rb) { impl_->UnregisterBody(rb); }
void PhysicsWorld::ReleaseBody(Rigidbody& rb) { impl_->ReleaseBody(rb); }
void PhysicsWorld::BodyChanged(Rigidbody& rb) { impl_->BodyChanged(rb); }
void PhysicsWorld::BodyMoveQueued(Rigidbody& rb) { impl_->QueueMove(rb); }

void PhysicsWorld::CallTriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
void PhysicsWorld::CallTriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
void PhysicsWorld::CallTriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
void PhysicsWorld::CallCollisionEnter(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }

// ---- Physics ----------------------------------------------------------------------------------

void Physics::SetLayerCollision(int a, int b, bool collide) {
  // Without an engine the setting is dropped, not kept for a later one.
  if (Engine::Exists()) Engine::Get().physics().SetLayerCollision(a, b, collide);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Inverts LayersCollide, so with an engine an out-of-range layer reads as ignored.
  return Engine::Exists() ? !Engine::Get().physics().LayersCollide(a, b) : false;
}
LayerMask Physics::GetLayerCollisionMask(int layer) {
  return Engine::Exists() ? Engine::Get().physics().CollisionMask(layer) : LayerMask::Everything();
}
void Physics::SetGravity(const Vec3& g) {
  if (Engine::Exists()) Engine::Get().physics().SetGravity(g);
}
Vec3 Physics::gravity() { return Engine::Exists() ? Engine::Get().physics().gravity() : Vec3(0, -9.81f, 0); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit* hit,
                      bool includeTriggers) {
  // Without an engine the result is false and `hit` is left untouched.
  return Engine::Exists() &&
         Engine::Get().physics().Raycast(origin, direction, maxDistance, mask, hit, includeTriggers);
}
int Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                           bool includeTriggers) {
  // Cleared here as well, because without an engine the world's own clear is never reached and old
  // results would remain.
  out.clear();
  return Engine::Exists() ? Engine::Get().physics().OverlapSphere(center, radius, mask, out, includeTriggers) : 0;
}
int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                        std::vector<Collider*>& out, bool includeTriggers) {
  out.clear();
  return Engine::Exists()
             ? Engine::Get().physics().OverlapBox(center, halfExtents, rotation, mask, out, includeTriggers)
             : 0;
}

}  // namespace hc
