// The physics world: Bullet's heap and callbacks, its settings, collider shapes and placement, and
// the step.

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
#include "platform/physics/WorldInternal.h"

namespace hc::physics {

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
  world_.setForceUpdateAllAabbs(false);
  // Pairs are found once per step, not whenever an object enters the broadphase: a pooled bullet
  // fired inside a packed crowd would otherwise test its box against the whole tree on the spot.
  broadphase_.m_deferedcollide = true;
  world_.setGravity(ToBt(gravity_));
  // Room for a big fight's contact events and a blast's overlaps, taken once, so that the fight's
  // peak does not grow them.
  events_.reserve(4096);
  pending_.reserve(4096);
  delivering_.reserve(4096);
  overlapFound_.reserve(1024);
  scratch_.reserve(64);  // the components of a contact's two objects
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

void WorldImpl::Reserve(size_t colliders, size_t bodies) {
  // Records already made and given back serve first; the pools take the rest in one chunk.
  entryPool_.Reserve(colliders);
  shapeRoom_.Reserve(colliders);
  bodyPool_.Reserve(bodies);
  const size_t inWorld = active_.size() + colliders;
  for (auto* list : {&allEntries_, &active_, &stale_}) list->reserve(list->size() + colliders);
  items_.reserve(inWorld);
  syncRefs_.reserve(inWorld);
  for (auto* list : {&allBodies_, &bodies_, &moveQueue_}) list->reserve(list->size() + bodies);
  // Every record the pools can still hand out without a new chunk gets its place in the lists of
  // all records too (a soldier made later, past the pools' count, would grow them mid-fight).
  allEntries_.reserve(allEntries_.size() + entryPool_.available());
  allBodies_.reserve(allBodies_.size() + bodyPool_.available());
  freeBodies_.reserve(freeBodies_.size() + bodies);
  dirtyBodies_.reserve(dirtyBodies_.size() + bodies);
  // Trigger pairs: about as many as colliders at a fight's peak (a soldier meets an enemy or a
  // level trigger, a bullet its target), each found once and kept from step to step.
  candidates_.reserve(inWorld);
  current_.reserve(inWorld);
  next_.reserve(inWorld);
  pairIndex_.reserve(2 * inWorld);
  for (auto* list : {&events_, &pending_, &delivering_}) list->reserve(std::max(list->capacity(), inWorld / 4));
  overlapFound_.reserve(std::max(overlapFound_.capacity(), inWorld / 8));  // a blast in a packed crowd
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
  if (!force && e.synced && version == e.version && layer == e.layer) return;
  if (Place(e, force, resolve, layer, version))
    StoreMoved(e);
  else
    StoreItem(e);
}

void WorldImpl::StoreMoved(const ColliderEntry& e) {
  const size_t i = static_cast<size_t>(e.activeIndex);
  if (e.activeIndex < 0 || i >= items_.size()) return;
  syncRefs_[i].version = e.version;
  items_[i].min = e.world.min;
  items_[i].max = e.world.max;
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

bool WorldImpl::Place(ColliderEntry& e, bool force, bool resolve, int layer, uint64_t version) {
  const bool layerChanged = layer != e.layer;
  e.layer = layer;
  e.version = version;
  e.synced = true;
  bool bodyChanged = false;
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
  // A collider that only moved (most of them, every step: bullets, soldiers) keeps what its
  // rotation and scale made of its shape. Compared bit for bit, so the shape comes out the same.
  const bool moveOnly = e.placed && !e.shapeDirty && std::memcmp(&rotation, &e.rotation, sizeof(Quat)) == 0 &&
                        std::memcmp(&scale, &e.scale, sizeof(Vec3)) == 0;
  e.placed = false;
  if (!(moveOnly && MoveWorldShape(position, e.world)) &&
      !MakeWorldShape(e.local, position, rotation, scale, e.world, &why)) {
    if (!e.loggedBad)
      Log::Warning("Physics: collider on \"" + e.go->name() + "\" left out of the world: " + (why ? why : "bad shape"));
    e.loggedBad = true;
    SetKind(e, Kind::None);
    return false;
  }
  e.loggedBad = false;
  bool rebuilt = false;
  if (e.shapeDirty || !e.shape || scale != e.scale) {
    RebuildShape(e);
    e.scale = scale;
    e.shapeDirty = false;
    rebuilt = true;
  }
  e.center = e.world.type == ShapeType::Capsule ? (e.world.p0 + e.world.p1) * 0.5f : e.world.p0;
  e.rotation = rotation;
  e.placed = true;

  const Kind kind = reclassify ? Classify(e) : e.kind;
  if (kind != e.kind || layerChanged || (rebuilt && e.inBullet) || (bodyChanged && kind == Kind::BodyPart)) {
    SetKind(e, kind, true);
    return false;
  }
  const bool onlyMoved = moveOnly && !reclassify && !rebuilt;
  if (!e.inBullet) return onlyMoved;
  if (kind == Kind::Static || kind == Kind::Kinematic || mode_ == TriggerBroadphase::Bullet) {
    e.object.setWorldTransform(PoseOf(e));
    world_.updateSingleAabb(&e.object);
  } else {
    MarkStale(e);  // only queries need its Bullet placement; refreshed lazily
  }
  return onlyMoved;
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

void WorldImpl::Step(float dt) {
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
      PrefetchSpan(&active_[i + 4]->scale, &active_[i + 4]->world.reach + 1);  // what a placement moves
    }
    // What Sync(e, false) does, from the copy (the entry's own fields hold the same).
    const SyncRef& r = syncRefs_[i];
    const int layer = r.go->layer();
    const uint64_t version = r.tf->version();
    if (r.synced && version == r.version && layer == r.layer) continue;
    ColliderEntry& e = *active_[i];
    if (Place(e, false, false, layer, version))
      StoreMoved(e);
    else
      StoreItem(e);
  }

  for (size_t i = 0; i < dirtyBodies_.size(); ++i)
    if (dirtyBodies_[i]->compoundDirty) RebuildCompound(*dirtyBodies_[i]);
  dirtyBodies_.clear();
  if (!bulletBodies_.empty()) {
    for (BodyState* b : bulletBodies_) PrepareBulletBody(*b, dt);
    world_.stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < bulletBodies_.size(); ++i) WriteBack(*bulletBodies_[i]);
    CollectCollisions();
  } else {
    collisionKeys_.clear();
  }
  for (btCollisionShape* shape : retired_) FreeShape(shape);
  retired_.clear();
  FindTriggerPairs();
}

void WorldImpl::ReleaseFreeRoom() {
  // With no collider and no body left, no compound holds a retired shape any more: they need not
  // wait for the next step (which a scene change has not run yet), and the shape room can empty.
  if (allEntries_.empty() && allBodies_.empty()) {
    for (btCollisionShape* shape : retired_) FreeShape(shape);
    retired_.clear();
  }
  entryPool_.ReleaseIfEmpty();
  bodyPool_.ReleaseIfEmpty();
  shapeRoom_.ReleaseIfEmpty();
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

}  // namespace hc::physics
