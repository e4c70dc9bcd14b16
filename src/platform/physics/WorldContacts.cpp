// Trigger pairs and the delivery of trigger and collision events.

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

// ---- Trigger pairs ----------------------------------------------------------------------------

WorldImpl::Event WorldImpl::MakeEvent(EventType type, ColliderEntry& a, ColliderEntry& b) const {
  Event ev;
  ev.type = type;
  ev.a.Reset(a.collider);
  ev.b.Reset(b.collider);
  ev.tokenA = a.token;
  ev.tokenB = b.token;
  if (a.body) ev.bodyA.Reset(a.body->go);
  if (b.body) ev.bodyB.Reset(b.body->go);
  return ev;
}

void WorldImpl::EndPair(PairRecord& r) {
  pending_.push_back(MakeEvent(EventType::Exit, *r.a, *r.b));
  --r.a->contacts;
  --r.b->contacts;
  r.a = r.b = nullptr;
  ++deadPairs_;
}

void WorldImpl::BuildPairIndex() {
  pairIndex_.clear();
  pairIndex_.reserve(2 * current_.size());
  for (size_t i = 0; i < current_.size(); ++i)
    if (const PairRecord& r = current_[i]; r.a) {
      pairIndex_.emplace_back(r.a, static_cast<uint32_t>(i));
      pairIndex_.emplace_back(r.b, static_cast<uint32_t>(i));
    }
  std::sort(pairIndex_.begin(), pairIndex_.end());
  pairIndexBuilt_ = true;
}

void WorldImpl::ForgetEndedPairs() {
  if (deadPairs_ > 0) std::erase_if(current_, [](const PairRecord& r) { return !r.a; });
  deadPairs_ = 0;
  scanDrops_ = 0;
  pairIndexBuilt_ = false;
}

void WorldImpl::DropContacts(ColliderEntry& e) {
  if (e.contacts == 0) return;
  // A scan costs a pass over every pair, the index a sort of twice as many: about fifty scans.
  constexpr int kScansBeforeIndex = 48;
  if (!pairIndexBuilt_ && ++scanDrops_ > kScansBeforeIndex) BuildPairIndex();
  if (pairIndexBuilt_) {
    // The collider's pairs in the order of current_ (key order), as a scan finds them.
    const auto first =
        std::lower_bound(pairIndex_.begin(), pairIndex_.end(), std::pair<const ColliderEntry*, uint32_t>{&e, 0u});
    for (auto it = first; it != pairIndex_.end() && it->first == &e; ++it)
      if (PairRecord& r = current_[it->second]; r.a == &e || r.b == &e) EndPair(r);
    return;
  }
  for (PairRecord& r : current_)
    if (r.a == &e || r.b == &e) EndPair(r);
}

void WorldImpl::FindTriggerPairs() {
  ForgetEndedPairs();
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
    case EventType::Enter:
      return Component::kHookTriggerEnter;
    case EventType::Collision:
      return Component::kHookCollisionEnter;
  }
  return 0;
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
  const uint8_t absent = AbsentBit(ev.type);
  // Only the parts whose kind has the hook (absence bits are only ever added, so one skipped here
  // would be skipped at its turn too).
  for (const auto& c : go.components())
    if (!(c->hooksAbsent_ & absent)) scratch_.emplace_back(c.get());
  if (GameObject* bo = (sideA ? ev.bodyA : ev.bodyB).Get(); bo && bo != &go)
    for (const auto& c : bo->components())
      if (!(c->hooksAbsent_ & absent)) scratch_.emplace_back(c.get());
  for (size_t i = 0; i < scratch_.size(); ++i) {
    Component* c = scratch_[i].Get();
    if (c && (c->hooksAbsent_ & absent)) continue;  // its kind has no such hook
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

}  // namespace hc::physics
