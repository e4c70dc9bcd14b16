/*
 * Converts vectors and quaternions between glm and Bullet, and maps a Bullet object back to its
 * collider entry or body by the tag in its user index. The tag is checked before the user pointer
 * is cast, so the wrong kind of object gives null.
 */
#pragma once
// Small helpers shared by the physics world's source files (engine layer only).

#include "platform/Collider.h"
#include "platform/physics/World.h"

namespace hc::physics {

constexpr float kTouchDistance = 0.005f;  // a solid contact closer than this counts as touching

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The smaller serial goes in the high half, so (7, 3) and (3, 7) give the same key.
inline uint64_t PairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

inline ColliderEntry* EntryOf(const btCollisionObject* o) {
  return o->getUserIndex() == kTagEntry ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}
inline BodyState* BodyOf(const btCollisionObject* o) {
  return o->getUserIndex() == kTagBody ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}

inline bool QueryAccepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
  const ColliderEntry* e = EntryOf(o);
  return e && e->kind != Kind::None && ((mask >> e->layer) & 1u) && (triggers || !e->collider->isTrigger());
}

// The y and z flags must be the two bits directly above xFlag.
inline void ApplyFreeze(Vec3& v, uint32_t constraints, uint32_t xFlag) {
  if (constraints & xFlag) v.x = 0;
  if (constraints & (xFlag << 1)) v.y = 0;
  if (constraints & (xFlag << 2)) v.z = 0;
}

}  // namespace hc::physics
