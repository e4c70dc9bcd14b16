// Ray casts, sphere and box overlaps.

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

// ---- Queries ----------------------------------------------------------------------------------

template <typename F>
void WorldImpl::ForGridTriggers(const Vec3& min, const Vec3& max, uint32_t mask, F&& f) {
  // Covers the triggers that Bullet's world does not hold, so its own queries would miss them. The
  // layer test is repeated here because the single-object tests run on these entries do not ask
  // needsCollision.
  for (ColliderEntry* e : active_) {
    if (e->kind != Kind::Trigger || e->inBullet || !((mask >> e->layer) & 1u)) continue;
    // Boxes that only touch are kept, since the comparisons are strict.
    if (e->world.max.x < min.x || e->world.min.x > max.x || e->world.max.y < min.y || e->world.min.y > max.y ||
        e->world.max.z < min.z || e->world.min.z > max.z)
      continue;
    // The Bullet object is given its shape and pose only now, for entries that pass the box test,
    // so f can use it directly.
    e->object.setCollisionShape(e->shape);
    e->object.setWorldTransform(PoseOf(*e));
    f(*e);
  }
}

bool WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit* hit,
                        bool includeTriggers) {
  if (!IsSane(origin) || !IsSane(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
  const float len = glm::length(direction);
  if (len < 1e-8f) return false;
  // An infinite distance becomes 1e6, which keeps the end point finite.
  const float dist = std::min(maxDistance, 1e6f);
  const Vec3 to = origin + direction / len * dist;
  FlushStale();
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    uint32_t mask = 0;
    bool triggers = true;
    // Replaces Bullet's group and mask test, so the caller's layer mask and trigger choice decide
    // what is hit. Simulated compound bodies carry another tag and are refused; colliders are
    // found through their own entries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
  } cb(ToBt(origin), ToBt(to));
  cb.mask = mask.value;
  cb.triggers = includeTriggers;
  world_.rayTest(ToBt(origin), ToBt(to), cb);
  if (includeTriggers) {
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin)), toPose(btQuaternion::getIdentity(), ToBt(to));
    ForGridTriggers(glm::min(origin, to), glm::max(origin, to), mask.value, [&](ColliderEntry& e) {
      // The same callback is used as for the world ray, so a trigger replaces the earlier hit only
      // if it is closer.
      btCollisionWorld::rayTestSingle(from, toPose, &e.object, e.object.getCollisionShape(),
                                      e.object.getWorldTransform(), cb);
    });
  }
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->collider = EntryOf(cb.m_collisionObject)->collider;
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    // The fraction runs along the clamped ray: 0.25 of a ray 40 long is a distance of 10.
    hit->distance = cb.m_closestHitFraction * dist;
  }
  return true;
}

int WorldImpl::OverlapShape(btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                            std::vector<Collider*>& out, bool includeTriggers) {
  out.clear();
  FlushStale();
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  struct Callback : btCollisionWorld::ContactResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    const btCollisionObject* query = nullptr;
    std::vector<ColliderEntry*>* found = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // The query object may arrive on either side, so the other one is taken as the find.
      const btCollisionObject* o =
          w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
      if (ColliderEntry* e = EntryOf(o)) found->push_back(e);
      return 0;
    }
  } cb;
  cb.mask = mask.value;
  cb.triggers = includeTriggers;
  cb.query = &query;
  // The buffer is a member shared by all calls, so one overlap query must not start inside
  // another.
  overlapFound_.clear();  // keeps its room: enemies ask for overlaps while soldiers touch them
  cb.found = &overlapFound_;
  world_.contactTest(&query, cb);
  if (includeTriggers) {
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    // The shape's world box picks the candidates, and the pair test then decides on the real
    // shapes, reporting into the same list.
    ForGridTriggers(FromBt(lo), FromBt(hi), mask.value,
                    [&](ColliderEntry& e) { world_.contactPairTest(&query, &e.object, cb); });
  }
  // An entry is pushed once per contact point, so a box resting on a floor may add the floor four
  // times. Sorting puts the repeats side by side, as std::unique needs, and gives the caller
  // results in serial order.
  std::sort(overlapFound_.begin(), overlapFound_.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    return x->collider->serial() < y->collider->serial();
  });
  overlapFound_.erase(std::unique(overlapFound_.begin(), overlapFound_.end()), overlapFound_.end());
  for (ColliderEntry* e : overlapFound_) out.push_back(e->collider);
  return static_cast<int>(out.size());
}

}  // namespace hc::physics
