#include "app/lib/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "app/lib/ProceduralMeshes.h"
#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"
#include "platform/Listed.h"
#include "platform/Prefetch.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace hc::app {
namespace {

// A posed figure stays inside this sphere (arms raised, lying on the ground).
constexpr Vec3 kFigureCenter{0.f, 1.f, 0.f};
constexpr float kFigureRadius = 2.3f;

uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The six planes of the view volume, pointing inwards, from the rows of the view-projection.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (Vec4& p : planes) {
      const float len = glm::length(Vec3(p));
      if (len > 1e-12f) p /= len;
    }
  }
  bool Outside(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return true;
    return false;
  }
};

// The renderer's placement of its mesh as three matrix rows: the world matrix's columns scaled,
// or (for a mesh with an offset or turn of its own, read from the renderer) the whole product.
void MeshRows(const MeshDrawRecord& rec, const MeshRenderer& r, const Mat4& w, Vec4 (&rows)[3]) {
  if (!rec.placed) {
    const Vec3 s = rec.meshScale;
    for (int i = 0; i < 3; ++i) rows[i] = Vec4(w[0][i] * s.x, w[1][i] * s.y, w[2][i] * s.z, w[3][i]);
    return;
  }
  Mat4 m = glm::translate(w, r.meshOffset());
  if (r.meshEulerAngles() != Vec3(0.f)) m = m * glm::mat4_cast(QuatFromEuler(r.meshEulerAngles()));
  if (r.meshScale() != Vec3(1.f)) m = glm::scale(m, r.meshScale());
  for (int i = 0; i < 3; ++i) rows[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
}

Vec3 Translation(const Vec4 (&rows)[3]) { return {rows[0].w, rows[1].w, rows[2].w}; }

// The largest stretch of the rows' 3x3 part (how much a bounding sphere grows).
float MaxScale(const Vec4 (&rows)[3]) {
  float best = 0;
  for (int j = 0; j < 3; ++j)
    best = std::max(best, rows[0][j] * rows[0][j] + rows[1][j] * rows[1][j] + rows[2][j] * rows[2][j]);
  return std::sqrt(best);
}

void SphereAround(const std::vector<Vec3>& points, Vec3& center, float& radius) {
  if (points.empty()) {
    center = Vec3(0.f);
    radius = 0.f;
    return;
  }
  Vec3 lo = points[0], hi = points[0];
  for (const Vec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  center = (lo + hi) * 0.5f;
  float r2 = 0;
  for (const Vec3& p : points) r2 = std::max(r2, glm::dot(p - center, p - center));
  radius = std::sqrt(r2);
}

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return x;
}

// Stable pseudo-random numbers for particles: the same effect, burst and index give the same value.
float Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// The particle kinds, told apart once an effect rather than once a particle.
enum class Effect { Blood, Explosion, Fire, Smoke, Sparks, Confetti, MuzzleFlash, Dust, Coins, Other };

Effect EffectOf(std::string_view kind) {
  static constexpr std::pair<const char*, Effect> kKinds[] = {{EffectNames::kMuzzleFlash, Effect::MuzzleFlash},
                                                              {EffectNames::kExplosion, Effect::Explosion},
                                                              {EffectNames::kBlood, Effect::Blood},
                                                              {EffectNames::kSparks, Effect::Sparks},
                                                              {EffectNames::kFire, Effect::Fire},
                                                              {EffectNames::kSmoke, Effect::Smoke},
                                                              {EffectNames::kConfetti, Effect::Confetti},
                                                              {EffectNames::kDust, Effect::Dust},
                                                              {EffectNames::kCoins, Effect::Coins}};
  for (const auto& [name, effect] : kKinds)
    if (kind == name) return effect;
  return Effect::Other;  // drawn as an explosion that fades like the rest
}

}  // namespace

ViewSetup MainCameraView(int width, int height) {
  ViewSetup v;
  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.f;
  if (Camera* cam = Camera::main()) {
    v.view = cam->viewMatrix();
    v.projection = cam->projectionMatrix(aspect);
    v.eye = cam->transform().position();
    v.valid = true;
  } else {
    v.eye = {0, 12, -14};
    v.view = glm::lookAtLH(v.eye, Vec3(0, 0, 6), kUp);
    v.projection = glm::perspectiveLH_NO(glm::radians(55.f), aspect, 0.3f, 1000.f);
    v.valid = true;
  }
  return v;
}

size_t DrawList::NameHash::operator()(std::string_view s) const {
  uint64_t h = 1469598103934665603ull;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<size_t>(h);
}

struct DrawList::FrameView {
  Frustum frustum;
  Vec3 eye;
  Settings settings;
  float clock;         // the looping poses' shared clock
  uint32_t animators;  // Animator::Generation()
};

DrawList::DrawList() { shadows_.mesh = ShadowDiscMesh(); }

DrawList::~DrawList() = default;

const char* DrawList::ShadowDiscMesh() {
  static constexpr const char* kName = "__ShadowDisc";
  if (!MeshLibrary::Has(kName))
    MeshLibrary::Register(kName, [] {
      GeneratedMesh m;
      MeshBuilder(m).Disc(Vec3(0.f), 0.5f, kUp, 12);
      return m;
    });
  return kName;
}

DrawBatch* DrawList::NewBatch() {
  auto* batch = new DrawBatch();
  all_.push_back(batch);
  return batch;
}

DrawBatch* DrawList::Named(NamedBatches& table, std::string_view name, bool transparent) {
  if (auto it = table.find(name); it != table.end()) return it->second.get();
  std::unique_ptr<DrawBatch> batch(NewBatch());
  batch->mesh = std::string(name);
  batch->transparent = transparent;
  const size_t suffix = std::strlen(kFarFigureSuffix);
  const bool farFigure = name.size() > suffix && name.substr(name.size() - suffix) == kFarFigureSuffix &&
                         GameMeshes::IsStickFigure(name.substr(0, name.size() - suffix));
  batch->skinned = farFigure || GameMeshes::IsStickFigure(name);
  if (batch->skinned) {
    batch->center = kFigureCenter;
    batch->radius = kFigureRadius;
  } else {
    SphereAround(MeshLibrary::Get(batch->mesh).data.positions, batch->center, batch->radius);
  }
  DrawBatch* raw = batch.get();
  table.emplace(raw->mesh, std::move(batch));
  if (raw->skinned && !farFigure) {
    const std::string far = raw->mesh + kFarFigureSuffix;
    if (MeshLibrary::Has(far)) raw->far = Named(table, far, transparent);
  }
  return raw;
}

DrawBatch* DrawList::ById(uint32_t meshId, bool transparent) {
  std::vector<DrawBatch*>& table = byId_[transparent ? 1 : 0];
  if (meshId >= table.size()) table.resize(std::max<size_t>(MeshRenderer::MeshIdCount(), meshId + 1), nullptr);
  DrawBatch*& b = table[meshId];
  if (!b) b = Named(transparent ? transparentNamed_ : opaqueNamed_, MeshRenderer::MeshName(meshId), transparent);
  return b;
}

DrawBatch* DrawList::Custom(const std::shared_ptr<MeshData>& data, bool transparent) {
  auto& thisFrame = customThisFrame_[transparent ? 1 : 0];
  if (auto it = thisFrame.find(data.get()); it != thisFrame.end()) return it->second;
  if (customUsed_ == customBatches_.size()) customBatches_.emplace_back(NewBatch());
  DrawBatch* b = customBatches_[customUsed_++].get();
  b->custom = data;
  b->transparent = transparent;
  b->farthest = 0;
  Bounds& bounds = customBounds_[data.get()];
  if (bounds.data.lock() != data || bounds.version != data->version || bounds.radius <= 0) {
    bounds.data = data;
    bounds.version = data->version;
    SphereAround(data->positions, bounds.center, bounds.radius);
  }
  b->center = bounds.center;
  b->radius = bounds.radius;
  thisFrame.emplace(data.get(), b);
  return b;
}

float DrawList::PoseBlock(const Animator* an) {
  // The key: everything SharedPoseOf reads, with the stagger rounded; a time taken at the shared
  // clock is the same for every figure and left out.
  uint64_t a = ~0ull, b = 0;
  int phaseStep = 0;
  if (an) {
    phaseStep = static_cast<int>(an->cycleOffset() * kPhaseSteps + 0.5f) % kPhaseSteps;
    const bool blending = an->blend() < 1.f;
    const float own = SharesClock(*an, an->pose()) ? 0.f : an->stateTime();
    a = Bits(own) | static_cast<uint64_t>(an->pose()) << 32 | static_cast<uint64_t>(an->upperBody()) << 40 |
        static_cast<uint64_t>(phaseStep) << 44;
    if (blending) {
      const float previous = SharesClock(*an, an->previousPose()) ? 0.f : an->previousStateTime();
      a |= 1ull << 52 | static_cast<uint64_t>(an->previousPose()) << 53;
      b = Bits(previous) | static_cast<uint64_t>(Bits(an->blend())) << 32;
    }
  }
  const size_t mask = poseSlots_.size() - 1;
  for (size_t i = Mix(a ^ Mix(b)) & mask;; i = (i + 1) & mask) {
    PoseSlot& s = poseSlots_[i];
    if (s.stamp == poseStamp_) {
      if (s.a == a && s.b == b) return static_cast<float>(s.block);
      continue;
    }
    // A new pose this frame.
    FigurePose pose;
    if (an) pose = SharedPoseOf(*an, static_cast<float>(phaseStep) / kPhaseSteps, frame_->clock);
    Mat4 m[kBoneCount];
    BoneMatrices(pose, m);
    const uint32_t block = static_cast<uint32_t>(bones_.size() / (3 * kBoneCount));
    for (const Mat4& bone : m)
      for (int row = 0; row < 3; ++row) bones_.push_back(Vec4(bone[0][row], bone[1][row], bone[2][row], bone[3][row]));
    s = {a, b, poseStamp_, block};
    ++counts_.poseBlocks;
    if (static_cast<size_t>(counts_.poseBlocks) * 2 > poseSlots_.size()) GrowPoseTable();
    return static_cast<float>(block);
  }
}

void DrawList::GrowPoseTable() {
  std::vector<PoseSlot> old(poseSlots_.size() * 2);
  old.swap(poseSlots_);
  const size_t mask = poseSlots_.size() - 1;
  for (const PoseSlot& s : old) {
    if (s.stamp != poseStamp_) continue;
    size_t i = Mix(s.a ^ Mix(s.b)) & mask;
    while (poseSlots_[i].stamp == poseStamp_) i = (i + 1) & mask;
    poseSlots_[i] = s;
  }
}

void DrawList::Add(const MeshDrawRecord& rec, const MeshRenderer& r, DrawBatch* b, const Color& color) {
  const FrameView& f = *frame_;
  DrawInstance d;
  const Transform& t = rec.object->transform();
  const Mat4& w = t.localToWorld();
  MeshRows(rec, r, w, d.rows);
  if (f.settings.cull) {
    const Vec4 c4(b->center, 1.f);
    const Vec3 c(glm::dot(d.rows[0], c4), glm::dot(d.rows[1], c4), glm::dot(d.rows[2], c4));
    if (f.frustum.Outside(c, b->radius * MaxScale(d.rows))) {
      ++counts_.culled;
      return;
    }
  }
  d.color[0] = Byte(color.r);
  d.color[1] = Byte(color.g);
  d.color[2] = Byte(color.b);
  d.color[3] = Byte(color.a);
  const Material* mat = rec.material;
  d.shading[0] = mat && mat->unlit ? 255 : 0;
  d.shading[1] = Byte(mat ? mat->glossiness : 0.2f);
  d.shading[2] = 0;
  d.shading[3] = 0;
  const Vec3 toEye = Translation(d.rows) - f.eye;
  const float dist2 = glm::dot(toEye, toEye);
  if (b->skinned) {
    ++counts_.figures;
    d.shading[2] = 255;
    // An animator on the figure's own object (every soldier's and enemy's) is looked up again only
    // when animators came or went; one on a parent, or none, each frame, as the parents may change.
    if (rec.animatorGeneration != f.animators) {
      rec.animator = r.GetComponentInParent<Animator>();
      const bool own = rec.animator && &rec.animator->gameObject() == &r.gameObject();
      rec.animatorGeneration = own ? f.animators : 0;
    }
    d.boneBlock = PoseBlock(rec.animator);
    // Figures far from the camera cover a few pixels: the lighter mesh looks the same.
    if (b->far && dist2 > kFarFigureDistance * kFarFigureDistance) {
      b = b->far;
      ++counts_.farFigures;
    }
    if (f.settings.shadows && dist2 < kShadowDistance * kShadowDistance) {
      // Under the object, as wide as the object is (its world matrix's x axis; no walk up the
      // parents for their scales).
      const Vec3 p(w[3]);
      const float s = 1.1f * glm::length(Vec3(w[0]));
      DrawInstance& sh = shadows_.instances.emplace_back();
      sh.rows[0] = Vec4(s, 0, 0, p.x);
      sh.rows[1] = Vec4(0, 1, 0, p.y + 0.015f);
      sh.rows[2] = Vec4(0, 0, s, p.z);
      sh.color[0] = Byte(0.05f);
      sh.color[1] = Byte(0.08f);
      sh.color[2] = Byte(0.1f);
      sh.color[3] = Byte(0.38f);
      sh.shading[0] = 255;  // unlit
      sh.shading[1] = sh.shading[2] = 0;
      sh.shading[3] = 255;  // a soft disc
      sh.boneBlock = 0;
    }
  }
  if (b->transparent) {
    d.spare = dist2;
    b->farthest = std::max(b->farthest, dist2);
  }
  b->instances.push_back(d);
}

// Records between the fetch of a record's object and animator and its turn.
constexpr size_t kAhead = 16;
// A step to an object further on than this in memory (a few objects) leaves the pages just read.
constexpr uintptr_t kNearStep = 4096;

void DrawList::Build(Scene& scene, const ViewSetup& v, const Settings& settings, double time) {
  counts_ = {};
  for (DrawBatch* b : all_) {
    b->instances.clear();
    b->farthest = 0;
  }
  shadows_.instances.clear();
  for (size_t i = 0; i < customUsed_; ++i) customBatches_[i]->custom.reset();
  customUsed_ = 0;
  customThisFrame_[0].clear();
  customThisFrame_[1].clear();
  bones_.clear();
  if (++poseStamp_ == 0) {
    for (PoseSlot& s : poseSlots_) s.stamp = 0;
    poseStamp_ = 1;
  }

  const FrameView frame{Frustum(v.projection * v.view), v.eye, settings,
                        static_cast<float>(std::fmod(std::max(0.0, time), kPoseClockPeriod)), Animator::Generation()};
  frame_ = &frame;
  // The walk reads the objects in the records' order: kept by address, it reads the heap nearly in
  // order. Renderers that join and leave (the bullets) scatter the order again; once a quarter of
  // the steps of the last walk jumped far, the records are put back in order.
  if (farSteps_ * 4 > Listed<MeshRenderer>::RunningEntries().size() + 1024) {
    Listed<MeshRenderer>::SortRunning([](const auto& e) { return reinterpret_cast<uintptr_t>(e.record.object); });
    ++counts_.sorts;
  }
  const auto& running = Listed<MeshRenderer>::RunningEntries();
  const size_t n = running.size();
  size_t farSteps = 0;
  uintptr_t lastObject = 0;
  for (size_t i = 0; i < n; ++i) {
    // The records lie in order; what they point at lies all over the heap: fetch the object's
    // flags, transform and world matrix and the animator's pose well before their turn, then
    // (once the object's line is in) its parent's placement, which a moved child's world reads.
    if (i + 2 * kAhead < n) {
      const MeshDrawRecord& ahead = running[i + 2 * kAhead].record;
      ahead.object->PrefetchPlacement();
      if (ahead.animator) ahead.animator->PrefetchPose();
    }
    if (i + kAhead < n)
      if (const Transform* p = running[i + kAhead].record.object->transform().parent()) p->PrefetchPlacement();
    const MeshDrawRecord& rec = running[i].record;
    const auto at = reinterpret_cast<uintptr_t>(rec.object);
    farSteps += at - lastObject > kNearStep;  // backwards counts as far
    lastObject = at;
    if (&rec.object->scene() != &scene || !rec.object->activeInHierarchy()) continue;
    ++counts_.renderers;
    const Color color =
        rec.hasColorOverride ? rec.colorOverride : (rec.material ? rec.material->color() : Colors::kWhite);
    const bool transparent = color.a < 0.999f;
    const MeshRenderer& r = *running[i].item;
    DrawBatch* b =
        rec.customMesh && r.customMesh() ? Custom(r.customMesh(), transparent) : ById(rec.meshId, transparent);
    Add(rec, r, b, color);
  }
  frame_ = nullptr;
  farSteps_ = farSteps;
  if (bones_.empty()) bones_.push_back(Vec4(0.f));

  opaque_.clear();
  transparent_.clear();
  for (DrawBatch* b : all_)
    if (!b->instances.empty()) (b->transparent ? transparent_ : opaque_).push_back(b);
  // The same order every frame (the tables' own order depends on their history): by mesh, own
  // geometry in the order the renderers first showed it.
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const DrawBatch* a, const DrawBatch* b) { return a->mesh < b->mesh; });
  // Far to near: whole batches by their farthest instance, the instances of each in turn.
  for (DrawBatch* b : transparent_)
    std::stable_sort(b->instances.begin(), b->instances.end(),
                     [](const DrawInstance& x, const DrawInstance& y) { return x.spare > y.spare; });
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const DrawBatch* a, const DrawBatch* b) { return a->farthest > b->farthest; });

  particles_.clear();
  if (settings.particles) GatherParticles(scene, v, time);
  counts_.particles = static_cast<int>(particles_.size());

  // The bounds of own geometry that is gone (the last level's road) are forgotten now and then.
  if (customBounds_.size() > 2 * customUsed_ + 256)
    std::erase_if(customBounds_, [](const auto& entry) { return entry.second.data.expired(); });
}

int DrawList::drawCalls() const {
  return static_cast<int>(opaque_.size() + transparent_.size()) + (shadows_.instances.empty() ? 0 : 1) +
         (particles_.empty() ? 0 : 1);
}

void DrawList::GatherParticles(Scene& scene, const ViewSetup& v, double now) {
  std::vector<Particle>& ps = particleScratch_;
  ps.clear();
  const Vec3 g{0, -9.8f, 0};
  for (ParticleEffect* e : Listed<ParticleEffect>::Running(scene)) {
    if (!e->enabled()) continue;
    if (!e->isPlaying() && e->stoppedFor() < 0) continue;
    // The effect's place and size from its world matrix (no walk up the parents for their scales).
    const Mat4& w = e->transform().localToWorld();
    const Vec3 o(w[3]);
    const float sz = e->size * std::max(0.01f, glm::length(Vec3(w[0])));
    const float t = e->elapsed();
    const uint32_t seed = e->burstSeed();
    const int n = std::clamp(e->count, 1, 400);
    const Vec4 tint = ToVec4(e->color);
    const Effect k = EffectOf(e->kind);
    const bool continuous = e->loop || k == Effect::Fire || k == Effect::Smoke;
    const float fadeOut = e->isPlaying() ? 1.f : std::max(0.f, 1.f - e->stoppedFor() / ParticleEffect::kFadeSeconds);
    if (fadeOut <= 0.f) continue;
    // A burst whose every particle has gone (the lives below stay within ParticleEffect::BurstLife).
    if (t > e->burstLife()) continue;
    for (int i = 0; i < n; ++i) {
      const float h1 = Hash(seed, i, 1), h2 = Hash(seed, i, 2), h3 = Hash(seed, i, 3), h4 = Hash(seed, i, 4);
      Vec3 pos = o;
      float size = 0.2f * sz, life = 1.f, age = t;
      Vec4 col(1.f);
      if (continuous) {
        life = (k == Effect::Smoke ? 2.2f : 0.9f) * (0.7f + 0.6f * h4);
        age = std::fmod(t + life * (float(i) / n), life);
        const float u = age / life;
        const float ang = 6.2831853f * h1;
        const float rad = (k == Effect::Smoke ? 0.6f : 0.35f) * sz * std::sqrt(h2);
        const float rise = (k == Effect::Smoke ? 1.2f : 2.2f) * sz * age;
        pos += Vec3(std::cos(ang) * rad * (1.f - 0.5f * u), rise, std::sin(ang) * rad * (1.f - 0.5f * u));
        if (k == Effect::Smoke) {
          size = sz * (0.4f + 0.9f * u);
          col = Vec4(0.45f, 0.45f, 0.48f, 0.5f * (1.f - u));
        } else {
          size = sz * (0.55f - 0.35f * u) * (0.7f + 0.6f * h3);
          col = glm::mix(Vec4(1.f, 0.93f, 0.45f, 0.95f), Vec4(1.f, 0.28f, 0.05f, 0.0f), u);
        }
        if (!e->isPlaying() && age > e->stoppedFor()) continue;  // born after the stop
      } else {
        // A burst: every particle leaves at t = 0 along its own direction.
        const float th = 6.2831853f * h1;
        const float up = h2;
        Vec3 dir{std::cos(th) * std::sqrt(1 - up * up), up, std::sin(th) * std::sqrt(1 - up * up)};
        if (k == Effect::Blood) {
          life = 0.45f + 0.4f * h4;
          dir.y = 0.4f + 0.6f * h2;
          pos += dir * (2.5f + 2.5f * h3) * sz * age + 0.5f * g * age * age;
          pos.y = std::max(pos.y, o.y + 0.02f);
          size = 0.12f * sz * (1.2f - 0.4f * age / life);
          col = Vec4(0.7f + 0.2f * h3, 0.02f, 0.04f, 1.f);
        } else if (k == Effect::Sparks || k == Effect::MuzzleFlash) {
          life = k == Effect::MuzzleFlash ? 0.08f : 0.35f + 0.3f * h4;
          pos += dir * (6.f * h3 + 2.f) * sz * age * (k == Effect::MuzzleFlash ? 0.2f : 1.f) + 0.5f * g * age * age;
          size = (k == Effect::MuzzleFlash ? 0.4f : 0.13f) * sz;
          col = Vec4(1.f, 0.85f, 0.3f, 1.f);
        } else if (k == Effect::Confetti || k == Effect::Coins) {
          life = 1.6f + h4;
          dir.y = 0.6f + 0.4f * h2;
          pos += dir * (5.f + 4.f * h3) * sz * age + 0.5f * g * 0.5f * age * age;
          size = 0.14f * sz;
          if (k == Effect::Coins) {
            col = Vec4(1.f, 0.8f, 0.1f, 1.f);
          } else {
            const Vec4 palette[] = {
                {1, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}, {0.9f, 0.4f, 1, 1}};
            col = palette[i % 5];
          }
        } else if (k == Effect::Dust) {
          life = 0.7f + 0.4f * h4;
          dir.y *= 0.3f;
          pos += dir * 1.5f * sz * age;
          size = sz * (0.25f + 0.4f * age / life);
          col = Vec4(0.75f, 0.68f, 0.55f, 0.6f);
        } else {  // explosion
          life = 0.55f + 0.45f * h4;
          const float speed = (5.f + 6.f * h3) * sz;
          const float u0 = Clamp01(age / life);
          pos += dir * speed * age * (1.f - 0.55f * u0) + Vec3(0, 1.5f * sz * age, 0);
          size = sz * (0.35f + 0.55f * u0) * (0.7f + 0.6f * h2);
          col = u0 < 0.25f ? glm::mix(Vec4(1, 1, 0.75f, 1), Vec4(1, 0.6f, 0.1f, 1), u0 / 0.25f)
                           : glm::mix(Vec4(1, 0.55f, 0.1f, 0.95f), Vec4(0.25f, 0.22f, 0.2f, 0.f), (u0 - 0.25f) / 0.75f);
        }
        if (age > life) continue;
        if (k != Effect::Explosion) {
          const float u = age / life;
          col.a *= 1.f - u * u * u;
        }
      }
      col *= tint;
      col.a *= fadeOut;
      ps.push_back({Vec4(pos, size), col});
    }
  }
  // Trails as a chain of fading discs.
  for (TrailRenderer* tr : Listed<TrailRenderer>::Running(scene)) {
    if (!tr->enabled() || tr->points().size() < 2) continue;
    const auto& pts = tr->points();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i].position, b = pts[i + 1].position;
      const int steps = std::clamp(static_cast<int>(glm::length(b - a) / std::max(0.05f, tr->width * 0.4f)), 1, 20);
      for (int s = 0; s < steps; ++s) {
        const float f = float(s) / steps;
        const double pt = pts[i].time + (pts[i + 1].time - pts[i].time) * f;
        const float life = tr->time > 0 ? static_cast<float>((now - pt) / tr->time) : 1.f;
        if (life >= 1.f) continue;
        Vec4 col = ToVec4(tr->color);
        col.a *= 1.f - life;
        ps.push_back({Vec4(a + (b - a) * f, tr->width * 0.5f * (1.f - 0.6f * life)), col});
      }
    }
  }
  // Far ones first: a counting sort on the distance in 1,024 steps out to the farthest particle
  // (the order blending needs, in one pass over them however many there are).
  if (ps.empty()) return;
  float farthest = 0;
  particleOrder_.clear();
  particleOrder_.reserve(ps.size());
  for (uint32_t i = 0; i < ps.size(); ++i) {
    const Vec3 d = Vec3(ps[i].posSize) - v.eye;
    const float dist = std::sqrt(glm::dot(d, d));
    farthest = std::max(farthest, dist);
    particleOrder_.push_back({dist, i});
  }
  constexpr int kSteps = 1024;
  const float scale = farthest > 0 ? (kSteps - 1) / farthest : 0.f;
  particleBuckets_.assign(kSteps + 1, 0);
  for (auto& [dist, i] : particleOrder_) {
    const int step = kSteps - 1 - std::clamp(static_cast<int>(dist * scale), 0, kSteps - 1);  // far first
    dist = static_cast<float>(step);
    ++particleBuckets_[static_cast<size_t>(step) + 1];
  }
  for (int b = 0; b < kSteps; ++b) particleBuckets_[b + 1] += particleBuckets_[b];
  particles_.resize(ps.size());
  for (const auto& [step, i] : particleOrder_) particles_[particleBuckets_[static_cast<size_t>(step)]++] = ps[i];
}

}  // namespace hc::app
