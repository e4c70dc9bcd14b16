/*
 * Exercises materials, animators, cameras, particle effects and trails as components of a real
 * scene, with a new Engine for each test or table case. Components are attached to objects and
 * changed through setters or public fields. Poses picked by parameters or rules, effect lifetimes
 * and trail points are then read after frames have been advanced with Step, Run or RunSeconds.
 * Colours, visibility, Camera::main() and the lists of running effects and trails are also read
 * straight after a change, with no frame between. Where several durations run side by side, the
 * order and length of the runs matter, because the checks fall between two deadlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameMeshes.h"
#include "platform/Engine.h"
#include "platform/Listed.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace hc {
namespace {

TEST(Material, SharedMaterialRecoloursEveryUserButNotOverrides) {
  Engine engine;
  // The starting colour is given only in this call. The lookup below passes just the name and
  // still gets the same material.
  auto troops = Material::Get("test/Troops", Colors::kBlue);
  EXPECT_EQ(Material::Get("test/Troops"), troops) << "the same name is the same material";
  std::vector<MeshRenderer*> soldiers;
  for (int i = 0; i < 3; ++i)
    soldiers.push_back(engine.scene().CreateObject("s")->AddComponent<MeshRenderer>(GameMeshes::kStickFigure, troops));
  // The override belongs to this renderer, not to the shared material. The green set below
  // therefore passes it by, and clearing the override uncovers the material's current green, not
  // the blue it started with.
  soldiers[2]->SetColor("_Color", Colors::kYellow);
  soldiers[1]->SetColor("_Glossiness", Colors::kBlack);  // unknown property: ignored
  troops->SetColor(Colors::kGreen);
  EXPECT_EQ(soldiers[0]->color(), Colors::kGreen);
  EXPECT_EQ(soldiers[1]->color(), Colors::kGreen);
  EXPECT_EQ(soldiers[2]->color(), Colors::kYellow);
  soldiers[2]->ClearColorOverride();
  EXPECT_EQ(soldiers[2]->color(), Colors::kGreen);
  auto copy = troops->Clone("test/Copy");
  copy->SetColor(Colors::kRed);
  EXPECT_EQ(troops->color(), Colors::kGreen);
  EXPECT_EQ(Material::Find("test/Copy"), nullptr) << "a clone is not in the library";
  // Visibility follows the component and the object.
  soldiers[0]->SetVisible(false);
  EXPECT_FALSE(soldiers[0]->visible());
  soldiers[1]->gameObject().SetActive(false);
  EXPECT_FALSE(soldiers[1]->visible());
  // A renderer given neither a mesh nor a material must still answer with a colour, and that
  // colour is white.
  EXPECT_EQ(engine.scene().CreateObject("x")->AddComponent<MeshRenderer>()->color(), Colors::kWhite);
}

// The pose is only re-evaluated when something it reads changed; new rules are such a change.
TEST(Animator, NewRulesTakeEffectWithoutAParameterChange) {
  Engine engine;
  auto* a = engine.scene().CreateObject("fig")->AddComponent<Animator>();
  a->SetBool("isRun", true);
  // The pose has to settle on Running first. isRun then stays true across the swap of rules, so
  // the change to Dancing can come only from the new list.
  engine.Run(3);
  ASSERT_EQ(a->pose(), AnimPose::Running);
  a->poseRules = {{"isRun", AnimPose::Dancing}};
  engine.Step(1 / 60.f);
  EXPECT_EQ(a->pose(), AnimPose::Dancing);
  a->SetBool("isRun", true);  // the same value: nothing to re-evaluate, nothing changes
  engine.Step(1 / 60.f);
  EXPECT_EQ(a->pose(), AnimPose::Dancing);
  // The list now holds a single rule, so with isRun false nothing matches and the pose falls back
  // to Idle.
  a->SetBool("isRun", false);
  engine.Step(1 / 60.f);
  EXPECT_EQ(a->pose(), AnimPose::Idle);
}

TEST(Animator, ParametersPickThePose) {
  Engine engine;
  auto* a = engine.scene().CreateObject("fig")->AddComponent<Animator>();
  EXPECT_EQ(a->pose(), AnimPose::Idle);
  EXPECT_FALSE(a->GetBool("never set"));
  a->SetBool("isRun", true);
  engine.Step(0.05f);
  EXPECT_EQ(a->pose(), AnimPose::Running);
  EXPECT_LT(a->blend(), 1.f) << "a new pose blends in";
  engine.Run(20);
  EXPECT_EQ(a->blend(), 1.f);
  EXPECT_GT(a->stateTime(), 0.3f);
  // The legs and the upper body are picked separately: isFire changes upperBody() to Aiming while
  // pose() still follows isRun.
  a->SetBool("isFire", true);
  engine.Step(0.02f);
  EXPECT_EQ(a->pose(), AnimPose::Running) << "firing while running keeps the legs running";
  EXPECT_EQ(a->upperBody(), UpperBody::Aiming);

  // A trigger plays once, then the bools decide again.
  a->SetTrigger("Throw");
  engine.Step(0.02f);
  EXPECT_EQ(a->pose(), AnimPose::Throwing);
  EXPECT_FALSE(a->IsTriggerSet("Throw")) << "the trigger is consumed";
  // One second is enough for the throw to end. isRun was never cleared, so Running comes back
  // without another SetBool.
  engine.RunSeconds(1.0);
  EXPECT_EQ(a->pose(), AnimPose::Running);

  // Death wins over everything, also over a one-shot.
  a->SetTrigger("Throw");
  engine.Step(0.02f);
  // The throw is only 0.02 s old here, and isRun and isFire are both still true, so Dying has to
  // beat the one-shot and the other parameters in a single step.
  a->SetBool("isDie", true);
  engine.Step(0.02f);
  EXPECT_EQ(a->pose(), AnimPose::Dying);

  // Speed 0 freezes the pose's clock.
  a->speed = 0;
  const float t = a->stateTime();
  engine.Run(10);
  EXPECT_EQ(a->stateTime(), t);
  // Play takes effect without a Step, and here even with speed at 0 and isDie still true. A name
  // that matches no pose leaves the current one in place.
  a->Play("Dancing");
  EXPECT_EQ(a->pose(), AnimPose::Dancing);
  a->Play("No such pose");
  EXPECT_EQ(a->pose(), AnimPose::Dancing);
}

TEST(Camera, ProjectsAndUnprojectsPoints) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("cam");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  // From (0, 10, -10), a pitch of 45 degrees points the camera along (0, -0.707, 0.707). That line
  // runs through the origin, which must therefore land in the middle of the screen at (640, 360).
  go->transform().SetPosition({0, 10, -10});
  go->transform().SetEulerAngles({45, 0, 0});  // looking down at the origin
  const Vec2 screen{1280, 720};
  const Vec3 centre = cam->WorldToScreenPoint({0, 0, 0}, screen);
  EXPECT_NEAR(centre.x, 640, 0.01f);
  EXPECT_NEAR(centre.y, 360, 0.01f);
  // The returned z is the distance in front of the camera in world units, not a normalised depth:
  // sqrt(10 * 10 + 10 * 10) is about 14.14.
  EXPECT_NEAR(centre.z, std::sqrt(200.f), 1e-3f);
  const Vec3 right = cam->WorldToScreenPoint({2, 0, 0}, screen);
  EXPECT_GT(right.x, 640) << "+X is to the right on screen";
  const Vec3 far = cam->WorldToScreenPoint({0, 0, 5}, screen);
  EXPECT_GT(far.y, 360) << "further along the road is higher on screen (y up)";
  // This point lies on the camera's own axis, as far behind it as the origin is in front, so the
  // sign of z is what tells the two apart.
  EXPECT_LT(cam->WorldToScreenPoint({0, 20, -20}, screen).z, 0) << "behind the camera";

  const Ray ray = cam->ScreenPointToRay({640, 360}, screen);
  // Solves origin.y + t * direction.y = 0 for the point where the ray meets the ground. This needs
  // a ray that is not level, which the downward pitch ensures.
  const float t = -ray.origin.y / ray.direction.y;
  EXPECT_LT(glm::length(ray.GetPoint(t) - Vec3(0.f)), 1e-3f);
  // A pixel alone names only a ray, so the way back needs the z that WorldToScreenPoint returned
  // for the same point.
  const Vec3 back = cam->ScreenToWorldPoint({right.x, right.y, right.z}, screen);
  EXPECT_LT(glm::length(back - Vec3(2, 0, 0)), 1e-3f);

  cam->orthographic = true;
  cam->orthographicSize = 10;
  // Ten units up is exactly orthographicSize, so the point lands half a screen above the middle:
  // 360 + 360 = 720. The five units forward put it in front of the camera and do not move it on
  // screen.
  const Vec3 top = cam->WorldToScreenPoint(
      go->transform().position() + go->transform().up() * 10.f + go->transform().forward() * 5.f, screen);
  EXPECT_NEAR(top.y, 720, 0.01f) << "orthographic size is half the view height";

  go->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, MainIsTheFirstActiveEnabledTaggedCameraOfTheScene) {
  Engine engine;
  Scene& scene = engine.scene();
  // The order of the calls to this helper matters, because among several eligible cameras the one
  // made earliest is found.
  auto make = [&](const char* name, bool tagged) {
    GameObject* go = scene.CreateObject(name);
    if (tagged) go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
  };
  Camera* untagged = make("untagged", false);
  Camera* disabled = make("disabled", true);
  disabled->SetEnabled(false);
  Camera* inactive = make("inactive", true);
  inactive->gameObject().SetActive(false);
  Camera* first = make("first", true);
  Camera* second = make("second", true);
  EXPECT_EQ(Camera::main(), first);
  disabled->SetEnabled(true);
  EXPECT_EQ(Camera::main(), disabled) << "made earlier, so found first";
  disabled->SetEnabled(false);
  // A frame is run after Destroy before the search is repeated. The result directly after the call
  // is not checked.
  scene.Destroy(&first->gameObject());
  engine.Run(1);
  EXPECT_EQ(Camera::main(), second) << "a destroyed camera is gone from the search";
  // This camera was made before all the others, so it outranks "second" as soon as it carries the
  // tag.
  untagged->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged) << "the tag is read at the time of asking";
  untagged->gameObject().SetTag("Untagged");
  scene.Destroy(&second->gameObject());
  engine.Run(1);
  EXPECT_EQ(Camera::main(), nullptr) << "only a disabled and an inactive tagged camera are left";
  inactive->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), inactive);
}

// The renderer visits the effects that show (playing or fading with particles out, enabled, on an
// active object) and the trails that are enabled on active objects.
TEST(ParticleEffectAndTrail, TheRendererVisitsShowingEffectsAndActiveTrailsOnly) {
  Engine engine;
  Scene& scene = engine.scene();
  // Membership is looked up again on each call, since playing, stopping, enabling and the passing
  // of time all change the list.
  const auto shows = [&](const ParticleEffect* fx) {
    const auto& list = Listed<ParticleEffect>::Running(scene);
    return std::find(list.begin(), list.end(), fx) != list.end();
  };
  GameObject* go = scene.CreateObject("fx");
  auto* burst = go->AddComponent<ParticleEffect>(EffectNames::kExplosion, 0.5f);
  GameObject* muzzle = scene.CreateObject("muzzle");
  // The object is switched off before the effect is added, so that playOnEnable can be cleared
  // before the effect is first enabled. On an active object it would start at once, as the burst
  // above does.
  muzzle->SetActive(false);
  auto* flash = muzzle->AddComponent<ParticleEffect>(EffectNames::kMuzzleFlash, 0.08f);
  flash->playOnEnable = false;
  muzzle->SetActive(true);
  EXPECT_TRUE(shows(burst)) << "plays when enabled";
  EXPECT_FALSE(shows(flash)) << "waits for its first shot";
  flash->Play();
  EXPECT_TRUE(shows(flash));
  engine.RunSeconds(0.05);
  EXPECT_TRUE(shows(flash)) << "its particles are out";
  engine.RunSeconds(0.25);
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_GE(flash->stoppedFor(), 0.f) << "still fading";
  EXPECT_FALSE(shows(flash)) << "but the burst's particles have all gone";
  engine.RunSeconds(ParticleEffect::kFadeSeconds);
  EXPECT_FALSE(shows(flash)) << "faded away";
  EXPECT_TRUE(shows(burst)) << "stopped later, still fading";
  // With F for kFadeSeconds, the burst stops at 0.5 s and has faded by 0.5 + F. The check above
  // ran at 0.3 + F and this one runs at 0.6 + F, one on each side of that moment.
  engine.RunSeconds(0.3);
  EXPECT_FALSE(shows(burst));
  flash->Play();
  muzzle->SetActive(false);
  EXPECT_FALSE(shows(flash)) << "an inactive object shows nothing";
  // playOnEnable is false, so switching the object on does not start the effect. It shows because
  // it kept its playing state while inactive.
  muzzle->SetActive(true);
  EXPECT_TRUE(shows(flash)) << "still playing when it comes back";
  engine.RunSeconds(0.3 + ParticleEffect::kFadeSeconds);
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_FALSE(shows(flash)) << "played out and faded again after resting between shots";
  flash->Play();
  // Play comes first so that being disabled is the only reason left for the effect not to show.
  flash->SetEnabled(false);
  EXPECT_FALSE(shows(flash));

  // Trails: visited while enabled on an active object (a pooled bullet's trail waits unvisited).
  auto* trail = muzzle->AddComponent<TrailRenderer>();
  const auto visited = [&] {
    const auto& list = Listed<TrailRenderer>::Running(scene);
    return std::find(list.begin(), list.end(), trail) != list.end();
  };
  // No frame has run since the trail was added, so it is visited even before it has had a chance
  // to record a point.
  EXPECT_TRUE(visited());
  muzzle->SetActive(false);
  EXPECT_FALSE(visited());
  muzzle->SetActive(true);
  EXPECT_TRUE(visited());
  trail->SetEnabled(false);
  EXPECT_FALSE(visited());
}

// A burst shows until the last of its particles has gone (each kind's longest life), however long
// it still counts as fading; fire, smoke and looping effects keep showing while they play.
TEST(ParticleEffectAndTrail, ABurstShowsWhileItsParticlesLive) {
  struct Case {
    const char* kind;
    bool loop;
    float life;  // 0: endless
  };
  const Case cases[] = {{EffectNames::kMuzzleFlash, false, 0.08f}, {EffectNames::kBlood, false, 0.85f},
                        {EffectNames::kSparks, false, 0.65f},      {EffectNames::kExplosion, false, 1.f},
                        {EffectNames::kConfetti, false, 2.6f},     {EffectNames::kDust, false, 1.1f},
                        {EffectNames::kFire, false, 0.f},          {EffectNames::kExplosion, true, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.loop ? " looping" : ""));
    Engine engine;
    Scene& scene = engine.scene();
    // The play time of 5 s is longer than the longest finite life, 2.6 s, so a burst that leaves
    // the list does so because its particles are gone, not because playing ended.
    auto* fx = scene.CreateObject("fx")->AddComponent<ParticleEffect>(c.kind, 5.f, c.loop);
    const auto shows = [&] {
      const auto& list = Listed<ParticleEffect>::Running(scene);
      return std::find(list.begin(), list.end(), fx) != list.end();
    };
    if (c.life == 0.f) {
      EXPECT_TRUE(std::isinf(fx->burstLife()));
      // Four seconds is past every finite life in the table but still inside the 5 s play time,
      // which the fire case needs because it does not loop.
      engine.RunSeconds(4.0);
      EXPECT_TRUE(shows()) << "endless";
      continue;
    }
    EXPECT_FLOAT_EQ(fx->burstLife(), c.life);
    // The two checks fall 0.04 s before and 0.04 s after the end of the life. For the muzzle flash
    // that is at 0.04 s and 0.12 s.
    engine.RunSeconds(c.life - 0.04f);
    EXPECT_TRUE(shows()) << "particles out";
    engine.RunSeconds(0.08);
    EXPECT_FALSE(shows()) << "all gone";
    fx->Play();
    EXPECT_TRUE(shows()) << "a new burst";
  }
}

TEST(ParticleEffectAndTrail, PlayStopAndFade) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("fx");
  auto* fx = go->AddComponent<ParticleEffect>(EffectNames::kExplosion, 0.5f);
  EXPECT_TRUE(fx->isPlaying()) << "plays when enabled";
  engine.RunSeconds(0.6);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_GT(fx->stoppedFor(), 0.f);
  const uint32_t seed = fx->burstSeed();
  fx->Play();
  EXPECT_NE(fx->burstSeed(), seed);
  // Looping is switched on while the effect is already playing and must still take hold: 2 s is
  // four times the 0.5 s duration.
  fx->loop = true;
  engine.RunSeconds(2.0);
  EXPECT_TRUE(fx->isPlaying());

  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  // Sixty steps make one second, four times the trail's 0.25 s, so points from the early steps
  // must have been dropped by the time the ages are checked.
  for (int i = 0; i < 60; ++i) {
    go->transform().Translate({0, 0, 0.5f});
    engine.Step(1 / 60.f);
  }
  ASSERT_GE(trail->points().size(), 2u);
  const double now = engine.time().time();
  for (const auto& p : trail->points()) EXPECT_LE(now - p.time, 0.25 + 1e-6);
  // With no new points coming in, 0.5 s is long enough for each remaining point to pass the 0.25 s
  // limit.
  trail->emitting = false;
  engine.RunSeconds(0.5);
  EXPECT_TRUE(trail->points().empty());

  // A long trail keeps its newest 256 points, oldest first.
  trail->emitting = true;
  // The 300 steps below take 5 s, far less than 100 s, so no point expires by age and only the
  // limit on the number of points can shorten the trail.
  trail->time = 100.f;
  for (int i = 0; i < 300; ++i) {
    go->transform().Translate({0, 0, 0.5f});
    engine.Step(1 / 60.f);
  }
  const auto& pts = trail->points();
  ASSERT_EQ(pts.size(), 256u);
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(pts[i].time, pts[i - 1].time) << i;
  // Each round moves the object before stepping, so the last step must have recorded the final
  // position.
  EXPECT_EQ(pts.back().position, go->transform().position());
}

}  // namespace
}  // namespace hc
