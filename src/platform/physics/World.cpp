/*
 * Runs the physics world: it keeps colliders and rigid bodies in step with their transforms, moves
 * the bodies, finds contacts and answers ray and overlap queries. Bodies with solid parts are
 * simulated by Bullet as compounds, the other non-kinematic ones are integrated here, and trigger
 * contacts come from the grid or Bullet's pair cache plus the exact shape tests. A step applies
 * queued moves, integrates free bodies, places moved colliders, rebuilds changed compounds, runs
 * Bullet and then pairs up triggers. It only queues events; DeliverContacts hands them to
 * components afterwards. Lists that run parallel to active_ and back indices in the entries tie
 * the parts together, so they must change together.
 */
#include "platform/physics/World.h"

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

namespace hc::physics {
namespace {

constexpr float kTouchDistance = 0.005f;  // a solid contact closer than this counts as touching

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The lower serial goes in the high half, so the order of the arguments does not matter and
// sorting by key sorts by lower serial, then by higher. PairKey(7, 3) and PairKey(3, 7) both give
// (3 << 32) | 7.
uint64_t PairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

// Bullet's user pointer is untyped and holds either an entry or a body, so the tag must be checked
// before the cast. A null result means the object is not a collider of its own.
ColliderEntry* EntryOf(const btCollisionObject* o) {
  return o->getUserIndex() == kTagEntry ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}
BodyState* BodyOf(const btCollisionObject* o) {
  return o->getUserIndex() == kTagBody ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}

// A simulated body carries the body tag and so fails here. Queries therefore hit the separate
// object that a body part keeps in Bullet, which names the exact collider, and not the compound.
bool QueryAccepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
  const ColliderEntry* e = EntryOf(o);
  return e && e->kind != Kind::None && ((mask >> e->layer) & 1u) && (triggers || !e->collider->isTrigger());
}

// The Y and Z flags must be the two bits directly above the X flag, for positions and rotations
// alike, since they are reached by shifting.
void ApplyFreeze(Vec3& v, uint32_t constraints, uint32_t xFlag) {
  if (constraints & xFlag) v.x = 0;
  if (constraints & (xFlag << 1)) v.y = 0;
  if (constraints & (xFlag << 2)) v.z = 0;
}

}  // namespace

// ---- Bullet's heap -----------------------------------------------------------------------------

namespace {

// Bullet's own allocations (shapes' internals, broad phase nodes and proxies, pair caches, solver
// lists) go through the C++ heap like the game's, so the game's allocation count sees them. A block
// keeps its alignment just before the room handed out, for the free.
void* BulletAlloc(size_t size, int alignment) {
  // The alignment is at least 16 and a power of two, so the room before the block can hold a
  // size_t. A request for 40 bytes at alignment 24 uses 32: 72 bytes are taken, the caller gets
  // base + 32, and the 32 is stored in bytes 24 to 31.
  const size_t align = std::bit_ceil(std::max<size_t>(alignment > 0 ? static_cast<size_t>(alignment) : 0, 16));
  char* base = static_cast<char*>(::operator new (size + align, std::align_val_t{align}));
  char* room = base + align;
  std::memcpy(room - sizeof(size_t), &align, sizeof(size_t));
  return room;
}
void BulletFree(void* p) {
  if (!p) return;
  char* room = static_cast<char*>(p);
  // The aligned delete must get the same alignment as the new, and the start of the block lies
  // that same distance below the pointer, so one stored number serves both.
  size_t align = 0;
  std::memcpy(&align, room - sizeof(size_t), sizeof(size_t));
  ::operator delete (room - align, std::align_val_t{align});
}
void* BulletAllocUnaligned(size_t size) { return BulletAlloc(size, 16); }

// Set before any Bullet object is made (at start-up, and again by the first world, whichever comes
// first) and never changed: a block must go back to the heap it came from.
void InstallBulletHeap() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(BulletAlloc, BulletFree);
    btAlignedAllocSetCustom(BulletAllocUnaligned, BulletFree);
    return true;
  }();
  (void)installed;
}
[[maybe_unused]] const bool gBulletHeapAtStart = (InstallBulletHeap(), true);

}  // namespace

WorldImpl::BulletHeap::BulletHeap() { InstallBulletHeap(); }

// ---- Bullet callbacks -------------------------------------------------------------------------

bool WorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must accept the other's group, so a pair is refused if either layer mask rules it
  // out.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  return world->PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool WorldImpl::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Only pairs with a dynamic body are simulated; trigger pairs use our own tests.
  if (!BodyOf(a) && !BodyOf(b)) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

// Decides which pairs Bullet's broad phase keeps. A body meets other bodies and static or
// kinematic colliders; body parts are refused, because the compound already stands for them and a
// body would otherwise collide with its own pieces. Pairs without a body are kept in Bullet mode
// alone, where FindTriggerPairs reads them from the cache; the dispatcher still keeps them out of
// the simulation.
bool WorldImpl::PairWanted(const btCollisionObject* a, const btCollisionObject* b) const {
  const BodyState* ba = BodyOf(a);
  const BodyState* bb = BodyOf(b);
  if (ba || bb) {
    if (ba && bb) return ba != bb;
    const ColliderEntry* e = EntryOf(ba ? b : a);
    return e && (e->kind == Kind::Static || e->kind == Kind::Kinematic);
  }
  if (mode_ != TriggerBroadphase::Bullet) return false;
  const ColliderEntry* ea = EntryOf(a);
  const ColliderEntry* eb = EntryOf(b);
  return ea && eb && TriggerPairAllowed(*ea, *eb);
}

// The same body rules as the grid applies to its items: one side is a trigger, one side has a
// body, and the two do not share it. Two bodiless colliders therefore never report a contact, even
// if they overlap.
bool WorldImpl::TriggerPairAllowed(const ColliderEntry& a, const ColliderEntry& b) {
  if (a.kind == Kind::None || b.kind == Kind::None) return false;
  if (a.kind != Kind::Trigger && b.kind != Kind::Trigger) return false;
  if (!a.body && !b.body) return false;
  return !(a.body && a.body == b.body);
}

// ---- World ------------------------------------------------------------------------------------

WorldImpl::WorldImpl() {
  layerMasks_.fill(0xFFFFFFFFu);
  filter_.world = this;
  dispatcher_.world = this;
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  // Bullet no longer refreshes the box of resting objects by itself, so code that moves a
  // collider's object must call updateSingleAabb or put the entry on the stale list.
  world_.setForceUpdateAllAabbs(false);
  // Pairs are found once per step, not whenever an object enters the broadphase: a pooled bullet
  // fired inside a packed crowd would otherwise test its box against the whole tree on the spot.
  broadphase_.m_deferedcollide = true;
  world_.setGravity(ToBt(gravity_));
}

// Bodies go first, because their compounds point at shapes owned by the entries. The components'
// back pointers are cleared so that they do not reach into the pools later, which means a
// component has to be released before it dies if the world outlives it.
WorldImpl::~WorldImpl() {
  for (BodyState* b : allBodies_) {
    if (b->inBullet) world_.removeRigidBody(b->body.get());
    b->rb->body_ = nullptr;
    bodyPool_.Destroy(b);
  }
  for (ColliderEntry* e : allEntries_) {
    if (e->inBullet) world_.removeCollisionObject(&e->object);
    e->collider->entry_ = nullptr;
    FreeShape(e->shape);
    entryPool_.Destroy(e);
  }
  for (btCollisionShape* s : retired_) FreeShape(s);
}

size_t WorldImpl::colliderCount() const {
  size_t n = 0;
  for (const ColliderEntry* e : active_) n += e->kind != Kind::None;
  return n;
}

void WorldImpl::SetGravity(const Vec3& g) {
  if (!IsSane(g)) return;
  gravity_ = g;
  // Simulated bodies opt out of the world's gravity and get theirs in PrepareBulletBody, so a
  // change reaches them at the next step, and free bodies read gravity_ directly.
  world_.setGravity(ToBt(g));
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // Both masks are written together and start out full, so the matrix stays symmetric and
  // comparing layer a's mask alone is enough to notice a change. Switching off 2 and 5 clears bit
  // 5 of mask 2 and bit 2 of mask 5. Bullet's copies of the masks are renewed at the next step.
  const uint32_t before = layerMasks_[static_cast<size_t>(a)];
  if (collide) {
    layerMasks_[static_cast<size_t>(a)] |= 1u << b;
    layerMasks_[static_cast<size_t>(b)] |= 1u << a;
  } else {
    layerMasks_[static_cast<size_t>(a)] &= ~(1u << b);
    layerMasks_[static_cast<size_t>(b)] &= ~(1u << a);
  }
  if (before != layerMasks_[static_cast<size_t>(a)]) matrixDirty_ = true;
}

void WorldImpl::SetTriggerBroadphase(TriggerBroadphase mode) {
  if (mode == mode_) return;
  mode_ = mode;
  matrixDirty_ = true;
  modeChanged_ = true;  // re-adding every object rebuilds Bullet's pair cache under the new rules
}

void WorldImpl::ApplyMatrix() {
  matrixDirty_ = false;
  // Only objects whose filter changed are re-added (that also rebuilds their cached pairs).
  const bool all = modeChanged_;
  modeChanged_ = false;
  for (ColliderEntry* e : active_) {
    if (e->kind == Kind::None) continue;
    // The proxy still holds the mask it was added with, which shows whether this object is
    // affected. Grid triggers have no proxy and take the SetKind path too, where they end without
    // being added to Bullet.
    const btBroadphaseProxy* proxy = e->object.getBroadphaseHandle();
    if (all || !proxy || proxy->m_collisionFilterMask != MaskOf(e->layer)) SetKind(*e, e->kind, true);
  }
  for (BodyState* b : bodies_)
    if (b->inBullet && (all || b->body->getBroadphaseHandle()->m_collisionFilterMask != MaskOf(b->layer))) {
      world_.removeRigidBody(b->body.get());
      world_.addRigidBody(b->body.get(), GroupOf(b->layer), MaskOf(b->layer));
    }
}

// ---- Registration -----------------------------------------------------------------------------

void WorldImpl::Register(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) {
    e = entryPool_.Make();
    e->collider = &c;
    e->go = &c.gameObject();
    e->tf = &c.transform();
    e->allIndex = allEntries_.size();
    e->serial = c.serial();
    e->object.setUserIndex(kTagEntry);
    e->object.setUserPointer(e);
    allEntries_.push_back(e);
    c.entry_ = e;
  }
  if (e->registered) return;
  e->registered = true;
  // A new token for each registration tells this stay in the world from earlier ones. An enter or
  // stay queued before the collider was disabled and enabled again carries the old token and is
  // dropped by EventLive.
  e->token = ++nextToken_;
  e->activeIndex = static_cast<int>(active_.size());
  active_.push_back(e);
  items_.emplace_back();
  syncRefs_.emplace_back();
  e->shapeDirty = true;
  e->synced = false;
  Sync(*e, true, true);
}

void WorldImpl::Unregister(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e || !e->registered) return;
  // This has to come before the body is cleared: it removes the entry from Bullet and from its
  // body's parts, and the exit events it queues record the body the collider had.
  SetKind(*e, Kind::None);
  if (e->body) e->body->attached.erase_value(e);
  e->body = nullptr;
  e->bodyKey = 0;
  e->bodyOnSelf = false;
  // The last row moves into the gap in all three lists, which must stay parallel because grid
  // results are indices into active_. With five entries, removing index 1 moves entry 4 to index
  // 1. If the entry is itself the last, the moves do nothing and the index is reset below.
  const size_t idx = static_cast<size_t>(e->activeIndex);
  active_[idx] = active_.back();
  active_[idx]->activeIndex = static_cast<int>(idx);
  active_.pop_back();
  items_[idx] = items_.back();
  items_.pop_back();
  syncRefs_[idx] = syncRefs_.back();
  syncRefs_.pop_back();
  e->activeIndex = -1;
  e->registered = false;
  // Forgetting the touching pairs of this collider lets a solid contact report again once it
  // returns. Erasing keeps the order of the rest, which the binary search in CollectCollisions
  // relies on.
  if (!collisionKeys_.empty()) {
    const uint32_t s = c.serial();
    std::erase_if(collisionKeys_, [s](uint64_t k) { return uint32_t(k >> 32) == s || uint32_t(k) == s; });
  }
}

void WorldImpl::Release(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Unregister(c);
  // The stale list and allEntries_ hold raw pointers, so the entry must leave both before the pool
  // takes it back.
  if (e->aabbStale) std::erase(stale_, e);
  const size_t idx = e->allIndex;
  if (idx + 1 != allEntries_.size()) {
    allEntries_[idx] = allEntries_.back();
    allEntries_[idx]->allIndex = idx;
  }
  allEntries_.pop_back();
  c.entry_ = nullptr;
  // The shape may still be in a compound until the next step rebuilds it.
  if (e->shape) retired_.push_back(e->shape);
  entryPool_.Destroy(e);
}

void WorldImpl::ColliderChanged(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e || !e->registered) return;
  e->shapeDirty = true;
  Sync(*e, true);
}

Rigidbody* WorldImpl::AttachedRigidbody(const Collider& c) const {
  const ColliderEntry* e = c.entry_;
  return e && e->registered && e->body ? e->body->rb : nullptr;
}

bool WorldImpl::InWorld(const Collider& c) const {
  const ColliderEntry* e = c.entry_;
  return e && e->registered && e->kind != Kind::None;
}

void WorldImpl::RegisterBody(Rigidbody& rb) {
  BodyState* b = rb.body_;
  if (!b) {
    b = bodyPool_.Make();
    b->rb = &rb;
    b->go = &rb.gameObject();
    b->tf = &rb.transform();
    b->key = ++nextBodyKey_;
    b->allIndex = allBodies_.size();
    allBodies_.push_back(b);
    rb.body_ = b;
  }
  if (b->registered) return;
  b->registered = true;
  b->written = false;
  MarkCompoundDirty(*b);
  b->activeIndex = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
  UpdateFreeList(*b);
  // A move requested while the body was out of the world was taken off the queue by Step without
  // being applied, but its flags are still set, so it is queued again here.
  if (rb.hasMovePosition_ || rb.hasMoveRotation_) QueueMove(rb);
  // The body is registered by now but not yet primary, so this finds another body on the object
  // and not the one being registered. Colliders attach to primary bodies alone.
  if (PrimaryBodyOf(*b->go)) {
    Log::Warning("Physics: a second Rigidbody on \"" + b->go->name() + "\" is ignored");
    return;
  }
  b->primary = true;
  scratchColliders_.clear();
  b->go->GetComponentsInChildren<Collider>(scratchColliders_, true);
  // Colliders on the object and below it may have been static or attached to a body higher up;
  // resolving them again lets them find this nearer one.
  for (Collider* c : scratchColliders_)
    if (c->entry_ && c->entry_->registered) Sync(*c->entry_, true, true);
}

BodyState* WorldImpl::PrimaryBodyOf(const GameObject& go) {
  // Rigidbody is final, so its exact type tells it: a pooled bullet coming back looks through the
  // components of its object and its parents without a dynamic_cast for each.
  for (const auto& c : go.components()) {
    if (typeid(*c) != typeid(Rigidbody)) continue;
    const auto* rb = static_cast<const Rigidbody*>(c.get());
    if (rb->body_ && rb->body_->registered && rb->body_->primary) return rb->body_;
  }
  return nullptr;
}

void WorldImpl::UnregisterBody(Rigidbody& rb) {
  BodyState* b = rb.body_;
  if (!b || !b->registered) return;
  // The registered and primary flags are cleared before the colliders are synced again, otherwise
  // ResolveAttachment would find this body and attach them right back. They end up with a body
  // further up, or as static colliders.
  b->registered = false;
  const size_t idx = static_cast<size_t>(b->activeIndex);
  bodies_[idx] = bodies_.back();
  bodies_[idx]->activeIndex = static_cast<int>(idx);
  bodies_.pop_back();
  b->activeIndex = -1;
  b->primary = false;
  UpdateFreeList(*b);
  if (b->inBullet) {
    world_.removeRigidBody(b->body.get());
    std::erase(bulletBodies_, b);
  }
  b->inBullet = false;
  // The body keeps its list's room for the next registration (pooled bullets come back often).
  scratchAttached_.assign(b->attached.begin(), b->attached.end());
  b->attached.clear();
  for (ColliderEntry* e : scratchAttached_) {
    e->body = nullptr;
    e->bodyKey = 0;
  }
  for (ColliderEntry* e : scratchAttached_)
    if (e->registered) Sync(*e, true, true);
  // SetKind takes parts off the bodies in bodies_, and this one has already left that list, so its
  // parts have to be cleared by hand.
  b->parts.clear();
  b->compoundParts.clear();
  MarkCompoundDirty(*b);
}

void WorldImpl::ReleaseBody(Rigidbody& rb) {
  BodyState* b = rb.body_;
  if (!b) return;
  // Unregistering marks the compound dirty and so may add the body to dirtyBodies_; the queues are
  // cleaned after it to leave no dangling pointer.
  UnregisterBody(rb);
  if (b->compoundDirty) std::erase(dirtyBodies_, b);
  if (b->moveQueued) std::erase(moveQueue_, b);
  const size_t idx = b->allIndex;
  if (idx + 1 != allBodies_.size()) {
    allBodies_[idx] = allBodies_.back();
    allBodies_[idx]->allIndex = idx;
  }
  allBodies_.pop_back();
  rb.body_ = nullptr;
  bodyPool_.Destroy(b);
}

// A switch between kinematic and dynamic changes the kind of every attached solid collider and
// whether the body is integrated here, so the compound, the free list and the colliders are all
// brought up to date. The sync is forced because no transform has moved.
void WorldImpl::BodyChanged(Rigidbody& rb) {
  BodyState* b = rb.body_;
  if (!b || !b->registered) return;
  MarkCompoundDirty(*b);
  UpdateFreeList(*b);
  SyncAttached(*b, true);
}

void WorldImpl::SyncAttached(BodyState& b, bool force) {
  // A syncing collider may leave the body's list, so walk a copy; the copies stack up in one
  // reused list (a sync inside a sync appends and trims its own).
  const size_t base = attachedScratch_.size();
  attachedScratch_.insert(attachedScratch_.end(), b.attached.begin(), b.attached.end());
  // The walk uses an index because a nested sync can grow this list and move its storage. With two
  // entries left by an outer call, base is 2, this call works from there, and the resize gives the
  // outer call its two entries back.
  for (size_t i = base; i < attachedScratch_.size(); ++i)
    if (ColliderEntry* e = attachedScratch_[i]; e->registered) Sync(*e, force);
  attachedScratch_.resize(base);
}

void WorldImpl::QueueMove(Rigidbody& rb) {
  BodyState* b = rb.body_;
  if (!b || b->moveQueued) return;
  b->moveQueued = true;
  moveQueue_.push_back(b);
}

// Makes membership of freeBodies_ match the body's state, with freeIndex at -1 meaning not listed,
// so it can be called after any change. Bodies with solid parts are listed as well; Step skips
// those while Bullet moves them.
void WorldImpl::UpdateFreeList(BodyState& b) {
  const bool free = b.registered && !b.rb->isKinematic();
  if (free == (b.freeIndex >= 0)) return;
  if (free) {
    b.freeIndex = static_cast<int>(freeBodies_.size());
    freeBodies_.push_back({&b, b.rb, b.tf});
    return;
  }
  const size_t idx = static_cast<size_t>(b.freeIndex);
  freeBodies_[idx] = freeBodies_.back();
  freeBodies_[idx].body->freeIndex = static_cast<int>(idx);
  freeBodies_.pop_back();
  b.freeIndex = -1;
}

// ---- Colliders --------------------------------------------------------------------------------

bool WorldImpl::ResolveAttachment(ColliderEntry& e) {
  BodyState* found = nullptr;
  bool onSelf = false;
  for (const Transform* t = e.tf; t; t = t->parent()) {
    if (BodyState* body = PrimaryBodyOf(t->gameObject())) {
      found = body;
      onSelf = t == e.tf;
      break;
    }
  }
  e.parent = e.tf->parent();
  e.bodyOnSelf = onSelf;
  if (found == e.body) return false;
  if (e.body) e.body->attached.erase_value(&e);
  e.body = found;
  e.bodyKey = found ? found->key : 0;
  if (found) found->attached.push_back(&e);
  return true;
}

// The trigger flag wins over everything else. A solid collider is static without a body, kinematic
// with a kinematic one, and otherwise a part of the compound that Bullet simulates.
Kind WorldImpl::Classify(const ColliderEntry& e) const {
  if (e.collider->isTrigger()) return Kind::Trigger;
  if (!e.body) return Kind::Static;
  return e.body->rb->isKinematic() ? Kind::Kinematic : Kind::BodyPart;
}

// Puts a T built from args into the entry's shape. A shape of the same kind is rebuilt where it
// lies (a pooled collider coming back or a shrinking soldier); one of another kind is retired until
// the step ends and a new one takes its place. New shapes come from the world's shape room.
template <typename T, typename... Args>
T* WorldImpl::EmplaceShape(ColliderEntry& e, Args&&... args) {
  static_assert(sizeof(T) <= kShapeRoom && alignof(T) <= kShapeAlign);
  // The exact type is compared because Bullet's X and Z capsules derive from the Y capsule.
  // Rebuilding in the same place keeps the address, so a compound or collision object that points
  // at the shape still points at a live one.
  if (e.shape && typeid(*e.shape) == typeid(T)) {
    T* shape = static_cast<T*>(e.shape);
    shape->~T();
    return new (shape) T(std::forward<Args>(args)...);
  }
  if (e.shape) retired_.push_back(e.shape);
  T* shape = new (shapeRoom_.Take()) T(std::forward<Args>(args)...);
  e.shape = shape;
  return shape;
}

// Shapes are built by placement new in the shape room, so the destructor is called by hand and the
// memory goes back to that room. The pointer must not be in a compound that will still be used.
void WorldImpl::FreeShape(btCollisionShape* shape) {
  if (!shape) return;
  shape->~btCollisionShape();
  shapeRoom_.Give(shape);
}

void WorldImpl::RebuildShape(ColliderEntry& e) {
  const WorldShape& w = e.world;
  switch (w.type) {
    case ShapeType::Box: {
      btBoxShape* box = EmplaceShape<btBoxShape>(e, ToBt(w.half));
      const float smallest = std::min({w.half.x, w.half.y, w.half.z});
      // The margin is kept to half of the smallest half extent so that it cannot swallow a thin
      // box. A half extent of 0.02 gives a margin of 0.01, while one of 0.5 keeps 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.5f));
      break;
    }
    case ShapeType::Sphere:
      EmplaceShape<btSphereShape>(e, w.radius);
      break;
    case ShapeType::Capsule: {
      // Bullet wants the length between the cap centres, which is the core segment, and not the
      // full height. At unit scale a height of 2 with radius 0.5 gives 1.
      const float len = glm::length(w.p1 - w.p0);
      const int d = std::clamp(e.local.direction, 0, 2);
      if (d == 0)
        EmplaceShape<btCapsuleShapeX>(e, w.radius, len);
      else if (d == 2)
        EmplaceShape<btCapsuleShapeZ>(e, w.radius, len);
      else
        EmplaceShape<btCapsuleShape>(e, w.radius, len);
      break;
    }
  }
  if (e.body) MarkCompoundDirty(*e.body);
}

void WorldImpl::Sync(ColliderEntry& e, bool force, bool resolve) {
  const int layer = e.go->layer();
  const uint64_t version = e.tf->version();
  // The transform version and the layer are enough to tell that nothing moved. Changes that
  // neither of them shows, such as the trigger flag or a kinematic switch, must come with force.
  if (!force && e.synced && version == e.version && layer == e.layer) return;
  Place(e, force, resolve, layer, version);
  StoreItem(e);
}

// Copies what the dense loops read: syncRefs_ for the moved test in Step and items_ for the grid.
// It has to follow each Place, or the grid would work with the old box and Step would place the
// collider again. The cell range in the item is left alone, as FindPairs fills it.
void WorldImpl::StoreItem(const ColliderEntry& e) {
  if (e.activeIndex < 0 || static_cast<size_t>(e.activeIndex) >= items_.size()) return;
  SyncRef& r = syncRefs_[static_cast<size_t>(e.activeIndex)];
  r.tf = e.tf;
  r.go = e.go;
  r.version = e.version;
  r.layer = e.layer;
  r.synced = e.synced;
  GridItem& it = items_[static_cast<size_t>(e.activeIndex)];
  it.min = e.world.min;
  it.max = e.world.max;
  it.serial = e.serial;
  it.bodyKey = e.bodyKey;
  it.layer = static_cast<uint8_t>(e.layer);
  it.trigger = e.kind == Kind::Trigger;
  it.inWorld = e.kind != Kind::None;
}

// Brings an entry up to date with its transform: body, world shape, Bullet shape, then kind and
// placement. Layer and version are stored before the shape is checked, so a collider with a bad
// shape is not tried again until something changes.
void WorldImpl::Place(ColliderEntry& e, bool force, bool resolve, int layer, uint64_t version) {
  const bool layerChanged = layer != e.layer;
  e.layer = layer;
  e.version = version;
  e.synced = true;
  bool bodyChanged = false;
  // A collider with a body on its own object cannot find a nearer one, so the walk up the parents
  // is skipped. For the others a change anywhere above could alter the result, and they walk each
  // time they are placed.
  if (resolve || !e.bodyOnSelf || e.tf->parent() != e.parent) bodyChanged = ResolveAttachment(e);

  // What a collider's kind depends on (trigger flag, body, kinematic) only changes through calls
  // that force a sync or resolve the body; a collider that merely moved keeps its kind. The local
  // shape is copied whenever it changes, so a moving collider does not touch its component.
  const bool reclassify = force || resolve || bodyChanged || layerChanged || e.shapeDirty || e.kind == Kind::None;
  if (e.shapeDirty) e.local = e.collider->localShape();
  const char* why = nullptr;
  const Vec3 scale = e.tf->lossyScale();
  const Vec3 position = e.tf->position();
  const Quat rotation = e.tf->rotation();
  // A collider that fails keeps its entry and its place in active_ with kind None, and shapeDirty
  // stays set if it was. Once it is valid again, kind None forces it to be classified and added
  // back. The warning comes once for each spell of being bad.
  if (!MakeWorldShape(e.local, position, rotation, scale, e.world, &why)) {
    if (!e.loggedBad)
      Log::Warning("Physics: collider on \"" + e.go->name() + "\" left out of the world: " + (why ? why : "bad shape"));
    e.loggedBad = true;
    SetKind(e, Kind::None);
    return;
  }
  e.loggedBad = false;
  bool rebuilt = false;
  // Scale is baked into the Bullet shape, so a new scale needs a rebuild, whereas moving or
  // turning changes the pose alone.
  if (e.shapeDirty || !e.shape || scale != e.scale) {
    RebuildShape(e);
    e.scale = scale;
    e.shapeDirty = false;
    rebuilt = true;
  }
  // Bullet's capsule has its origin in the middle of the core segment. For boxes and spheres p0 is
  // already the centre.
  e.center = e.world.type == ShapeType::Capsule ? (e.world.p0 + e.world.p1) * 0.5f : e.world.p0;
  e.rotation = rotation;

  const Kind kind = reclassify ? Classify(e) : e.kind;
  // Bullet keeps data for each pair and proxy, so a new kind, layer or shape means taking the
  // object out and adding it again. A part whose body changed also goes this way, although its
  // kind is the same, because SetKind is what moves it to the new body's parts.
  if (kind != e.kind || layerChanged || (rebuilt && e.inBullet) || (bodyChanged && kind == Kind::BodyPart)) {
    SetKind(e, kind, true);
    return;
  }
  if (!e.inBullet) return;
  if (kind == Kind::Static || kind == Kind::Kinematic || mode_ == TriggerBroadphase::Bullet) {
    e.object.setWorldTransform(PoseOf(e));
    world_.updateSingleAabb(&e.object);
  } else {
    MarkStale(e);  // only queries need its Bullet placement; refreshed lazily
  }
}

// Takes the object out of Bullet, changes the kind, and adds the object again under the new flags.
// Without readd, a call with the current kind does nothing. The entry's shape, centre and rotation
// must be up to date for any kind but None.
void WorldImpl::SetKind(ColliderEntry& e, Kind kind, bool readd) {
  const Kind old = e.kind;
  if (old == kind && !readd) return;
  if (e.inBullet) {
    world_.removeCollisionObject(&e.object);
    e.inBullet = false;
  }
  if (old == Kind::BodyPart) {
    // All bodies are searched because e.body may already be the new one: ResolveAttachment runs
    // before this and the old body's list still holds the entry.
    for (BodyState* b : bodies_)
      if (std::erase(b->parts, &e)) MarkCompoundDirty(*b);
  }
  if (kind == Kind::None || old != kind) {
    if (kind == Kind::None) DropContacts(e);
  }
  e.kind = kind;
  if (kind == Kind::None) return;
  int flags = 0;
  switch (kind) {
    case Kind::Static:
      flags = btCollisionObject::CF_STATIC_OBJECT;
      break;
    case Kind::Kinematic:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      break;
    default:
      // Triggers and body parts are in Bullet to be found, not to push anything, so they get no
      // contact response.
      flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
      break;
  }
  e.object.setCollisionFlags(flags);
  e.object.setCollisionShape(e.shape);
  e.object.setWorldTransform(PoseOf(e));
  // With the grid finding trigger pairs, Bullet never needs a trigger: queries test them one by one
  // (ForGridTriggers). Pooled bullets come and go by the hundred a second; keeping them out of
  // Bullet's tree saves an insert and a removal (and their allocations) each time.
  if (kind == Kind::Trigger && mode_ == TriggerBroadphase::Grid) return;
  world_.addCollisionObject(&e.object, GroupOf(e.layer), MaskOf(e.layer));
  e.object.forceActivationState(DISABLE_SIMULATION);
  e.inBullet = true;
  if (kind == Kind::BodyPart && e.body) {
    e.body->parts.push_back(&e);
    MarkCompoundDirty(*e.body);
  }
}

void WorldImpl::MarkStale(ColliderEntry& e) {
  if (e.aabbStale) return;
  e.aabbStale = true;
  stale_.push_back(&e);
}

void WorldImpl::FlushStale() {
  // An entry may have left Bullet since it was marked. Its flag is still cleared, so that it can
  // be marked again later, but there is no box to update.
  for (ColliderEntry* e : stale_) {
    e->aabbStale = false;
    if (!e->inBullet) continue;
    e->object.setWorldTransform(PoseOf(*e));
    world_.updateSingleAabb(&e->object);
  }
  stale_.clear();
}

// ---- Bodies -----------------------------------------------------------------------------------

btTransform WorldImpl::PoseOf(const ColliderEntry& e) { return btTransform(ToBt(e.rotation), ToBt(e.center)); }

void WorldImpl::MarkCompoundDirty(BodyState& b) {
  if (b.compoundDirty) return;
  b.compoundDirty = true;
  dirtyBodies_.push_back(&b);
}

// The compound's origin is the object's position, which Bullet takes as the centre of mass. Scale
// is left out because the part shapes already contain it.
btTransform WorldImpl::BodyPose(const BodyState& b) const {
  btTransform t;
  t.setOrigin(ToBt(b.tf->position()));
  t.setRotation(ToBt(glm::normalize(b.tf->rotation())));
  return t;
}

// Moves a body that has no solid parts. Velocity is updated first and the new one moves the body:
// from rest, with gravity -10 and dt 0.02 and no drag, it becomes -0.2 and the body drops 0.004.
// Pending accelerations are used up here, and frozen axes are zeroed last so that nothing added
// before can move them.
void WorldImpl::IntegrateFree(BodyState& b, float dt) {
  Rigidbody& rb = *b.rb;
  Vec3 v = rb.velocity_;
  if (rb.useGravity_) v += gravity_ * dt;
  v += rb.pendingAccel_ * dt;
  rb.pendingAccel_ = Vec3(0.f);
  // The factor stops at zero, so strong drag halts a body and cannot reverse it. Drag 60 at dt
  // 0.02 would give 1 - 1.2, which becomes 0.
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
        // The cached inverse holds for one parent at one version; comparing both catches a new
        // parent as well as one that moved.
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
    // A first-order step of the rotation about world axes. The sum is slightly longer than a unit
    // quaternion, so it is normalized to keep the error from growing.
    tf.SetRotation(glm::normalize(q + (spin * q) * (0.5f * dt)));
  }
}

// Builds the compound anew from the body's parts and puts the body back into Bullet. With no
// parts, or when kinematic, the body stays out; a dynamic one is then moved by IntegrateFree.
void WorldImpl::RebuildCompound(BodyState& b) {
  b.compoundDirty = false;
  if (b.inBullet) {
    world_.removeRigidBody(b.body.get());
    b.inBullet = false;
    std::erase(bulletBodies_, &b);
  }
  b.compoundParts.clear();
  if (b.parts.empty() || b.rb->isKinematic()) return;
  b.compoundParts = b.parts;
  // The position in compoundParts is also the child index in the compound, which PrepareBulletBody
  // and CollectCollisions use to get from one to the other. Sorting by serial makes that order
  // independent of how the parts were attached.
  std::sort(b.compoundParts.begin(), b.compoundParts.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    return x->collider->serial() < y->collider->serial();
  });
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.compoundParts.size()));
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
    // This flag must be set before the body is added, since adding it would otherwise give it the
    // world's gravity even if it uses none. Sleeping and damping are off because velocities and
    // drag are set from the component at each step.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.body->setDamping(0, 0);
  } else {
    // The body is switched to the new compound before the old one is destroyed by the move below.
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(mass, inertia);
  }
  b.body->updateInertiaTensor();
  b.compound = std::move(compound);
  b.layer = b.go->layer();
  world_.addRigidBody(b.body.get(), GroupOf(b.layer), MaskOf(b.layer));
  b.inBullet = true;
  bulletBodies_.push_back(&b);
  b.written = false;
}

void WorldImpl::PrepareBulletBody(BodyState& b, float dt) {
  Rigidbody& rb = *b.rb;
  if (b.layer != b.go->layer()) {
    b.layer = b.go->layer();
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
    // Small differences are ignored because the relative pose is computed anew from world poses
    // and carries rounding. The child updates skip the compound's box, which is then recalculated
    // once for all of them.
    if (!(rel.getOrigin() - cur.getOrigin()).fuzzyZero() ||
        (rel.getRotation() - cur.getRotation()).length2() > 1e-10f) {
      b.compound->updateChildTransform(static_cast<int>(i), rel, false);
      childMoved = true;
    }
  }
  if (childMoved) b.compound->recalculateLocalAabb();
  // If the transform is still at the version WriteBack left, Bullet's own pose is current and is
  // kept. Any other version means that something else moved the object, and its pose wins.
  if (!b.written || b.tf->version() != b.writtenVersion) {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
  }
  Vec3 v = rb.velocity_ + rb.pendingAccel_ * dt;
  rb.pendingAccel_ = Vec3(0.f);
  if (rb.drag_ > 0) v *= std::max(0.f, 1.f - rb.drag_ * dt);
  Vec3 w = rb.angularVelocity_ + rb.pendingAngularAccel_ * dt;
  rb.pendingAngularAccel_ = Vec3(0.f);
  if (rb.angularDrag_ > 0) w *= std::max(0.f, 1.f - rb.angularDrag_ * dt);
  const uint32_t k = rb.constraints_;
  // The factors keep the solver from pushing along frozen axes, and ApplyFreeze removes velocity
  // that was already there. Either alone would let a frozen axis move.
  b.body->setLinearFactor(
      btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  b.body->setAngularFactor(
      btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  ApplyFreeze(v, k, kFreezePositionX);
  ApplyFreeze(w, k, kFreezeRotationX);
  b.body->setLinearVelocity(ToBt(v));
  // Kept because the solver changes the velocity on impact, while collision events report the
  // speeds before it. Gravity for this step is not in it, as Bullet adds that itself.
  b.velocityBefore = v;
  b.body->setAngularVelocity(ToBt(w));
  b.body->setGravity(rb.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (rb.continuous_) {
    btVector3 center;
    btScalar radius;
    b.compound->getBoundingSphere(center, radius);
    // Continuous detection sets in when a step's motion exceeds half the bounding radius. A radius
    // of 0.2 gives a threshold of 0.1 and a swept sphere of 0.08. A threshold of 0 turns it off.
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
  // The version is read after the write, so the next PrepareBulletBody can tell this write from a
  // later move. The attached colliders are then synced so that the trigger pass sees where the
  // body ended.
  b.writtenVersion = b.tf->version();
  b.written = true;
  const Vec3 v = FromBt(b.body->getLinearVelocity());
  const Vec3 w = FromBt(b.body->getAngularVelocity());
  if (IsSane(v)) rb.velocity_ = v;
  if (IsSane(w)) rb.angularVelocity_ = w;
  SyncAttached(b, false);
}

void WorldImpl::Step(float dt) {
  // The negated test also refuses NaN. A refused step leaves events and queued moves as they are.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  events_.clear();
  if (matrixDirty_) ApplyMatrix();

  // Queued moves (a body that left the world keeps its move for when it comes back), then bodies
  // that need no collision response integrate on their own.
  for (BodyState* b : moveQueue_) {
    b->moveQueued = false;
    if (!b->registered) continue;
    Rigidbody& rb = *b->rb;
    if (rb.hasMovePosition_) b->tf->SetPosition(rb.movePosition_);
    if (rb.hasMoveRotation_) b->tf->SetRotation(rb.moveRotation_);
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  }
  moveQueue_.clear();
  // Both loops below are bound by memory: every body, collider and transform lives in its own
  // allocation. Fetching a few items ahead hides part of the wait: the item's first line eight
  // ahead, then (its pointers known) the lines of what it points to four ahead.
  for (size_t i = 0; i < freeBodies_.size(); ++i) {
    if (i + 8 < freeBodies_.size()) {
      const FreeRef& ahead = freeBodies_[i + 8];
      __builtin_prefetch(ahead.body);
      PrefetchSpan(&ahead.body->parent, &ahead.body->parentInverse + 1);   // the parent and its inverse
      PrefetchSpan(&ahead.rb->isKinematic_, &ahead.rb->constraints_ + 1);  // what the integration reads
      ahead.tf->PrefetchPlacement();
    }
    if (i + 4 < freeBodies_.size())
      if (const Transform* parent = freeBodies_[i + 4].tf->parent())
        parent->PrefetchLink();  // its version is read (a bullet's own base)
    BodyState& b = *freeBodies_[i].body;
    if (b.compoundDirty && b.parts.empty()) RebuildCompound(b);  // left Bullet: integrate from now on
    if (b.parts.empty() && !b.inBullet) IntegrateFree(b, dt);
  }

  // Everything moved by transforms, parents, routines, tweens or the step above. What tells a
  // collider that did not move is read from the dense list along active_; only colliders that
  // moved or changed visit their entries.
  for (size_t i = 0; i < active_.size(); ++i) {
    if (i + 8 < active_.size()) {
      syncRefs_[i + 8].go->PrefetchPlacement();  // the object: its layer, then its transform
      __builtin_prefetch(active_[i + 8]);
    }
    if (i + 4 < active_.size()) {
      if (const Transform* parent = syncRefs_[i + 4].tf->parent())
        parent->PrefetchLink();  // the version and the scale look up the parents
      PrefetchSpan(&active_[i + 4]->world, &active_[i + 4]->rotation + 1);  // what a placement writes
    }
    // What Sync(e, false) does, from the copy (the entry's own fields hold the same).
    const SyncRef& r = syncRefs_[i];
    const int layer = r.go->layer();
    const uint64_t version = r.tf->version();
    if (r.synced && version == r.version && layer == r.layer) continue;
    ColliderEntry& e = *active_[i];
    Place(e, false, false, layer, version);
    StoreItem(e);
  }

  for (size_t i = 0; i < dirtyBodies_.size(); ++i)
    if (dirtyBodies_[i]->compoundDirty) RebuildCompound(*dirtyBodies_[i]);
  dirtyBodies_.clear();
  if (!bulletBodies_.empty()) {
    for (BodyState* b : bulletBodies_) PrepareBulletBody(*b, dt);
    // Zero substeps tells Bullet to take one step of exactly dt, with no leftover time and no
    // interpolation between steps.
    world_.stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < bulletBodies_.size(); ++i) WriteBack(*bulletBodies_[i]);
    CollectCollisions();
  } else {
    collisionKeys_.clear();
  }
  // Compounds that pointed at replaced or released shapes were rebuilt above, so these can go now.
  // The trigger pass needs no Bullet shapes, as it tests the world shapes.
  for (btCollisionShape* shape : retired_) FreeShape(shape);
  retired_.clear();
  FindTriggerPairs();
}

// Turns Bullet's contact manifolds into collision events, one for each pair that did not touch in
// the last step. Pairs that keep touching stay in collisionKeys_ and report nothing until they
// have parted.
void WorldImpl::CollectCollisions() {
  using Found = FoundCollision;
  std::vector<Found>& found = collisionFound_;  // keeps its room from step to step
  found.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    int best = -1;
    float bestDist = kTouchDistance;
    // Picks the deepest point within the touch distance. Distances of 0.01, 0.002 and -0.003 give
    // the last one; a manifold with only the first is not touching yet.
    for (int p = 0; p < m->getNumContacts(); ++p)
      if (m->getContactPoint(p).getDistance() <= bestDist) {
        bestDist = m->getContactPoint(p).getDistance();
        best = p;
      }
    if (best < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    auto resolve = [](const btCollisionObject* o, int index) -> ColliderEntry* {
      if (ColliderEntry* e = EntryOf(o)) return e;
      BodyState* b = BodyOf(o);
      if (!b || b->compoundParts.empty()) return nullptr;
      // For a compound the contact index names the child, and so the collider. An index out of
      // range falls back to the first part, so the contact still reaches the body.
      return (index >= 0 && static_cast<size_t>(index) < b->compoundParts.size())
                 ? b->compoundParts[static_cast<size_t>(index)]
                 : b->compoundParts[0];
    };
    ColliderEntry* a = resolve(m->getBody0(), pt.m_index0);
    ColliderEntry* b = resolve(m->getBody1(), pt.m_index1);
    if (!a || !b || a == b) continue;
    Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
    if (b->collider->serial() < a->collider->serial()) {
      // The lower serial becomes side a, as in the trigger pairs. The normal must turn with the
      // swap to keep pointing from b towards a.
      std::swap(a, b);
      normal = -normal;
    }
    const Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    found.push_back({PairKey(a->collider->serial(), b->collider->serial()), a, b, point, normal});
  }
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
  collisionNext_.clear();
  auto velocityOf = [](const ColliderEntry* e) {
    return e->body && !e->body->rb->isKinematic() ? e->body->velocityBefore : Vec3(0.f);
  };
  for (size_t i = 0; i < found.size(); ++i) {
    // Several manifolds can lead to the same two colliders. They are neighbours after the sort,
    // and the first one is used.
    if (i > 0 && found[i].key == found[i - 1].key) continue;
    const Found& f = found[i];
    collisionNext_.push_back(f.key);
    if (std::binary_search(collisionKeys_.begin(), collisionKeys_.end(), f.key)) continue;
    Event ev = MakeEvent(EventType::Collision, *f.a, *f.b);
    ev.point = f.point;
    ev.normal = f.normal;
    ev.velA = velocityOf(f.a);
    ev.velB = velocityOf(f.b);
    events_.push_back(ev);
  }
  collisionKeys_.swap(collisionNext_);
}

// ---- Trigger pairs ----------------------------------------------------------------------------

WorldImpl::Event WorldImpl::MakeEvent(EventType type, ColliderEntry& a, ColliderEntry& b) const {
  Event ev;
  ev.type = type;
  // Handles and tokens are stored instead of entries, since a hook may destroy either collider
  // before delivery. The body's object is recorded too, because an exit can be delivered after the
  // collider has lost its body.
  ev.a.Reset(a.collider);
  ev.b.Reset(b.collider);
  ev.tokenA = a.token;
  ev.tokenB = b.token;
  if (a.body) ev.bodyA.Reset(a.body->go);
  if (b.body) ev.bodyB.Reset(b.body->go);
  return ev;
}

// Ends the trigger contacts of an entry that leaves the world, while its pointers are still valid.
// The exits go to pending_ because this can run from a hook while DeliverContacts walks events_,
// and adding there could move the event in use. Removing the records from current_ keeps
// FindTriggerPairs from ending them a second time.
void WorldImpl::DropContacts(ColliderEntry& e) {
  if (e.contacts == 0) return;
  for (const PairRecord& r : current_)
    if (r.a == &e || r.b == &e) {
      pending_.push_back(MakeEvent(EventType::Exit, *r.a, *r.b));
      --r.a->contacts;
      --r.b->contacts;
    }
  std::erase_if(current_, [&e](const PairRecord& r) { return r.a == &e || r.b == &e; });
}

void WorldImpl::FindTriggerPairs() {
  next_.clear();
  auto add = [this](ColliderEntry* a, ColliderEntry* b) {
    if (b->serial < a->serial) std::swap(a, b);
    next_.push_back({PairKey(a->serial, b->serial), a, b});
  };
  if (mode_ == TriggerBroadphase::Grid) {
    // items_ runs along active_, kept by every sync (a collider that did not move keeps its item).
    grid_.FindPairs(items_, layerMasks_, candidates_);
    for (const auto& [i, j] : candidates_) {
      ColliderEntry* a = active_[i];
      ColliderEntry* b = active_[j];
      if (Overlap(a->world, b->world)) add(a, b);
    }
  } else {
    // The broad phase defers its pair search, so it has to be asked for the pairs here, after all
    // colliders were placed.
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      ColliderEntry* a = EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
      ColliderEntry* b = EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
      if (!a || !b || !TriggerPairAllowed(*a, *b)) continue;
      if (Overlap(a->world, b->world)) add(a, b);
    }
  }
  std::sort(next_.begin(), next_.end(), [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });

  // Enter for new pairs, stay for kept ones, exit for ended ones, in key order.
  size_t i = 0, j = 0;
  // Both lists are sorted by key, so one pass compares them. Current keys 1 and 4 against next
  // keys 4 and 6 give an exit for 1, a stay for 4 and an enter for 6. The contact counts follow
  // enters and exits, which lets DropContacts skip entries that have none.
  while (i < current_.size() || j < next_.size()) {
    if (j == next_.size() || (i < current_.size() && current_[i].key < next_[j].key)) {
      PairRecord& r = current_[i++];
      events_.push_back(MakeEvent(EventType::Exit, *r.a, *r.b));
      --r.a->contacts;
      --r.b->contacts;
    } else if (i == current_.size() || next_[j].key < current_[i].key) {
      PairRecord& r = next_[j++];
      events_.push_back(MakeEvent(EventType::Enter, *r.a, *r.b));
      ++r.a->contacts;
      ++r.b->contacts;
    } else {
      events_.push_back(MakeEvent(EventType::Stay, *next_[j].a, *next_[j].b));
      ++i;
      ++j;
    }
  }
  current_.swap(next_);
}

// ---- Delivery ---------------------------------------------------------------------------------

bool WorldImpl::EventLive(const Event& ev) const {
  const Collider* a = ev.a.Get();
  const Collider* b = ev.b.Get();
  if (!a || !b) return false;
  // An exit is delivered even if a collider has been disabled or registered again, as long as both
  // still exist. The other kinds need both sides in the world under the tokens they had when the
  // event was made.
  if (ev.type == EventType::Exit) return true;
  auto registered = [](const Collider* c, uint32_t token) {
    const ColliderEntry* e = c->entry_;
    return e && e->registered && e->token == token && e->kind != Kind::None;
  };
  return registered(a, ev.tokenA) && registered(b, ev.tokenB);
}

uint8_t WorldImpl::AbsentBit(EventType type) {
  switch (type) {
    case EventType::Stay:
      return Component::kHookTriggerStay;
    case EventType::Exit:
      return Component::kHookTriggerExit;
    default:
      return 0;  // every kind is asked for the others
  }
}

bool WorldImpl::SideWatches(const Event& ev, bool sideA) {
  const Collider* self = sideA ? ev.a.Get() : ev.b.Get();
  if (!self) return false;
  const uint8_t absent = AbsentBit(ev.type);
  auto watches = [absent](const GameObject& go) {
    // A kind's absence bits are only ever added to, so what every component lacked when last
    // looked at it still holds until one joins.
    if (go.componentHooksAbsent_ & absent) return false;
    uint8_t all = 0xff;
    // A bit survives only if every component lacks that hook, so a single component that has it
    // makes the object watch.
    for (const auto& c : go.components()) all &= c->hooksAbsent_;
    go.componentHooksAbsent_ = all;
    return !(all & absent);
  };
  const GameObject& go = self->gameObject();
  if (watches(go)) return true;
  const GameObject* bo = (sideA ? ev.bodyA : ev.bodyB).Get();
  return bo && bo != &go && watches(*bo);
}

bool WorldImpl::DeliverSide(const Event& ev, bool sideA) {
  Collider* self = sideA ? ev.a.Get() : ev.b.Get();
  if (!self) return false;
  scratch_.clear();
  GameObject& go = self->gameObject();
  // The components are copied as handles first, because a hook may add or destroy some of them.
  // Those on the body's object hear the event as well, unless that is the collider's own object.
  for (const auto& c : go.components()) scratch_.emplace_back(c.get());
  if (GameObject* bo = (sideA ? ev.bodyA : ev.bodyB).Get(); bo && bo != &go)
    for (const auto& c : bo->components()) scratch_.emplace_back(c.get());
  const uint8_t absent = AbsentBit(ev.type);
  for (size_t i = 0; i < scratch_.size(); ++i) {
    Component* c = scratch_[i].Get();
    if (c && (c->hooksAbsent_ & absent)) continue;  // its kind has no such hook
    // Checked before each call, since the previous hook may have ended the contact. Returning
    // false also stops Deliver from telling the other side.
    if (!EventLive(ev)) return false;
    if (!c || !c->isActiveAndEnabled()) continue;
    Collider& other = *(sideA ? ev.b.Get() : ev.a.Get());
    switch (ev.type) {
      case EventType::Enter:
        PhysicsWorld::CallTriggerEnter(*c, other);
        break;
      case EventType::Stay:
        PhysicsWorld::CallTriggerStay(*c, other);
        break;
      case EventType::Exit:
        PhysicsWorld::CallTriggerExit(*c, other);
        break;
      case EventType::Collision: {
        Collision col;
        col.collider = &other;
        col.point = ev.point;
        // Each side sees the normal pointing from the other collider towards itself, and the
        // other's velocity relative to its own. If A moves at (10, 0, 0) into a still B, A gets
        // (-10, 0, 0) and B gets (10, 0, 0).
        col.normal = sideA ? ev.normal : -ev.normal;
        col.relativeVelocity = sideA ? ev.velB - ev.velA : ev.velA - ev.velB;
        PhysicsWorld::CallCollisionEnter(*c, col);
        break;
      }
    }
  }
  return true;
}

void WorldImpl::Deliver(const Event& ev) {
  // Every touching pair makes a stay each step, and few kinds watch stays or exits.
  if (AbsentBit(ev.type) != 0 && !SideWatches(ev, true) && !SideWatches(ev, false)) return;
  if (!EventLive(ev)) return;
  if (!DeliverSide(ev, true)) return;
  DeliverSide(ev, false);
}

void WorldImpl::DeliverContacts() {
  // Exits of colliders that left the world first, then this step's contacts in key order. Hooks
  // may disable or destroy anything: every call re-checks both colliders.
  // The step's events are delivered where they are (nothing adds to them before the next step), so a
  // step with many contacts does not hold a second copy of them.
  delivering_.clear();
  delivering_.swap(pending_);
  for (const Event& ev : delivering_) Deliver(ev);
  delivering_.clear();
  for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
  events_.clear();
}

// ---- Queries ----------------------------------------------------------------------------------

template <typename F>
void WorldImpl::ForGridTriggers(const Vec3& min, const Vec3& max, uint32_t mask, F&& f) {
  for (ColliderEntry* e : active_) {
    if (e->kind != Kind::Trigger || e->inBullet || !((mask >> e->layer) & 1u)) continue;
    if (e->world.max.x < min.x || e->world.min.x > max.x || e->world.max.y < min.y || e->world.min.y > max.y ||
        e->world.max.z < min.z || e->world.min.z > max.z)
      continue;
    // The object may still hold an older shape or pose, because grid triggers are not updated in
    // Bullet when they move.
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
  // Caps the length so that an infinite maximum still gives a finite end point.
  const float dist = std::min(maxDistance, 1e6f);
  const Vec3 to = origin + direction / len * dist;
  FlushStale();
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    uint32_t mask = 0;
    bool triggers = true;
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
      // The same callback takes these hits, and it already holds the closest fraction from the
      // world test, so a trigger further away does not replace a nearer hit.
      btCollisionWorld::rayTestSingle(from, toPose, &e.object, e.object.getCollisionShape(),
                                      e.object.getWorldTransform(), cb);
    });
  }
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->collider = EntryOf(cb.m_collisionObject)->collider;
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    // The fraction runs along the whole ray and the direction was normalized, so this is a world
    // distance. With a direction of (0, 0, 2) and a maximum of 50, a fraction of 0.3 gives 15.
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
      // Bullet may pass the two objects in either order, so the one that is not the query is
      // taken.
      const btCollisionObject* o =
          w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
      if (ColliderEntry* e = EntryOf(o)) found->push_back(e);
      return 0;
    }
  } cb;
  cb.mask = mask.value;
  cb.triggers = includeTriggers;
  cb.query = &query;
  overlapFound_.clear();  // keeps its room: enemies ask for overlaps while soldiers touch them
  cb.found = &overlapFound_;
  world_.contactTest(&query, cb);
  if (includeTriggers) {
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    ForGridTriggers(FromBt(lo), FromBt(hi), mask.value,
                    [&](ColliderEntry& e) { world_.contactPairTest(&query, &e.object, cb); });
  }
  // The callback runs for each contact point, so a collider can be listed several times. Sorting
  // by serial brings the repeats together for unique and gives callers a steady order.
  std::sort(overlapFound_.begin(), overlapFound_.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    return x->collider->serial() < y->collider->serial();
  });
  overlapFound_.erase(std::unique(overlapFound_.begin(), overlapFound_.end()), overlapFound_.end());
  for (ColliderEntry* e : overlapFound_) out.push_back(e->collider);
  return static_cast<int>(out.size());
}

}  // namespace hc::physics
