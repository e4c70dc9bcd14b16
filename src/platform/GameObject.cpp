#include "platform/GameObject.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/Scene.h"

namespace hc {

// ---- Transform --------------------------------------------------------------------------------

namespace {
// The translation first: it is what tells most objects from the identity.
bool IsIdentity(const Mat4& m, const Quat& rotation) {
  return m[3] == Vec4(0.f, 0.f, 0.f, 1.f) && rotation == Quat(1.f, 0.f, 0.f, 0.f) && m[0] == Vec4(1.f, 0.f, 0.f, 0.f) &&
         m[1] == Vec4(0.f, 1.f, 0.f, 0.f) && m[2] == Vec4(0.f, 0.f, 1.f, 0.f);
}
}  // namespace

// A dirty transform's descendants are all dirty (a child is only recomputed through its parent),
// so marking stops at the first dirty one; and a transform whose children were all marked since
// none of them was recomputed skips them (a soldier's parts are rarely read in a headless run).
void Transform::MarkDirty() {
  // Children's versions follow from this stamp (version() looks up the chain).
  stamp_ = ++clock_;
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  movedOnly_ = false;
  if (dirty_) return;
  dirty_ = true;
  if (!anyChildClean_) return;
  anyChildClean_ = false;
  for (Transform* c : children_) c->MarkWorldDirty();
}

void Transform::Recompute() const {
  if (movedOnly_) {
    // A clean transform that only moved has a clean parent (a parent's change would have marked
    // it), so at the root or under a parent placed nowhere the new world translation is the local
    // position, and the rest of the matrix and the world rotation are what the last recompute
    // made of the same rotation and scale.
    movedOnly_ = false;
    if (!parent_ || (!parent_->dirty_ && parent_->worldIdentity_)) {
      world_[3] = Vec4(localPosition_, 1.f);
      worldIdentity_ = IsIdentity(world_, worldRotation_);
      dirty_ = false;
      if (parent_) parent_->anyChildClean_ = true;
      return;
    }
  }
  // T * R * S written out: the rotation's columns scaled, the position as the last column.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Mat4 local(Vec4(r[0] * localScale_.x, 0.f), Vec4(r[1] * localScale_.y, 0.f), Vec4(r[2] * localScale_.z, 0.f),
                   Vec4(localPosition_, 1.f));
  if (parent_) {
    const Mat4& parentWorld = parent_->localToWorld();
    if (parent_->worldIdentity_) {
      // Under a parent placed nowhere (a pool's container, a bullet's base): the world placement
      // is the local one, and the parent's matrix is never read.
      world_ = local;
      worldRotation_ = glm::normalize(localRotation_);
    } else {
      world_ = parentWorld * local;
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    }
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldIdentity_ = IsIdentity(world_, worldRotation_);
  dirty_ = false;
  if (parent_) parent_->anyChildClean_ = true;
}

// Setting what a transform already holds changes nothing, so it neither dirties the subtree nor
// makes physics and rendering look at it again.
void Transform::SetLocalPosition(const Vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  const bool onlyMoved = !dirty_ || movedOnly_;
  MarkDirty();
  movedOnly_ = onlyMoved;
}
void Transform::SetLocalRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  if (n == localRotation_) return;
  localRotation_ = n;
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) Recompute();
  return world_;
}
bool Transform::worldIsIdentity() const {
  if (dirty_) Recompute();
  return worldIdentity_;
}
Mat4 Transform::worldToLocal() const {
  if (worldIsIdentity()) return Mat4(1.f);
  // The last inverse is kept: a crowd placing its soldiers asks for the same parent's inverse
  // thousands of times in a row. The version tells whether the world matrix is still the same.
  struct Last {
    const Transform* transform = nullptr;
    uint64_t version = 0;
    Mat4 inverse{1.f};
  };
  thread_local Last last;
  const uint64_t v = version();
  if (last.transform != this || last.version != v) {
    last.inverse = glm::inverse(localToWorld());
    last.transform = this;
    last.version = v;
  }
  return last.inverse;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }
Quat Transform::rotation() const {
  if (dirty_) Recompute();
  return worldRotation_;
}
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  if (parent_ && !parent_->worldIsIdentity())
    SetLocalPosition(Vec3(parent_->worldToLocal() * Vec4(p, 1.f)));
  else
    SetLocalPosition(p);
}

void Transform::SetRotation(const Quat& q) {
  if (parent_ && !parent_->worldIsIdentity())
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
  else
    SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.f)); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world values are only worked out when they are kept (re-parenting thousands of pooled
  // soldiers keeps their local values).
  Vec3 wp{0.f}, ws{1.f};
  Quat wr{1, 0, 0, 0};
  if (keepWorld) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  if (parent_) parent_->RemoveChild(this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      localPosition_ = Vec3(parent_->worldToLocal() * Vec4(wp, 1.f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      const Vec3 ps = parent_->lossyScale();
      localScale_ =
          Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  MarkDirty();
  owner_.RefreshActive(parent_ ? parent_->owner_.activeInHierarchy() : true);
}

void Transform::RemoveChild(Transform* child) {
  // From the back: a child leaves mostly soon after it came, or in a sweep from the last one.
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  if (it != children_.rend()) children_.erase(std::next(it).base());
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_)
    if (c->owner_.name() == head) {
      if (slash == std::string_view::npos) return c;
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  return nullptr;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  std::erase(sib, this);
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

// ---- SharedText -------------------------------------------------------------------------------

namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextTable = std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>>;

// Never destroyed: objects living in statics may let go of their texts after the table's own
// destructor would have run. Nodes never move, so holders point straight at their entry.
TextTable& texts() {
  static TextTable* table = new TextTable();
  return *table;
}

// Texts nobody holds stay for a while: a pooled effect or enemy made again finds its name without
// allocating. Once too many have piled up they all go.
constexpr size_t kMaxUnheld = 1024;
size_t gUnheld = 0;

void Release(std::pair<const std::string, uint32_t>* entry) {
  if (--entry->second != 0) return;
  if (++gUnheld <= kMaxUnheld) return;
  gUnheld = 0;
  std::erase_if(texts(), [](const auto& e) { return e.second == 0; });
}

const SharedText& Untagged() {
  static const SharedText untagged("Untagged");
  return untagged;
}

}  // namespace

SharedText::SharedText(std::string_view text) {
  TextTable& table = texts();
  auto it = table.find(text);
  if (it == table.end())
    it = table.emplace(std::string(text), 0u).first;
  else if (it->second == 0)
    --gUnheld;
  entry_ = &*it;
  ++entry_->second;
}

SharedText& SharedText::operator=(const SharedText& other) {
  if (entry_ != other.entry_) {
    ++other.entry_->second;
    Entry* old = entry_;
    entry_ = other.entry_;
    Release(old);
  }
  return *this;
}

SharedText::~SharedText() { Release(entry_); }

size_t SharedText::DistinctCount() { return texts().size(); }

// ---- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string_view name)
    : scene_(scene), transform_(*this), name_(name), tag_(Untagged()) {}

GameObject::~GameObject() = default;

bool GameObject::IsRemoved(const Component& c) { return c.removed_; }

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  // Room for four at once: most objects carry one to five components, and a pooled bullet's parts
  // (mesh, body, collider, bullet) then take one allocation instead of three.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(c));
  componentHooksAbsent_ = 0;
  scene_.Register(raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (scene_.buildDepth_ == 0 || !now) {
    // Components run their hooks in order; a hook may change the hierarchy, so index loops.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.removed_) continue;
      if (now)
        scene_.Activate(c);
      else
        scene_.Deactivate(c);
      if (activeInHierarchy_ != now) return;  // a hook flipped us back; it already propagated
    }
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->owner_.RefreshActive(activeInHierarchy_);
}

void GameObject::DontDestroyOnLoad() {
  Transform* r = transform_.root();
  r->owner_.keepOnLoad_ = true;
}

}  // namespace hc
