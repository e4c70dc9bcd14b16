// Colliders and rigid bodies joining and leaving the physics world.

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
  SetKind(*e, Kind::None);
  if (e->body) e->body->attached.erase_value(e);
  e->body = nullptr;
  e->bodyKey = 0;
  e->bodyOnSelf = false;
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
  if (!collisionKeys_.empty()) {
    const uint32_t s = c.serial();
    std::erase_if(collisionKeys_, [s](uint64_t k) { return uint32_t(k >> 32) == s || uint32_t(k) == s; });
  }
}

void WorldImpl::Release(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Unregister(c);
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

// Each component is asked (Collider::Of) instead of a dynamic_cast to Collider, which for every
// component of a soldier was a seventh of what activating it cost.
void WorldImpl::CollidersInActive(const GameObject& go, std::vector<Collider*>& out) {
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components())
    if (Collider* collider = Collider::Of(c.get()); collider && !GameObject::IsRemoved(*c)) out.push_back(collider);
  for (const Transform* child : go.transform().children()) CollidersInActive(child->gameObject(), out);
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
  if (rb.hasMovePosition_ || rb.hasMoveRotation_) QueueMove(rb);
  if (PrimaryBodyOf(*b->go)) {
    Log::Warning("Physics: a second Rigidbody on \"" + b->go->name() + "\" is ignored");
    return;
  }
  b->primary = true;
  // Only colliders in the world can move over to the body, and a collider is in the world only
  // while its object is active: inactive branches are not looked into. (An object being activated
  // enables its own components before its children become active, so a soldier coming from the
  // pool looks at its own object, not at every part under it.)
  scratchColliders_.clear();
  CollidersInActive(*b->go, scratchColliders_);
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
  b->parts.clear();
  b->compoundParts.clear();
  MarkCompoundDirty(*b);
}

void WorldImpl::ReleaseBody(Rigidbody& rb) {
  BodyState* b = rb.body_;
  if (!b) return;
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

}  // namespace hc::physics
