#include "platform/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/FreeMemory.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace hc {
namespace {

std::unordered_map<std::string, TemplateRecipe>& templateTable() {
  static std::unordered_map<std::string, TemplateRecipe> t;
  return t;
}
std::unordered_map<std::string, SceneRecipe>& sceneTable() {
  static std::unordered_map<std::string, SceneRecipe> t;
  return t;
}

}  // namespace

// ---- Templates --------------------------------------------------------------------------------

void Templates::Register(const std::string& name, TemplateRecipe recipe) { templateTable()[name] = std::move(recipe); }
bool Templates::Has(const std::string& name) { return templateTable().count(name) != 0; }
const TemplateRecipe* Templates::Find(const std::string& name) {
  auto it = templateTable().find(name);
  return it == templateTable().end() ? nullptr : &it->second;
}
std::vector<std::string> Templates::Names() {
  std::vector<std::string> names;
  for (const auto& [k, v] : templateTable()) names.push_back(k);
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Scene ------------------------------------------------------------------------------------

// Room for the destroys of a busy frame (effects, bosses and hits), taken once.
Scene::Scene() {
  // The queues trade storage with their spares while flushing, so each of the four keeps room.
  for (auto* q : {&destroyQueue_, &spareDestroyQueue_}) q->reserve(1024);
  for (auto* q : {&componentDestroyQueue_, &spareComponentQueue_}) q->reserve(1024);
  delayed_.reserve(1024);
}
Scene::~Scene() { Clear(); }

Scene::Building::~Building() {
  if (--scene.buildDepth_ == 0) {
    // Awake roots in build order; each walks its own hierarchy parent first.
    std::vector<Ref<GameObject>> roots;
    roots.swap(scene.pendingAwake_);
    for (auto& r : roots)
      if (GameObject* go = r.Get()) scene.AwakeHierarchy(*go);
    // The list's room serves the next build (a pool growing builds one template after another).
    roots.clear();
    if (scene.pendingAwake_.empty() && scene.pendingAwake_.capacity() < roots.capacity())
      scene.pendingAwake_.swap(roots);
  }
}

void Scene::OwnObject(GameObject* object) {
  object->sceneIndex_ = static_cast<uint32_t>(owned_.size());
  owned_.emplace_back(object);
  ++objectCount_;
}

GameObject* Scene::CreateObject(std::string_view name, Transform* parent) {
  auto* go = new GameObject(*this, name);
  OwnObject(go);
  if (parent) go->transform().SetParent(parent, false);
  if (buildDepth_ > 0) pendingAwake_.emplace_back(go);
  return go;
}

void Scene::RunBuild(const std::function<void()>& build) {
  Building b(*this);
  build();
}

GameObject* Scene::Build(const std::string& templateName, Transform* parent, const Vec3* position,
                         const Quat* rotation) {
  const TemplateRecipe* recipe = Templates::Find(templateName);
  if (!recipe) {
    Log::Warning("no template named \"" + templateName + "\"");
    return nullptr;
  }
  Building b(*this);  // creation hooks run when this closes, after the placement below
  auto* root = new GameObject(*this, templateName);
  OwnObject(root);
  pendingAwake_.emplace_back(root);
  (*recipe)(*root);
  if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  if (parent) root->transform().SetParent(parent, position != nullptr);
  return root;
}

GameObject* Scene::Instantiate(const std::string& templateName, Transform* parent) {
  return Build(templateName, parent, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  return Build(templateName, parent, &position, &rotation);
}

int Scene::EffectPoolFor(const std::string& templateName) {
  for (size_t i = 0; i < effectPools_.size(); ++i)
    if (effectPools_[i].templateName == templateName) return static_cast<int>(i);
  EffectPool& p = effectPools_.emplace_back();
  p.templateName = templateName;
  return static_cast<int>(effectPools_.size() - 1);
}

GameObject* Scene::BuildEffect(int pool, const Vec3& position, const Quat& rotation) {
  EffectPool& p = effectPools_[static_cast<size_t>(pool)];
  GameObject* go = Instantiate(p.templateName, position, rotation);
  if (!go) return nullptr;
  if (p.made++ == 0) p.scale = go->transform().localScale();
  // Every effect made can be parked at once without the list growing.
  if (p.parked.capacity() < p.made) p.parked.reserve(std::max<size_t>(2 * p.parked.capacity(), 16));
  return go;
}

GameObject* Scene::ShowEffect(const std::string& templateName, const Vec3& position, const Quat& rotation,
                              float lifetime) {
  const int pool = EffectPoolFor(templateName);
  EffectPool& p = effectPools_[static_cast<size_t>(pool)];
  GameObject* go = nullptr;
  while (!go && !p.parked.empty()) {
    go = p.parked.back().Get();
    p.parked.pop_back();
  }
  if (go) {
    go->transform().SetPositionAndRotation(position, rotation);
    go->transform().SetLocalScale(p.scale);
    go->SetActive(true);
  } else {
    go = BuildEffect(pool, position, rotation);
    if (!go) return nullptr;
  }
  delayed_.push_back({Ref<GameObject>(go), (clock_ ? clock_->time() : 0.0) + std::max(lifetime, 0.f), pool});
  return go;
}

void Scene::ReserveEffects(const std::string& templateName, int count) {
  const int pool = EffectPoolFor(templateName);
  // Every effect may be showing at once, each with its timer.
  size_t made = 0;
  for (const EffectPool& p : effectPools_) made += p.made;
  if (const size_t room = 1024 + made + static_cast<size_t>(std::max(count, 0)); delayed_.capacity() < room)
    delayed_.reserve(room);
  while (static_cast<int>(effectPools_[static_cast<size_t>(pool)].parked.size()) < count) {
    GameObject* go = BuildEffect(pool, Vec3(0.f), Quat(1, 0, 0, 0));
    if (!go) return;
    go->SetActive(false);
    effectPools_[static_cast<size_t>(pool)].parked.emplace_back(go);
  }
}

size_t Scene::EffectsMade(std::string_view templateName) const {
  for (const EffectPool& p : effectPools_)
    if (p.templateName == templateName) return p.made;
  return 0;
}

size_t Scene::ParkedEffects(std::string_view templateName) const {
  for (const EffectPool& p : effectPools_)
    if (p.templateName == templateName) return p.parked.size();
  return 0;
}

void Scene::AwakeHierarchy(GameObject& root) {
  const Transform* p = root.transform().parent();
  const bool parentActive = p ? p->gameObject().activeInHierarchy() : true;
  root.activeInHierarchy_ = parentActive && root.activeSelf_;
  if (root.activeInHierarchy_) {
    for (size_t i = 0; i < root.components_.size(); ++i) {
      Component& c = *root.components_[i];
      if (!c.removed_) Activate(c);
    }
  }
  for (size_t i = 0; i < root.transform().children_.size(); ++i)
    AwakeHierarchy(root.transform().children_[i]->gameObject());
}

void Scene::Register(Component* c) {
  c->order_ = nextOrder_++;
  c->sceneIndex_ = static_cast<uint32_t>(components_.size());
  components_.push_back(c);
  if (buildDepth_ == 0 && c->owner_->activeInHierarchy()) Activate(*c);
}

void Scene::Activate(Component& c) {
  if (c.removed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (c.removed_ || !c.owner_->activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.enableHookRan_) {
    c.enableHookRan_ = true;
    c.OnEnable();
    if (c.started_) {
      NoteRunning(c);
    } else if (!c.pendingStart_) {
      c.pendingStart_ = true;
      pendingStart_.push_back(&c);
    }
  }
}

void Scene::Deactivate(Component& c) {
  if (c.enableHookRan_) {
    c.enableHookRan_ = false;
    NoteStopped(c);
    c.OnDisable();
  }
  if (auto* s = RoutineScheduler::Current()) s->StopAllOf(&c);
}

void Scene::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    delayed_.push_back({Ref<GameObject>(object), (clock_ ? clock_->time() : 0.0) + delay});
    return;
  }
  if (object->destroying_) return;
  object->destroying_ = true;
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->removed_) return;
  componentDestroyQueue_.emplace_back(component);
}

void Scene::RemoveComponent(Component& c) {
  if (c.removed_) return;
  Deactivate(c);
  if (c.awoken_) c.OnDestroy();
  c.removed_ = true;
  Unlist(c, true);
  if (onComponentRemoved) onComponentRemoved(c);
  components_[c.sceneIndex_] = nullptr;
  componentsDirty_ = true;
  ++removedSinceCompact_;
  if (c.pendingStart_) std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

void Scene::DestroyRecursive(GameObject& object) {
  object.destroying_ = true;
  // Children first, last child first.
  while (!object.transform().children_.empty()) {
    GameObject& child = object.transform().children_.back()->gameObject();
    DestroyRecursive(child);
  }
  object.activeInHierarchy_ = false;
  for (auto& c : object.components_) RemoveComponent(*c);
  if (Transform* p = object.transform().parent_) p->RemoveChild(&object.transform());
  object.transform().parent_ = nullptr;
  // Swap-remove from ownership; the unique_ptr frees the object and its components.
  const size_t idx = object.sceneIndex_;
  std::unique_ptr<GameObject> holder = std::move(owned_[idx]);
  if (idx + 1 != owned_.size()) {
    owned_[idx] = std::move(owned_.back());
    owned_[idx]->sceneIndex_ = static_cast<uint32_t>(idx);
  }
  owned_.pop_back();
  --objectCount_;
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || !Object::IsAlive(object->slot(), object->generation())) return;
  DestroyRecursive(*object);
}

void Scene::RunStarts() {
  // Start hooks may create objects whose Start runs in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_) continue;
    if (!c->enableHookRan_) {
      // Stopped before its start (a pool parks what it makes at once): it leaves the list and
      // joins again when its enable hook next runs, so parked objects cost the pass nothing.
      c->pendingStart_ = false;
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->pendingStart_ = false;
    c->Start();
    // Start may have removed it (its entry is null then) or stopped it.
    if (Component* still = pendingStart_[i]; still && still->enableHookRan_ && !still->removed_) NoteRunning(*still);
  }
  // Keep the ones that were not active yet; they start once they are.
  std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

// ---- Frame passes ------------------------------------------------------------------------------

void Scene::NoteRunning(Component& c) {
  for (int p = 0; p < 3; ++p) {
    const uint8_t bit = kPassBit[p];
    if ((c.hooksAbsent_ & bit) || (c.listed_ & bit)) continue;
    c.listed_ |= bit;
    passes_[p].incoming.push_back({c.order_, &c});
  }
}

void Scene::Unlist(Component& c, bool removing) {
  for (int p = 0; p < 3; ++p) {
    const uint8_t bit = kPassBit[p];
    if (!(c.listed_ & bit)) continue;
    PassList& list = passes_[p];
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), c.order_,
                               [](const PassEntry& e, uint64_t order) { return e.order < order; });
    if (it != list.entries.end() && it->order == c.order_ && it->component == &c) {
      it->component = nullptr;
    } else if (removing) {
      for (PassEntry& e : list.incoming)
        if (e.component == &c) e.component = nullptr;
    } else {
      // A component that joined since the last pass and stops again keeps its joining entry (and
      // its bit): the pass drops it then unless it runs again by that time. A gate that takes
      // thousands of soldiers in and out in one frame so costs no search of the joining list.
      continue;
    }
    c.listed_ &= static_cast<uint8_t>(~bit);
  }
  passesDirty_ = kAllPasses;
}

void Scene::PreparePass(int pass) {
  PassList& list = passes_[pass];
  const uint8_t bit = kPassBit[pass];
  // Components that stop, are removed or lack the hook leave their lists at once (their entries
  // are nulled), so closing up the list needs no look at the components themselves.
  const bool dirty = (passesDirty_ & bit) != 0;
  const auto gone = [](const PassEntry& e) { return e.component == nullptr; };
  // Keeps a joining entry whose component still runs this pass; a dropped one may join again later.
  auto keep = [bit](const PassEntry& e) {
    Component* c = e.component;
    if (!c) return false;
    if (c->enableHookRan_ && !c->removed_ && !(c->hooksAbsent_ & bit)) return true;
    c->listed_ &= static_cast<uint8_t>(~bit);
    return false;
  };
  if (!list.incoming.empty()) std::erase_if(list.incoming, [&](const PassEntry& e) { return !keep(e); });
  if (list.incoming.empty()) {
    if (dirty) std::erase_if(list.entries, gone);
    return;
  }
  std::sort(list.incoming.begin(), list.incoming.end(),
            [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
  // The merge room matches the list's own (the scene's load lists every component once), so the two
  // trade places without either growing mid-run. One walk closes up the list and merges the
  // joining entries in (a fight has both every frame: shots fired join, shots that sleep leave).
  if (list.scratch.capacity() < list.entries.capacity()) list.scratch.reserve(list.entries.capacity());
  list.scratch.resize(list.entries.size() + list.incoming.size());
  PassEntry* out = list.scratch.data();
  auto in = list.incoming.begin();
  for (const PassEntry& e : list.entries) {
    if (e.component == nullptr) continue;
    while (in != list.incoming.end() && in->order < e.order) *out++ = *in++;
    *out++ = e;
  }
  while (in != list.incoming.end()) *out++ = *in++;
  list.scratch.resize(static_cast<size_t>(out - list.scratch.data()));
  list.entries.swap(list.scratch);
  list.incoming.clear();
}

template <typename Hook, typename Ahead>
void Scene::RunPass(int pass, Hook hook, Ahead ahead) {
  PreparePass(pass);
  PassList& list = passes_[pass];
  const uint8_t bit = kPassBit[pass];
  passesDirty_ &= static_cast<uint8_t>(~bit);
  const size_t n = list.entries.size();  // components joining during the pass run from the next one
  for (size_t i = 0; i < n; ++i) {
    // Components and their objects are separate allocations: each component's first line is
    // fetched eight ahead, what its hook reads beyond it four ahead.
    if (i + 8 < n)
      if (Component* c = list.entries[i + 8].component) __builtin_prefetch(c);
    if (i + 4 < n)
      if (Component* c = list.entries[i + 4].component) ahead(*c);
    // A listed component whose enable hook ran is on an active object (deactivating an object
    // runs its components' disable side before anything else can run) and, unless it was disabled
    // while a template built (which runs no disable side), enabled. So the component's own line
    // tells whether it runs, and its object's lines are left to the hooks that read them.
    Component* c = list.entries[i].component;
    if (!c || !c->started_ || !c->enabled_ || !c->enableHookRan_ || c->removed_) continue;
    if (c->hooksAbsent_ & bit) {  // fell asleep since it was listed
      list.entries[i].component = nullptr;
      c->listed_ &= static_cast<uint8_t>(~bit);
      passesDirty_ |= bit;
      continue;
    }
    hook(*c);
    // The hook may have removed or stopped the component (its entry is null then); a kind without
    // the hook leaves this pass's list.
    if (Component* after = list.entries[i].component; after && (after->hooksAbsent_ & bit)) {
      list.entries[i].component = nullptr;
      after->listed_ &= static_cast<uint8_t>(~bit);
      passesDirty_ |= bit;
    }
  }
}

namespace {
// The fixed and late passes hold a handful of components; each one's object is fetched ahead.
void FetchObject(const Component& c) { __builtin_prefetch(&c.gameObject()); }
}  // namespace

void Scene::RunFixedUpdate() {
  const auto hook = [](Component& c) { c.FixedUpdate(); };
  RunPass(0, hook, FetchObject);
}

void Scene::RunUpdate() {
  const auto hook = [](Component& c) { c.Update(); };
  const auto ahead = [](const Component& c) { c.PrefetchForUpdate(); };
  RunPass(1, hook, ahead);
}

void Scene::RunLateUpdate() {
  const auto hook = [](Component& c) { c.LateUpdate(); };
  RunPass(2, hook, FetchObject);
}

void Scene::FlushDestroys() {
  const double now = clock_ ? clock_->time() : 0.0;
  if (!delayed_.empty()) {
    for (size_t i = 0; i < delayed_.size();) {
      if (now >= delayed_[i].at) {
        if (GameObject* go = delayed_[i].object.Get()) {
          if (delayed_[i].effectPool < 0 || go->destroying_) {
            Destroy(go);
          } else {
            go->SetActive(false);
            effectPools_[static_cast<size_t>(delayed_[i].effectPool)].parked.emplace_back(go);
          }
        }
        delayed_[i] = delayed_.back();
        delayed_.pop_back();
      } else {
        ++i;
      }
    }
  }
  // Destroy hooks may queue more destroys; keep flushing until the queues are empty.
  // The queues trade storage with spare lists, so a frame that destroys something allocates nothing.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps = std::move(spareComponentQueue_);
    comps.clear();
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.Get()) RemoveComponent(*c);
    comps.clear();
    if (comps.capacity() > spareComponentQueue_.capacity()) spareComponentQueue_ = std::move(comps);
    std::vector<Ref<GameObject>> objs = std::move(spareDestroyQueue_);
    objs.clear();
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* go = r.Get()) DestroyRecursive(*go);
    objs.clear();
    if (objs.capacity() > spareDestroyQueue_.capacity()) spareDestroyQueue_ = std::move(objs);
  }
  CompactComponents();
}

void Scene::CompactComponents(bool always) {
  // Lookups skip the holes, so the list is only closed up once they are an eighth of it (the
  // fight removes a few components a frame from a list of some 200,000).
  if (!componentsDirty_ || (!always && removedSinceCompact_ * 8 < components_.size())) return;
  removedSinceCompact_ = 0;
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r)
    if (Component* c = components_[r]) {
      c->sceneIndex_ = static_cast<uint32_t>(w);
      components_[w++] = c;
    }
  components_.resize(w);
  componentsDirty_ = false;
}

void Scene::RegisterScene(const std::string& name, SceneRecipe recipe) { sceneTable()[name] = std::move(recipe); }

bool Scene::HasScene(const std::string& name) { return sceneTable().count(name) != 0; }

void Scene::LoadScene(const std::string& name) { pendingLoad_ = name; }

bool Scene::LoadSceneNow(const std::string& name) {
  auto it = sceneTable().find(name);
  if (it == sceneTable().end()) {
    Log::Error("no scene named \"" + name + "\"");
    return false;
  }
  UnloadScene();
  activeScene_ = name;
  ++loadCount_;
  SceneRecipe recipe = it->second;  // a copy: the recipe may register scenes
  RunBuild([&] { recipe(*this); });
  return true;
}

void Scene::UnloadScene() {
  for (GameObject* root : RootObjects())
    if (!root->keepOnLoad()) DestroyRecursive(*root);
  delayed_.clear();
  effectPools_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  CompactComponents(true);
  // The old scene's room goes back to the system before the next is built, so that a long run
  // does not keep the largest level's memory.
  GiveBackFreeMemory();
}

void Scene::ProcessPendingLoad() {
  if (pendingLoad_.empty()) return;
  std::string name;
  name.swap(pendingLoad_);
  LoadSceneNow(name);
}

void Scene::Clear() {
  for (GameObject* root : RootObjects()) DestroyRecursive(*root);
  delayed_.clear();
  effectPools_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  components_.clear();
  componentsDirty_ = false;
  removedSinceCompact_ = 0;
  pendingStart_.clear();
  for (PassList& list : passes_) {
    list.entries.clear();
    list.incoming.clear();
  }
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& go : owned_)
    if (go && go->activeInHierarchy() && go->name() == name) return go.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : owned_)
    if (go && go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go.get());
  return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : owned_)
    if (go && !go->transform().parent()) roots.push_back(go.get());
  return roots;
}

}  // namespace hc
