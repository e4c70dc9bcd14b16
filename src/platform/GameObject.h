#pragma once
// Scene objects: a name, tag, layer, active flag, a transform in a parent hierarchy, and the
// components attached to it. Objects are created and destroyed through the Scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Prefetch.h"

namespace hc {

class Collider;
class Component;
class GameObject;
class Scene;
namespace physics {
class WorldImpl;
}

// A text that many objects carry (names and tags repeat across every clone of a template): one
// counted copy per distinct text, dropped when the last holder lets go. Main thread only, like the
// rest of the scene.
class SharedText {
 public:
  explicit SharedText(std::string_view text);
  SharedText(const SharedText& other) : entry_(other.entry_) { ++entry_->second; }
  SharedText& operator=(const SharedText& other);
  ~SharedText();

  const std::string& str() const { return entry_->first; }
  // Holders of one text (tests and memory checks).
  uint32_t holders() const { return entry_->second; }
  // Distinct texts held right now.
  static size_t DistinctCount();

 private:
  using Entry = std::pair<const std::string, uint32_t>;
  Entry* entry_;
};

// Storage for the scene's small per-object lists, taken from the objects' own slabs (see Object).
template <typename T>
struct ObjectListAllocator {
  using value_type = T;
  ObjectListAllocator() = default;
  template <typename U>
  ObjectListAllocator(const ObjectListAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(Object::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { Object::operator delete(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const ObjectListAllocator<U>&) const {
    return true;
  }
};

// Position, rotation and scale relative to the parent. World values are cached and recomputed
// lazily when the transform or one of its parents changed.
class Transform {
 public:
  // A new transform takes a fresh stamp, so no two transforms alive at one address share a version.
  explicit Transform(GameObject& owner) : owner_(owner), stamp_(++clock_) {}

  GameObject& gameObject() const { return owner_; }

  // Local placement.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // World placement.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  // Whether the world placement is none at all (no move, turn or scale up the chain).
  bool worldIsIdentity() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(localRotation_ * QuatFromEuler(localEulerDegrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  // Re-parent. With keepWorld the world placement is kept, otherwise the local values are kept.
  void SetParent(Transform* newParent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  // Room for n children at once, for a recipe that knows how many it adds.
  void ReserveChildren(size_t n) { children_.reserve(n); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Child lists come from the objects' own slabs: a pooled hierarchy made while the fight runs
  // takes no heap allocation of its own for them.
  using ChildList = std::vector<Transform*, ObjectListAllocator<Transform*>>;
  const ChildList& children() const { return children_; }
  // Direct child by name; a "a/b" path walks down several levels.
  Transform* Find(std::string_view path) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

  // Fetch ahead, for loops over thousands of transforms: what a child's version and scale read of
  // this transform (the chain link, the stamp, the flags, the local scale), or what placing it reads
  // (that and its local placement and world matrix). Lines nobody reads stay where they are.
  void PrefetchLink() const { PrefetchSpan(&parent_, &localScale_ + 1); }
  void PrefetchPlacement() const { PrefetchSpan(&parent_, &world_ + 1); }
  // The line of the local rotation, which holds most of what reading the rotation or setting the
  // local placement reads (the flags before it, the world rotation after it).
  void PrefetchPose() const { __builtin_prefetch(&localRotation_); }

  // Changes whenever the world placement may have changed: this transform or one of its parents
  // moved, turned, scaled or was re-parented (used by physics to sync bodies). Only comparisons
  // for equality mean anything.
  uint64_t version() const {
    uint64_t v = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) v = p->stamp_ > v ? p->stamp_ : v;
    return v;
  }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();       // own placement or parent changed
  void MarkWorldDirty();  // a parent's placement changed
  void Recompute() const;
  void RemoveChild(Transform* child);

  // In the order a frame reads them: a moving object's transform is read by physics, by its own
  // behaviour and by rendering every frame, and each reader takes only the lines it needs: the
  // object's flags with the parent, stamp and dirty flag; then the local placement and the world
  // rotation; then the world matrix. The child list, read when a parent moves, comes last.
  GameObject& owner_;
  Transform* parent_ = nullptr;
  // When this transform's own placement or parent last changed, on a clock shared by every
  // transform; version() is the latest stamp up the parent chain. Beside the parent, so reading a
  // version takes one cache line a level.
  uint64_t stamp_ = 0;
  mutable bool dirty_ = true;
  mutable bool anyChildClean_ = false;  // some child was recomputed since the children were last marked
  mutable bool worldIdentity_ = true;   // the world matrix (when clean) is the identity
  // Dirty only because the local position changed since the last recompute (nothing else here
  // or up the chain): the world matrix needs its translation column and nothing more.
  mutable bool movedOnly_ = false;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Mat4 world_{1.f};
  ChildList children_;
  static inline uint64_t clock_ = 0;
};

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string_view name);
  ~GameObject() override;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Names and tags are shared texts: clones of one template hold one copy of each.
  const std::string& name() const { return name_.str(); }
  void SetName(std::string_view name) {
    if (name != name_.str()) name_ = SharedText(name);
  }
  const std::string& tag() const { return tag_.str(); }
  void SetTag(std::string_view tag) {
    if (tag != tag_.str()) tag_ = SharedText(tag);
  }
  bool CompareTag(std::string_view tag) const { return tag_.str() == tag; }
  int layer() const { return layer_; }
  // Fetch ahead the layer and what placing the transform reads (not the child list, name or tag).
  void PrefetchPlacement() const { PrefetchSpan(&layer_, &transform_.world_ + 1); }
  void SetLayer(int layer) { layer_ = static_cast<uint8_t>((layer >= 0 && layer < 32) ? layer : 0); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs the enable hooks of every component that becomes active; deactivation runs
  // the disable hooks and stops the routines of every component on this object and below.
  void SetActive(bool active);

  // Objects marked to outlive scenes survive a scene load.
  void DontDestroyOnLoad();
  bool keepOnLoad() const { return keepOnLoad_; }
  bool isDestroying() const { return destroying_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !IsRemoved(*c)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
  }
  // A kind that nothing derives from is told by its exact type, without a dynamic_cast's walk
  // (activating a pooled soldier looks up its agent and body a dozen times). The game and its
  // tests are single executables that link every kind in, so each kind has one type record and
  // comparing the records' addresses is the whole test (type_info's own comparison compares the
  // names' text for every component that is not the kind: a gate waking 2,000 soldiers spent 7 %
  // of its instructions there).
  // (C is a parameter so that the exact-type test is read where Component is complete.)
  template <typename T, typename C = Component>
  static T* As(C* c) {
    if constexpr (std::is_final_v<T>)
      return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    else if constexpr (std::is_same_v<T, Collider>)
      return c->AsCollider();  // every collider kind answers for itself
    else
      return dynamic_cast<T*>(c);
  }
  // This object, then its children depth first. Inactive objects only with includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // This object, then its parents.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  using ComponentList = std::vector<std::unique_ptr<Component>, ObjectListAllocator<std::unique_ptr<Component>>>;
  const ComponentList& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend class physics::WorldImpl;
  void Attach(std::unique_ptr<Component> c);
  static bool IsRemoved(const Component& c);
  void RefreshActive(bool parentActive);

  // Packed: a fight holds some 180,000 objects, most of them parts of pooled bullets and soldiers.
  // The flags share the first cache line with the scene: every frame's passes test them for each
  // component they run.
  Scene& scene_;
  uint8_t layer_ = 0;
  bool activeSelf_ : 1 = true;
  bool activeInHierarchy_ : 1 = true;
  bool keepOnLoad_ : 1 = false;
  bool destroying_ : 1 = false;
  // The contact hooks every component here was seen to lack (their hooksAbsent_ bits, all
  // together) when contacts last looked; a component joining clears it.
  mutable uint8_t componentHooksAbsent_ = 0;
  uint32_t sceneIndex_ = 0;  // position in the scene's list of objects
  Transform transform_;
  SharedText name_;
  SharedText tag_;
  ComponentList components_;
};

// Shows or hides an object that may be gone already (a screen's optional parts).
inline void ShowIfAlive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace hc
