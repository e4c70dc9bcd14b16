#pragma once
// The scene: every live object, the templates they are built from, scene recipes and loading, and
// the per-frame passes over components (run by Engine::Step in the order of docs/engine.md).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace hc {

// A template recipe fills a freshly created root object with its children, components and authored
// values. Creation hooks run only once the whole hierarchy is built, so a component's Awake sees
// every value the recipe set.
using TemplateRecipe = std::function<void(GameObject& root)>;
using SceneRecipe = std::function<void(Scene& scene)>;

class Templates {
 public:
  static void Register(const std::string& name, TemplateRecipe recipe);
  static bool Has(const std::string& name);
  static const TemplateRecipe* Find(const std::string& name);
  static std::vector<std::string> Names();
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A bare object, active, at the parent's origin (or the world origin).
  GameObject* CreateObject(std::string_view name, Transform* parent = nullptr);
  // Builds a template under parent with the recipe's local placement. Null (and one log line)
  // when no template has that name.
  GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
  // Builds a template at a world placement, then parents it (keeping that placement).
  GameObject* Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);

  // Destroy at the end of the frame (after late updates), or after `delay` scaled seconds.
  void Destroy(GameObject* object, float delay = 0.f);
  void Destroy(Component* component);
  // Destroy right now: disable and destroy hooks run children first, then the object is freed.
  void DestroyImmediate(GameObject* object);

  // A short-lived effect (a blast, a slash, shards): built from a template at a world placement,
  // shown for `lifetime` scaled seconds, then parked (inactive) instead of destroyed; the next call
  // for the same template takes a parked one back at the template's own scale. A busy fight then
  // builds each effect once. Null (and one log line) when no template has that name.
  GameObject* ShowEffect(const std::string& templateName, const Vec3& position, const Quat& rotation, float lifetime);
  // Builds parked effects of a template until `count` wait (behind the loading screen).
  void ReserveEffects(const std::string& templateName, int count);
  // Parked effects of a template waiting now.
  size_t ParkedEffects(std::string_view templateName) const;
  // Effects of a template built so far (parked or showing).
  size_t EffectsMade(std::string_view templateName) const;

  // Scene recipes and loading. LoadScene takes effect at the end of the current frame: every object
  // not marked to outlive scenes is destroyed and the recipe builds the scene anew.
  static void RegisterScene(const std::string& name, SceneRecipe recipe);
  static bool HasScene(const std::string& name);
  void LoadScene(const std::string& name);
  // Loads immediately (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  // The first half of a load: destroys every object not marked to outlive scenes and gives the
  // memory they held back to the system (the soak measures what a run keeps between levels here).
  void UnloadScene();
  const std::string& activeSceneName() const { return activeScene_; }
  bool loadPending() const { return !pendingLoad_.empty(); }
  uint32_t sceneLoadCount() const { return loadCount_; }

  // Lookup.
  GameObject* Find(std::string_view name) const;  // first active object with that name
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && !c->removed_ && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  // Every component of a kind, in creation order.
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && !c->removed_ && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  size_t objectCount() const { return objectCount_; }
  std::vector<GameObject*> RootObjects() const;

  // Frame passes (Engine::Step calls these).
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroys();
  void ProcessPendingLoad();
  // Destroys every object, kept ones too (engine shutdown).
  void Clear();

  // The clock delayed destroys are measured on (the engine's scaled time).
  void SetClock(const class Time* time) { clock_ = time; }

  // Observers of object lifetime for engine systems (physics, rendering) that keep their own lists.
  std::function<void(Component&)> onComponentRemoved;

 private:
  friend class GameObject;
  friend class Component;
  struct Building {
    Scene& scene;
    explicit Building(Scene& s) : scene(s) { ++scene.buildDepth_; }
    ~Building();
  };

  void Register(Component* c);
  // The frame passes walk lists of the components that run them, in creation order: a component
  // joins when it is started and enabled on an active object, and leaves when it stops, when it
  // is removed, or once its kind turns out not to have the hook.
  struct PassEntry {
    uint64_t order;
    Component* component;  // null once removed
  };
  struct PassList {
    std::vector<PassEntry> entries;   // sorted by order
    std::vector<PassEntry> incoming;  // joined since the last pass
    std::vector<PassEntry> scratch;   // merge room, kept between passes
  };
  void NoteRunning(Component& c);  // c is started and its enable hook ran
  // c stopped running (disabled, deactivated): it leaves the lists at once (a joining entry is
  // dropped by the next pass instead, unless c runs again by then).
  void NoteStopped(Component& c) {
    if (c.listed_) Unlist(c, false);
  }
  // Removing: every entry of c is cleared now (its memory goes before the next pass).
  void Unlist(Component& c, bool removing);
  void PreparePass(int pass);
  template <typename Hook, typename Ahead>
  void RunPass(int pass, Hook hook, Ahead ahead);
  void Activate(Component& c);  // Awake (once) then OnEnable when active and enabled
  void Deactivate(Component& c);
  void AwakeHierarchy(GameObject& root);
  void DestroyRecursive(GameObject& object);
  void RemoveComponent(Component& c);
  void OwnObject(GameObject* object);
  void RunBuild(const std::function<void()>& build);
  GameObject* Build(const std::string& templateName, Transform* parent, const Vec3* position, const Quat* rotation);
  void CompactComponents(bool always = false);

  std::vector<std::unique_ptr<GameObject>> owned_;  // each object knows its index (sceneIndex_)
  std::vector<Component*> components_;              // creation order; null once removed, closed up now and then
  size_t removedSinceCompact_ = 0;
  bool componentsDirty_ = false;
  // Each pass's bit in a component's hook masks, in pass order (FixedUpdate, Update, LateUpdate).
  static constexpr uint8_t kPassBit[3] = {Component::kHookFixedUpdate, Component::kHookUpdate,
                                          Component::kHookLateUpdate};
  static constexpr uint8_t kAllPasses = kPassBit[0] | kPassBit[1] | kPassBit[2];
  PassList passes_[3];       // FixedUpdate, Update, LateUpdate
  uint8_t passesDirty_ = 0;  // per pass: some listed component stopped, left or lacks the hook
  uint64_t nextOrder_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<Ref<GameObject>> spareDestroyQueue_;  // storage the queues trade with while flushing
  std::vector<Ref<Component>> spareComponentQueue_;
  struct Delayed {
    Ref<GameObject> object;
    double at;
    int effectPool = -1;  // parked in effectPools_[effectPool] instead of destroyed
  };
  std::vector<Delayed> delayed_;
  struct EffectPool {
    std::string templateName;
    Vec3 scale{1.f};  // the template's own
    std::vector<Ref<GameObject>> parked;
    size_t made = 0;
  };
  std::vector<EffectPool> effectPools_;
  int EffectPoolFor(const std::string& templateName);
  GameObject* BuildEffect(int pool, const Vec3& position, const Quat& rotation);
  std::vector<Ref<GameObject>> pendingAwake_;  // roots built while buildDepth_ > 0
  int buildDepth_ = 0;
  size_t objectCount_ = 0;
  std::string activeScene_;
  std::string pendingLoad_;
  uint32_t loadCount_ = 0;
  const class Time* clock_ = nullptr;
};

}  // namespace hc
