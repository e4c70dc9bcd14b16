// Rigid bodies: free integration, compound shapes and Bullet's simulated bodies.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefetch.h"
#include "platform/Rigidbody.h"
#include "platform/physics/World.h"
#include "platform/physics/WorldInternal.h"

namespace hc::physics {

// ---- Bodies -----------------------------------------------------------------------------------

btTransform WorldImpl::PoseOf(const ColliderEntry& e) { return btTransform(ToBt(e.rotation), ToBt(e.center)); }

// The flag keeps a body from being queued twice when several of its parts change; RebuildCompound
// clears it, so a later change queues the body again.
void WorldImpl::MarkCompoundDirty(BodyState& b) {
  if (b.compoundDirty) return;
  b.compoundDirty = true;
  dirtyBodies_.push_back(&b);
}

// Scale is left out, so child offsets taken against this pose are in world units.
btTransform WorldImpl::BodyPose(const BodyState& b) const {
  btTransform t;
  t.setOrigin(ToBt(b.tf->position()));
  t.setRotation(ToBt(glm::normalize(b.tf->rotation())));
  return t;
}

// Velocity is updated first and the new velocity then moves the body. The pending accelerations
// are zeroed once used, so each acts for a single step.
void WorldImpl::IntegrateFree(BodyState& b, float dt) {
  Rigidbody& rb = *b.rb;
  Vec3 v = rb.velocity_;
  if (rb.useGravity_) v += gravity_ * dt;
  v += rb.pendingAccel_ * dt;
  rb.pendingAccel_ = Vec3(0.f);
  // The clamp lets strong drag stop the body instead of reversing it: drag 2 at dt 0.02 scales by
  // 0.96, while drag 60 would give -0.2 and yields 0.
  if (rb.drag_ > 0) v *= std::max(0.f, 1.f - rb.drag_ * dt);
  ApplyFreeze(v, rb.constraints_, kFreezePositionX);
  Vec3 w = rb.angularVelocity_ + rb.pendingAngularAccel_ * dt;
  rb.pendingAngularAccel_ = Vec3(0.f);
  if (rb.angularDrag_ > 0) w *= std::max(0.f, 1.f - rb.angularDrag_ * dt);
  ApplyFreeze(w, rb.constraints_, kFreezeRotationX);
  rb.velocity_ = v;
  rb.angularVelocity_ = w;
  const bool moves = v != Vec3(0.f);
  const bool turns = w != Vec3(0.f);
  if (!moves && !turns) return;
  Transform& tf = *b.tf;
  if (moves) {
    const Vec3 p = tf.position() + v * dt;
    if (IsSane(p)) {
      // What SetPosition does, with the parent's inverse kept from the last step.
      if (const Transform* parent = tf.parent()) {
        const uint64_t version = parent->version();
        // Both tests are needed, since a new parent may happen to carry the same version number as
        // the old one.
        if (b.parent != parent || b.parentVersion != version) {
          b.parentInverse = parent->worldToLocal();
          b.parent = parent;
          b.parentVersion = version;
        }
        tf.SetLocalPosition(Vec3(b.parentInverse * Vec4(p, 1.f)));
      } else {
        tf.SetPosition(p);
      }
    }
  }
  if (turns) {
    const Quat q = tf.rotation();
    const Quat spin(0.f, w.x, w.y, w.z);
    // First-order step with w in world axes. From identity, w.y = 1 and dt = 0.02 give a y part of
    // 0.01, a turn of about 0.02 rad; normalizing removes the length the sum adds.
    tf.SetRotation(glm::normalize(q + (spin * q) * (0.5f * dt)));
  }
}

void WorldImpl::RebuildCompound(BodyState& b) {
  b.compoundDirty = false;
  if (b.inBullet) {
    // Taken out before the shape changes, because Bullet holds a broadphase proxy and contact
    // pairs for the old one. A kinematic body or one without parts then stays out.
    world_.removeRigidBody(b.body.get());
    b.inBullet = false;
    std::erase(bulletBodies_, &b);
  }
  b.compoundParts.clear();
  if (b.parts.empty() || b.rb->isKinematic()) return;
  b.compoundParts = b.parts;
  // Child i of the compound is compoundParts[i], which PrepareBulletBody relies on. Sorting by
  // serial makes the child order independent of the order in parts.
  std::sort(b.compoundParts.begin(), b.compoundParts.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    return x->collider->serial() < y->collider->serial();
  });
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.compoundParts.size()));
  // Children are stored relative to the body: for an unrotated body at (2, 0, 0), a collider
  // centred at (3, 0, 0) gets the offset (1, 0, 0).
  const btTransform inv = BodyPose(b).inverse();
  for (ColliderEntry* e : b.compoundParts) compound->addChildShape(inv * PoseOf(*e), e->shape);
  const float mass = b.rb->mass();
  btVector3 inertia(0, 0, 0);
  compound->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kTagBody);
    b.body->setUserPointer(&b);
    // PrepareBulletBody sets gravity per body; without this flag addRigidBody would put the
    // world's gravity on it.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.body->setDamping(0, 0);
  } else {
    // The body must point at the new compound before b.compound is replaced below, which frees the
    // old one.
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(mass, inertia);
  }
  b.body->updateInertiaTensor();
  b.compound = std::move(compound);
  b.layer = b.go->layer();
  world_.addRigidBody(b.body.get(), GroupOf(b.layer), MaskOf(b.layer));
  b.inBullet = true;
  bulletBodies_.push_back(&b);
  // Makes the next PrepareBulletBody push the transform's pose, even if its version has not
  // changed.
  b.written = false;
}

void WorldImpl::PrepareBulletBody(BodyState& b, float dt) {
  Rigidbody& rb = *b.rb;
  if (b.layer != b.go->layer()) {
    b.layer = b.go->layer();
    // Bullet takes the collision group and mask when a body is added, so a layer change needs a
    // remove and add.
    world_.removeRigidBody(b.body.get());
    world_.addRigidBody(b.body.get(), GroupOf(b.layer), MaskOf(b.layer));
  }
  const btTransform pose = BodyPose(b);
  // Children that moved on their own move their part of the compound.
  const btTransform inv = pose.inverse();
  bool childMoved = false;
  for (size_t i = 0; i < b.compoundParts.size(); ++i) {
    const btTransform rel = inv * PoseOf(*b.compoundParts[i]);
    const btTransform& cur = b.compound->getChildTransform(static_cast<int>(i));
    if (!(rel.getOrigin() - cur.getOrigin()).fuzzyZero() ||
        (rel.getRotation() - cur.getRotation()).length2() > 1e-10f) {
      // Passing false puts off the compound's bounding box, which is then recomputed once after
      // the loop.
      b.compound->updateChildTransform(static_cast<int>(i), rel, false);
      childMoved = true;
    }
  }
  if (childMoved) b.compound->recalculateLocalAabb();
  // If nothing has moved the transform since WriteBack, Bullet keeps its own pose and no rounding
  // from the round trip builds up.
  if (!b.written || b.tf->version() != b.writtenVersion) {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
  }
  // Unlike in IntegrateFree, gravity is not added here: Bullet applies the value given to
  // setGravity during its step.
  Vec3 v = rb.velocity_ + rb.pendingAccel_ * dt;
  rb.pendingAccel_ = Vec3(0.f);
  if (rb.drag_ > 0) v *= std::max(0.f, 1.f - rb.drag_ * dt);
  Vec3 w = rb.angularVelocity_ + rb.pendingAngularAccel_ * dt;
  rb.pendingAngularAccel_ = Vec3(0.f);
  if (rb.angularDrag_ > 0) w *= std::max(0.f, 1.f - rb.angularDrag_ * dt);
  const uint32_t k = rb.constraints_;
  // The factors stop the solver's impulses on frozen axes, and ApplyFreeze clears the velocity
  // already there; either alone would let the body drift.
  b.body->setLinearFactor(
      btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  b.body->setAngularFactor(
      btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  ApplyFreeze(v, k, kFreezePositionX);
  ApplyFreeze(w, k, kFreezeRotationX);
  b.body->setLinearVelocity(ToBt(v));
  b.velocityBefore = v;
  b.body->setAngularVelocity(ToBt(w));
  b.body->setGravity(rb.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (rb.continuous_) {
    btVector3 center;
    btScalar radius;
    b.compound->getBoundingSphere(center, radius);
    // A bounding radius of 1 starts swept tests once a step moves the body more than 0.5, with a
    // sphere of radius 0.4. A threshold of 0 turns them off.
    b.body->setCcdMotionThreshold(radius * 0.5f);
    b.body->setCcdSweptSphereRadius(radius * 0.4f);
  } else {
    b.body->setCcdMotionThreshold(0);
  }
  world_.updateSingleAabb(b.body.get());
}

void WorldImpl::WriteBack(BodyState& b) {
  Rigidbody& rb = *b.rb;
  const btTransform& t = b.body->getWorldTransform();
  const Vec3 p = FromBt(t.getOrigin());
  if (IsSane(p)) b.tf->SetPositionAndRotation(p, glm::normalize(FromBt(t.getRotation())));
  // Read after the transform is set, so that this write does not look like an outside move to
  // PrepareBulletBody.
  b.writtenVersion = b.tf->version();
  b.written = true;
  const Vec3 v = FromBt(b.body->getLinearVelocity());
  const Vec3 w = FromBt(b.body->getAngularVelocity());
  if (IsSane(v)) rb.velocity_ = v;
  if (IsSane(w)) rb.angularVelocity_ = w;
  SyncAttached(b, false);
}

}  // namespace hc::physics
