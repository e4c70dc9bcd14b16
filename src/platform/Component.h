#pragma once
// Behaviour components: game logic attached to a scene object. The engine calls the hooks below in
// the frame order written in docs/engine.md. Every hook does nothing by default.

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {
namespace physics {
class WorldImpl;
}

class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  template <typename T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
  }
  bool CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }
  // This component as a collider, or null: one virtual call where a dynamic_cast walks the kind's
  // ancestry (physics and the crowd look through every component of a soldier for its colliders).
  virtual Collider* AsCollider() { return nullptr; }

  bool enabled() const { return enabled_; }
  // Enabling or disabling runs OnEnable / OnDisable when the object is active. Disabling a
  // component does not stop its routines; deactivating its object does.
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy. Inline: the frame passes ask every
  // component.
  bool isActiveAndEnabled() const { return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy(); }
  // On an object and not removed: what the scene's searches find.
  bool inScene() const { return owner_ && !removed_; }
  // Creation serial in its scene: the order the scene's searches and frame passes see components in.
  uint64_t creationOrder() const { return order_; }

  // Starts a routine owned by this component. It runs at once up to its first wait, so a routine
  // whose work needs no wait finishes inside this call. Returns an empty handle when its object is
  // inactive (starting a routine there does nothing); a disabled component may start routines.
  RoutineHandle StartRoutine(Routine routine);
  // Stops the routine if it is still running; the handle keeps reading as set until Clear().
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // A component whose Update has nothing to do for a while (an idle effect, a shot flying straight)
  // leaves the update pass until it wakes, so a crowd's thousands of them cost the pass nothing.
  // Asleep, it keeps every other hook (contacts, routines, LateUpdate). Waking takes it back from
  // the next update pass on (from this one if the pass has not reached it yet).
  void SleepUpdates() { hooksAbsent_ |= kHookUpdate | kUpdateAsleep; }
  void WakeUpdates();
  bool updatesAsleep() const { return (hooksAbsent_ & kUpdateAsleep) != 0; }

 protected:
  // Once, when the object is first active (right after its template or scene finished building).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, before the first Update after the component became active and enabled.
  virtual void Start() {}
  // The frame hooks. The defaults note that the kind does not have the hook, so the scene stops
  // calling it; an override must not call these defaults.
  virtual void Update() { hooksAbsent_ |= kHookUpdate; }
  // Asks the memory system for what this component's Update will read beyond its own first cache
  // line (its later fields, its object's placement, what its handles point to). The update pass
  // calls it a few components ahead of the one it runs: a fight runs some 9,000 Update hooks, each
  // on objects of its own, and waiting for their lines one by one is most of the pass.
  // By default the object's pose, which is what most Update hooks read.
  virtual void PrefetchForUpdate() const;
  virtual void FixedUpdate() { hooksAbsent_ |= kHookFixedUpdate; }
  virtual void LateUpdate() { hooksAbsent_ |= kHookLateUpdate; }
  // When the component or its object is destroyed (only if Awake ran).
  virtual void OnDestroy() {}
  // As with the frame hooks, the defaults note that the kind lacks the hook, so contacts stop
  // visiting it for this hook: a fight keeps hundreds of touching pairs that nothing watches, and
  // a bullet's hit reaches only the few parts of a soldier that listen.
  virtual void OnTriggerEnter(Collider&) { hooksAbsent_ |= kHookTriggerEnter; }
  virtual void OnTriggerStay(Collider&) { hooksAbsent_ |= kHookTriggerStay; }
  virtual void OnTriggerExit(Collider&) { hooksAbsent_ |= kHookTriggerExit; }
  virtual void OnCollisionEnter(const Collision&) { hooksAbsent_ |= kHookCollisionEnter; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;
  friend class physics::WorldImpl;
  friend class RoutineScheduler;

  // Frame hooks, as bits of hooksAbsent_ and listed_; then the contact hooks that note their absence.
  static constexpr uint8_t kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4;
  static constexpr uint8_t kHookTriggerStay = 8, kHookTriggerExit = 16;
  static constexpr uint8_t kUpdateAsleep = 32;  // kHookUpdate is set by SleepUpdates, not by the kind
  static constexpr uint8_t kHookTriggerEnter = 64, kHookCollisionEnter = 128;

  // Packed into 48 bytes with the base: a fight holds some 200,000 components.
  GameObject* owner_ = nullptr;
  uint64_t order_ = 0;       // creation serial in the scene (the frame passes' order)
  uint8_t hooksAbsent_ = 0;  // frame and contact hooks the kind turned out not to have (or asleep)
  uint8_t listed_ = 0;       // frame hooks whose pass list holds this component
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableHookRan_ = false;  // OnEnable ran without a matching OnDisable
  bool removed_ = false;
  bool pendingStart_ = false;
  uint32_t sceneIndex_ = 0;  // position in the scene's creation-order list
  // The running routines this component owns: the scheduler slot of the first, 0 for none (the
  // scheduler links them into a ring through its entries).
  uint32_t routines_ = 0;
};

}  // namespace hc
