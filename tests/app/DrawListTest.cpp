#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "app/lib/DrawList.h"
#include "app/lib/ProceduralMeshes.h"
#include "app/lib/SoldierLookMeshes.h"
#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc::app {
namespace {

// A camera at the origin looking down +Z (the way the road runs).
ViewSetup LookingDownTheRoad() {
  ViewSetup v;
  v.eye = Vec3(0.f);
  v.view = glm::lookAtLH(v.eye, Vec3(0, 0, 1), kUp);
  v.projection = glm::perspectiveLH_NO(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
  v.valid = true;
  return v;
}

MeshRenderer* Put(Scene& scene, const std::string& mesh, const Vec3& at, const MaterialPtr& material = nullptr) {
  GameObject* go = scene.CreateObject(mesh);
  go->transform().SetPosition(at);
  return go->AddComponent<MeshRenderer>(mesh, material);
}

Animator* Figure(Scene& scene, const std::string& mesh, const Vec3& at) {
  GameObject* go = scene.CreateObject("figure");
  go->transform().SetPosition(at);
  auto* anim = go->AddComponent<Animator>();
  go->AddComponent<MeshRenderer>(mesh);
  return anim;
}

const DrawBatch* BatchOf(const DrawList& list, const std::string& mesh) {
  for (const DrawBatch* b : list.opaque())
    if (b->mesh == mesh) return b;
  return nullptr;
}

size_t Drawn(const DrawList& list) {
  size_t n = 0;
  for (const DrawBatch* b : list.opaque()) n += b->instances.size();
  for (const DrawBatch* b : list.transparent()) n += b->instances.size();
  return n;
}

// However big the fight, a frame takes one draw call per mesh in use: the count depends on the
// kinds of things in view, not on how many there are.
TEST(DrawList, DrawCallsStayTheSameWhateverTheCrowdSize) {
  int calls = -1;
  for (const int crowd : {10, 300, 3000}) {
    SCOPED_TRACE(crowd);
    Engine engine;
    Scene& scene = engine.scene();
    for (int i = 0; i < crowd; ++i) {
      const Vec3 at(static_cast<float>(i % 30) * 0.7f - 10.f, 0, 20.f + static_cast<float>(i / 30) * 0.7f);
      Figure(scene, GameMeshes::kStickFigure, at);
      Put(scene, MeshNames::kBox, at + Vec3(0.25f, 1.1f, 0.3f));  // the gun
      Put(scene, GameMeshes::kBullet, at + Vec3(0, 1.1f, 3.f));
      Put(scene, GameMeshes::kBullet, at + Vec3(0, 1.1f, 4.f));
    }
    for (int i = 0; i < std::max(1, crowd / 10); ++i) Figure(scene, GameMeshes::kStickFigure, Vec3(0, 0, 60.f + i));
    engine.Step(1.f / 60.f);
    DrawList list;
    list.Build(scene, LookingDownTheRoad(), {}, 1.0);
    EXPECT_EQ(list.counts().culled, 0);
    EXPECT_EQ(Drawn(list), static_cast<size_t>(crowd * 4 + std::max(1, crowd / 10)));
    if (calls < 0) calls = list.drawCalls();
    // Near and far figures, guns, bullets, shadows.
    EXPECT_EQ(list.drawCalls(), calls);
    EXPECT_LE(list.drawCalls(), 5);
  }
}

// Beyond the far distance a figure takes its look's lighter mesh, every look having one.
TEST(DrawList, FarFiguresTakeTheLighterMeshOfTheirLook) {
  RegisterSoldierLookMeshes();
  struct Case {
    std::string mesh;
    float distance;
    std::string drawn;
  };
  const std::string look2 = GameMeshes::SoldierLook(2);
  const Case cases[] = {
      {GameMeshes::kStickFigure, 10.f, GameMeshes::kStickFigure},
      {GameMeshes::kStickFigure, 30.f, kStickFigureFar},
      {look2, DrawList::kFarFigureDistance - 1.f, look2},
      {look2, DrawList::kFarFigureDistance + 1.f, look2 + kFarFigureSuffix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh + " at " + std::to_string(c.distance));
    Engine engine;
    Figure(engine.scene(), c.mesh, Vec3(0, -1.f, c.distance));  // the figure's middle at eye height
    engine.Step(1.f / 60.f);
    DrawList list;
    list.Build(engine.scene(), LookingDownTheRoad(), {}, 1.0);
    ASSERT_EQ(list.opaque().size(), 1u);
    EXPECT_EQ(list.opaque()[0]->mesh, c.drawn);
    EXPECT_TRUE(list.opaque()[0]->skinned);
    EXPECT_EQ(list.counts().farFigures, c.drawn == c.mesh ? 0 : 1);
  }
  for (int look = 0; look < GameMeshes::kSoldierLookCount; ++look) {
    const std::string near = GameMeshes::SoldierLook(look), far = near + kFarFigureSuffix;
    SCOPED_TRACE(near);
    ASSERT_TRUE(MeshLibrary::Has(far));
    EXPECT_LT(MeshLibrary::Get(far).data.triangleCount(), MeshLibrary::Get(near).data.triangleCount() * 2 / 3);
    // The same skeleton: every bone the near mesh moves, the far one moves too.
    const auto bones = [](const GeneratedMesh& m) {
      std::vector<float> b = m.bone;
      std::sort(b.begin(), b.end());
      b.erase(std::unique(b.begin(), b.end()), b.end());
      return b;
    };
    EXPECT_EQ(bones(MeshLibrary::Get(far)), bones(MeshLibrary::Get(near)));
  }
}

TEST(DrawList, WhatTheCameraCannotSeeIsLeftOut) {
  struct Case {
    const char* what;
    Vec3 at;
    Vec3 scale;
    bool drawn;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 20}, Vec3(1.f), true},
      {"behind", {0, 0, -20}, Vec3(1.f), false},
      {"far to the side", {200, 0, 20}, Vec3(1.f), false},
      {"centre outside, reaching in", {30, 0, 20}, Vec3(40.f), true},
      {"beyond the far plane", {0, 0, 1200}, Vec3(1.f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Put(engine.scene(), MeshNames::kBox, c.at)->transform().SetLocalScale(c.scale);
    engine.Step(1.f / 60.f);
    DrawList list;
    list.Build(engine.scene(), LookingDownTheRoad(), {}, 1.0);
    EXPECT_EQ(Drawn(list), c.drawn ? 1u : 0u);
    EXPECT_EQ(list.counts().culled, c.drawn ? 0 : 1);
    DrawList::Settings all;
    all.cull = false;
    list.Build(engine.scene(), LookingDownTheRoad(), all, 1.0);
    EXPECT_EQ(Drawn(list), 1u) << "drawn when culling is off";
  }
}

// The instance carries the renderer's whole placement: its object's world matrix, then the mesh's
// own offset, turn and size; the colour and the material's shading in bytes.
TEST(DrawList, AnInstanceHoldsTheMeshPlacementColourAndShading) {
  Engine engine;
  GameObject* parent = engine.scene().CreateObject("parent");
  parent->transform().SetPosition(Vec3(1, 2, 30));
  parent->transform().SetLocalEulerAngles(Vec3(0, 30, 0));
  GameObject* go = engine.scene().CreateObject("box", &parent->transform());
  go->transform().SetLocalPosition(Vec3(0.5f, 0, 0));
  auto material = Material::Get("test/DrawListShiny", Color(0.2f, 0.4f, 0.6f, 1.f));
  material->glossiness = 1.f;
  material->unlit = true;
  auto* r = go->AddComponent<MeshRenderer>(MeshNames::kBox, material);
  r->SetMeshOffset(Vec3(0, 0.5f, 0));
  r->SetMeshEulerAngles(Vec3(10, 0, 0));
  r->SetMeshScale(Vec3(2, 1, 0.5f));
  engine.Step(1.f / 60.f);
  DrawList list;
  list.Build(engine.scene(), LookingDownTheRoad(), {}, 1.0);
  const DrawBatch* b = BatchOf(list, MeshNames::kBox);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->instances.size(), 1u);
  const DrawInstance& d = b->instances[0];
  const Mat4 m = glm::scale(glm::translate(go->transform().localToWorld(), r->meshOffset()) *
                                glm::mat4_cast(QuatFromEuler(r->meshEulerAngles())),
                            r->meshScale());
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(d.rows[row][col], m[col][row], 1e-4f) << row << "," << col;
  EXPECT_EQ(d.color[0], 51);
  EXPECT_EQ(d.color[1], 102);
  EXPECT_EQ(d.color[2], 153);
  EXPECT_EQ(d.color[3], 255);
  EXPECT_EQ(d.shading[0], 255) << "unlit";
  EXPECT_EQ(d.shading[1], 255) << "glossy";
  EXPECT_EQ(d.shading[2], 0) << "not a figure";
}

// Figures in the same looping pose with the same stagger share one block of bone matrices whatever
// their own time in it; a figure in a one-off pose (dying) keeps its own moment. Each instance
// points at the block of its own pose.
TEST(DrawList, FiguresShareBoneBlocksByPoseAndTheBlocksHoldThatPose) {
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<Animator*> runners;
  for (int i = 0; i < 400; ++i) {
    Animator* a = Figure(scene, GameMeshes::kStickFigure, Vec3(static_cast<float>(i % 20) - 10.f, 0, 10.f + i / 20));
    a->Play("Running");
    a->Advance(0.013f * static_cast<float>(i));  // each its own time in the pose, no blend left
    a->Advance(1.f);
    runners.push_back(a);
  }
  Animator* dying = Figure(scene, GameMeshes::kStickFigure, Vec3(0.5f, 0, 5));
  dying->Play("Dying");
  dying->Advance(1.f);
  engine.Step(1.f / 60.f);
  DrawList list;
  const double clock = 12.5;
  list.Build(scene, LookingDownTheRoad(), {}, clock);
  EXPECT_EQ(list.counts().figures, 401);
  EXPECT_LE(list.counts().poseBlocks, DrawList::kPhaseSteps + 1);
  EXPECT_GE(list.counts().poseBlocks, 2);

  // Every drawn figure's block holds the bones of the pose SharedPoseOf gives it.
  const auto& bones = list.bones();
  int checked = 0;
  for (const DrawBatch* b : list.opaque()) {
    if (!b->skinned) continue;
    for (const DrawInstance& d : b->instances) {
      const Vec3 at(d.rows[0].w, d.rows[1].w, d.rows[2].w);
      const Animator* a = nullptr;
      for (Animator* x : runners)
        if (glm::length(x->transform().position() - at) < 1e-3f) a = x;
      if (glm::length(dying->transform().position() - at) < 1e-3f) a = dying;
      ASSERT_NE(a, nullptr);
      const float phase = static_cast<float>(static_cast<int>(a->cycleOffset() * DrawList::kPhaseSteps + 0.5f) %
                                             DrawList::kPhaseSteps) /
                          DrawList::kPhaseSteps;
      Mat4 expected[kBoneCount];
      BoneMatrices(SharedPoseOf(*a, phase, static_cast<float>(clock)), expected);
      const size_t base = static_cast<size_t>(d.boneBlock) * 3 * kBoneCount;
      ASSERT_LE(base + 3 * kBoneCount, bones.size());
      for (int bone = 0; bone < kBoneCount; ++bone)
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 4; ++col)
            ASSERT_NEAR(bones[base + static_cast<size_t>(bone * 3 + row)][col], expected[bone][col][row], 1e-4f);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 401);
}

// A looping pose depends on the shared clock alone (not on when a figure began it) and repeats
// with the clock's period; a one-off pose follows the figure's own time.
TEST(StickFigure, LoopingPosesFollowTheSharedClockOneOffPosesTheirOwnTime) {
  Engine engine;
  struct Case {
    const char* pose;
    bool looping;
  };
  const Case cases[] = {{"Running", true}, {"Idle", true},   {"Firing", true},
                        {"Dancing", true}, {"Dying", false}, {"Throwing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    Animator* early = Figure(engine.scene(), GameMeshes::kStickFigure, Vec3(0.f));
    Animator* late = Figure(engine.scene(), GameMeshes::kStickFigure, Vec3(0.f));
    early->Play(c.pose);
    late->Play(c.pose);
    early->Advance(0.4f);
    late->Advance(0.25f);
    EXPECT_EQ(IsLoopingPose(early->pose()), c.looping);
    const auto differ = [](const FigurePose& a, const FigurePose& b) {
      float most = 0;
      for (size_t i = 0; i < a.angles.size(); ++i) most = std::max(most, std::abs(a.angles[i] - b.angles[i]));
      return most + glm::length(a.rootEuler - b.rootEuler) + glm::length(a.rootOffset - b.rootOffset);
    };
    const float clock = 7.3f;
    const FigurePose a = SharedPoseOf(*early, 0.25f, clock), b = SharedPoseOf(*late, 0.25f, clock);
    if (c.looping) {
      EXPECT_LT(differ(a, b), 1e-4f);
      EXPECT_LT(differ(a, SharedPoseOf(*early, 0.25f, clock + static_cast<float>(kPoseClockPeriod))), 0.05f)
          << "repeats after the period";
    } else {
      EXPECT_GT(differ(a, b), 1.f);
      EXPECT_LT(differ(a, SharedPoseOf(*early, 0.25f, clock + 3.f)), 1e-4f) << "the clock does not move it";
    }
  }
}

TEST(DrawList, TransparentInstancesAndParticlesComeFarFirst) {
  Engine engine;
  Scene& scene = engine.scene();
  auto glass = Material::Get("test/DrawListGlass", Color(1, 1, 1, 0.5f));
  for (const float z : {20.f, 50.f, 35.f}) Put(scene, MeshNames::kBox, Vec3(0, 0, z), glass);
  Put(scene, MeshNames::kSphere, Vec3(0, 0, 40.f), glass);
  for (const float z : {10.f, 30.f, 20.f}) {
    GameObject* go = scene.CreateObject("fx");
    go->transform().SetPosition(Vec3(0, 0, z));
    go->AddComponent<ParticleEffect>(EffectNames::kSmoke, 5.f, true);
  }
  engine.Step(0.5f);
  DrawList list;
  list.Build(scene, LookingDownTheRoad(), {}, 1.0);
  ASSERT_EQ(list.transparent().size(), 2u);
  EXPECT_EQ(list.transparent()[0]->mesh, MeshNames::kBox) << "the batch with the farthest instance first";
  const auto& boxes = list.transparent()[0]->instances;
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_FLOAT_EQ(boxes[0].rows[2].w, 50.f);
  EXPECT_FLOAT_EQ(boxes[1].rows[2].w, 35.f);
  EXPECT_FLOAT_EQ(boxes[2].rows[2].w, 20.f);
  const auto& ps = list.particles();
  ASSERT_FALSE(ps.empty());
  // Sorted in steps of 1/1024 of the farthest distance.
  float farthest = 0;
  for (const auto& p : ps) farthest = std::max(farthest, glm::length(Vec3(p.posSize)));
  for (size_t i = 1; i < ps.size(); ++i)
    ASSERT_GE(glm::length(Vec3(ps[i - 1].posSize)) + farthest / 1000.f, glm::length(Vec3(ps[i].posSize))) << i;
}

// A burst draws its particles while they live, and nothing once the last has gone, however long
// the effect itself still counts as fading.
TEST(DrawList, ABurstDrawsItsParticlesWhileTheyLive) {
  struct Case {
    const char* kind;
    float after;
    bool drawn;
  };
  const Case cases[] = {{EffectNames::kMuzzleFlash, 0.05f, true},
                        {EffectNames::kMuzzleFlash, 0.3f, false},
                        {EffectNames::kSparks, 0.3f, true},
                        {EffectNames::kSparks, 0.7f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " after " + std::to_string(c.after));
    Engine engine;
    GameObject* go = engine.scene().CreateObject("fx");
    go->transform().SetPosition(Vec3(0, 0, 10));
    auto* fx = go->AddComponent<ParticleEffect>(c.kind, 0.08f);
    fx->count = 5;
    engine.RunSeconds(c.after);
    DrawList list;
    list.Build(engine.scene(), LookingDownTheRoad(), {}, engine.time().time());
    EXPECT_EQ(list.particles().empty(), !c.drawn);
  }
}

// The one instance drawn this frame (null when there is not exactly one), with its batch.
const DrawInstance* OnlyInstance(const DrawList& list, const DrawBatch** batch = nullptr) {
  if (Drawn(list) != 1) return nullptr;
  for (const auto* group : {&list.opaque(), &list.transparent()})
    for (const DrawBatch* b : *group)
      if (!b->instances.empty()) {
        if (batch) *batch = b;
        return &b->instances[0];
      }
  return nullptr;
}

// Whatever a renderer changes after it first showed is drawn in the next frame: the renderer's
// record is kept up to date by its setters, and what lives outside it (the material, the object)
// is read each frame.
TEST(DrawList, ChangesToARendererShowInTheNextFrame) {
  const auto red = Material::Get("test/DrawListRed", Color(1, 0, 0, 1));
  struct Case {
    const char* what;
    std::function<void(MeshRenderer&)> change;
    std::function<void(const DrawList&)> check;
  };
  const auto colour = [](const DrawList& l) {
    const DrawInstance* d = OnlyInstance(l);
    return d ? Vec4(d->color[0], d->color[1], d->color[2], d->color[3]) : Vec4(-1.f);
  };
  const auto batch = [](const DrawList& l) {
    const DrawBatch* b = nullptr;
    OnlyInstance(l, &b);
    return b;
  };
  const Case cases[] = {
      {"another mesh", [](MeshRenderer& r) { r.SetMesh(MeshNames::kSphere); },
       [&](const DrawList& l) {
         ASSERT_NE(batch(l), nullptr);
         EXPECT_EQ(batch(l)->mesh, MeshNames::kSphere);
       }},
      {"another material", [&](MeshRenderer& r) { r.SetMaterial(red); },
       [&](const DrawList& l) { EXPECT_EQ(colour(l), Vec4(255, 0, 0, 255)); }},
      {"the material recoloured", [](MeshRenderer& r) { r.material()->SetColor(Color(0, 1, 0, 1)); },
       [&](const DrawList& l) { EXPECT_EQ(colour(l), Vec4(0, 255, 0, 255)); }},
      {"its own colour", [](MeshRenderer& r) { r.SetColor(Color(0, 0, 1, 1)); },
       [&](const DrawList& l) { EXPECT_EQ(colour(l), Vec4(0, 0, 255, 255)); }},
      {"its own colour cleared",
       [](MeshRenderer& r) {
         r.SetColor(Color(0, 0, 1, 1));
         r.ClearColorOverride();
       },
       [&](const DrawList& l) { EXPECT_EQ(colour(l), Vec4(255, 255, 255, 255)); }},
      {"see-through", [](MeshRenderer& r) { r.SetColor(Color(1, 1, 1, 0.5f)); },
       [&](const DrawList& l) {
         ASSERT_NE(batch(l), nullptr);
         EXPECT_TRUE(batch(l)->transparent);
       }},
      {"scaled", [](MeshRenderer& r) { r.SetMeshScale(Vec3(2, 3, 4)); },
       [](const DrawList& l) {
         const DrawInstance* d = OnlyInstance(l);
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(Vec3(d->rows[0].x, d->rows[1].y, d->rows[2].z), Vec3(2, 3, 4));
       }},
      {"moved on its object", [](MeshRenderer& r) { r.SetMeshOffset(Vec3(0, 1, 0)); },
       [](const DrawList& l) {
         const DrawInstance* d = OnlyInstance(l);
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(Vec3(d->rows[0].w, d->rows[1].w, d->rows[2].w), Vec3(0, 1, 20));
       }},
      {"own geometry",
       [](MeshRenderer& r) { r.SetCustomMesh(std::make_shared<MeshData>(MeshLibrary::Get(MeshNames::kBox).data)); },
       [&](const DrawList& l) {
         ASSERT_NE(batch(l), nullptr);
         EXPECT_NE(batch(l)->custom, nullptr);
       }},
      {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, [](const DrawList& l) { EXPECT_EQ(Drawn(l), 0u); }},
      {"its object deactivated", [](MeshRenderer& r) { r.gameObject().SetActive(false); },
       [](const DrawList& l) { EXPECT_EQ(Drawn(l), 0u); }},
      {"its object destroyed", [](MeshRenderer& r) { r.gameObject().scene().DestroyImmediate(&r.gameObject()); },
       [](const DrawList& l) { EXPECT_EQ(Drawn(l), 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    MeshRenderer* r = Put(engine.scene(), MeshNames::kBox, Vec3(0, 0, 20), Material::Get("test/DrawListPlain"));
    r->material()->SetColor(Colors::kWhite);  // the library's material outlives the cases
    engine.Step(1.f / 60.f);
    DrawList list;
    list.Build(engine.scene(), LookingDownTheRoad(), {}, 1.0);
    ASSERT_EQ(Drawn(list), 1u);
    c.change(*r);
    engine.Step(1.f / 60.f);
    list.Build(engine.scene(), LookingDownTheRoad(), {}, 1.0);
    c.check(list);
  }
}

// A figure is posed by the animator a search from its renderer finds, whatever changed since the
// last frame: one added after the renderer, one removed, a body moved under another figure, and
// that figure under a third.
TEST(DrawList, AFigureTakesThePoseOfTheAnimatorItHasNow) {
  Engine engine;
  Scene& scene = engine.scene();
  const double clock = 3.0;
  // The bones of the only figure drawn, and those of a pose.
  DrawList list;
  const auto drawnBones = [&] {
    list.Build(scene, LookingDownTheRoad(), {}, clock);
    std::vector<Vec4> out;
    const DrawInstance* d = OnlyInstance(list);
    if (!d) return out;
    const size_t base = static_cast<size_t>(d->boneBlock) * 3 * kBoneCount;
    out.assign(list.bones().begin() + static_cast<std::ptrdiff_t>(base),
               list.bones().begin() + static_cast<std::ptrdiff_t>(base + 3 * kBoneCount));
    return out;
  };
  const auto poseBones = [&](const Animator* a) {
    FigurePose pose;
    if (a) {
      const float phase = static_cast<float>(static_cast<int>(a->cycleOffset() * DrawList::kPhaseSteps + 0.5f) %
                                             DrawList::kPhaseSteps) /
                          DrawList::kPhaseSteps;
      pose = SharedPoseOf(*a, phase, static_cast<float>(clock));
    }
    Mat4 m[kBoneCount];
    BoneMatrices(pose, m);
    std::vector<Vec4> out;
    for (const Mat4& bone : m)
      for (int row = 0; row < 3; ++row) out.push_back(Vec4(bone[0][row], bone[1][row], bone[2][row], bone[3][row]));
    return out;
  };
  const auto play = [](Animator* a, const char* pose) {
    a->Play(pose);
    a->Advance(1.f);
  };

  // The renderer first, its animator later (as a collectable stickman is built).
  GameObject* body = scene.CreateObject("body");
  body->transform().SetPosition(Vec3(0, -1, 10));
  body->AddComponent<MeshRenderer>(GameMeshes::kStickFigure);
  engine.Step(1.f / 60.f);
  EXPECT_EQ(drawnBones(), poseBones(nullptr)) << "no animator: the rest pose";
  Animator* own = body->AddComponent<Animator>();
  play(own, "Dying");
  engine.Step(1.f / 60.f);
  ASSERT_NE(poseBones(own), poseBones(nullptr));
  EXPECT_EQ(drawnBones(), poseBones(own)) << "an animator added later";

  // Removed while the figure stays: the rest pose again.
  scene.Destroy(own);
  engine.Step(1.f / 60.f);
  EXPECT_EQ(drawnBones(), poseBones(nullptr)) << "its animator removed";

  // A figure posed from its parent's animator, moved under another parent.
  GameObject* a = scene.CreateObject("a");
  Animator* aAnim = a->AddComponent<Animator>();
  play(aAnim, "Dying");
  GameObject* b = scene.CreateObject("b");
  Animator* bAnim = b->AddComponent<Animator>();
  play(bAnim, "Falling");
  body->transform().SetParent(&a->transform());
  engine.Step(1.f / 60.f);
  ASSERT_NE(poseBones(aAnim), poseBones(bAnim));
  EXPECT_EQ(drawnBones(), poseBones(aAnim)) << "under a";
  body->transform().SetParent(&b->transform());
  engine.Step(1.f / 60.f);
  EXPECT_EQ(drawnBones(), poseBones(bAnim)) << "moved under b";
  // A figure two levels under its animator, whose middle level moves to another parent.
  GameObject* middle = scene.CreateObject("middle", &a->transform());
  body->transform().SetParent(&middle->transform());
  engine.Step(1.f / 60.f);
  EXPECT_EQ(drawnBones(), poseBones(aAnim)) << "under a, two levels up";
  middle->transform().SetParent(&b->transform());
  engine.Step(1.f / 60.f);
  EXPECT_EQ(drawnBones(), poseBones(bAnim)) << "its middle level moved under b";
}

// Renderers joining and leaving scatter the records' order; the list puts them back in the order
// of their objects in memory, and the frame holds the same instances before and after, and every
// renderer still reaches its own record.
TEST(DrawList, RecordsPutBackInOrderDrawTheSameFrame) {
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<MeshRenderer*> made;
  for (int i = 0; i < 6000; ++i)
    made.push_back(Put(scene, i % 3 ? MeshNames::kBox : GameMeshes::kBullet,
                       Vec3(static_cast<float>(i % 60) - 30.f, 0, 20.f + static_cast<float>(i / 60))));
  DrawList list;
  list.Build(scene, LookingDownTheRoad(), {}, 1.0);  // the records are kept from the first frame on
  // Disabled and enabled again in a scattered order, so the records no longer follow memory.
  for (size_t i = 0; i < made.size(); i += 2) made[i]->SetEnabled(false);
  for (size_t i = made.size(); i-- > 0;)
    if (i % 2 == 0) made[i]->SetEnabled(true);
  engine.Step(1.f / 60.f);
  const auto instances = [](const DrawList& l) {
    std::vector<std::array<float, 12>> out;
    for (const DrawBatch* b : l.opaque())
      for (const DrawInstance& d : b->instances) {
        std::array<float, 12> k{};
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 4; ++c) k[static_cast<size_t>(r * 4 + c)] = d.rows[r][c];
        out.push_back(k);
      }
    std::sort(out.begin(), out.end());
    return out;
  };
  // The walk that finds the order scattered sorts it for the next (or, where the memory left by
  // other tests scattered the first walk already, for this one); the frames hold the same.
  list.Build(scene, LookingDownTheRoad(), {}, 1.0);
  int sorts = list.counts().sorts;
  const auto before = instances(list);
  for (int frame = 0; frame < 2; ++frame) {
    list.Build(scene, LookingDownTheRoad(), {}, 1.0);
    sorts += list.counts().sorts;
    EXPECT_EQ(instances(list), before);
  }
  EXPECT_GE(sorts, 1) << "the scattered walk is put back in order";
  list.Build(scene, LookingDownTheRoad(), {}, 1.0);
  EXPECT_EQ(list.counts().sorts, 0) << "once in order it stays";
  // After the sort each renderer's change still reaches its own record.
  made[10]->SetColor(Color(1, 0, 0, 1));
  made[4000]->SetEnabled(false);
  list.Build(scene, LookingDownTheRoad(), {}, 1.0);
  int red = 0;
  for (const DrawBatch* b : list.opaque())
    for (const DrawInstance& d : b->instances) red += d.color[1] == 0 && d.color[0] == 255;
  EXPECT_EQ(red, 1);
  EXPECT_EQ(instances(list).size(), before.size() - 1);
}

// Level after level brings its own road pieces; the ones of levels gone are not kept for ever.
TEST(DrawList, OwnGeometryOfObjectsGoneIsForgotten) {
  Engine engine;
  DrawList list;
  for (int level = 0; level < 2000; ++level) {
    GameObject* go = engine.scene().CreateObject("road");
    go->transform().SetPosition(Vec3(0, 0, 10));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetCustomMesh(std::make_shared<MeshData>(MeshLibrary::Get(MeshNames::kBox).data));
    engine.Step(1.f / 60.f);
    list.Build(engine.scene(), LookingDownTheRoad(), {}, 1.0);
    ASSERT_EQ(list.opaque().size(), 1u);
    EXPECT_EQ(list.opaque()[0]->instances.size(), 1u);
    engine.scene().Destroy(go);
  }
  EXPECT_LT(list.rememberedMeshes(), 300u);
}

}  // namespace
}  // namespace hc::app
