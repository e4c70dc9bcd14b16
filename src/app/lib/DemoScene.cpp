/*
 * Builds a self-contained demo scene in code: road, crowd, three repeated stretches of props and
 * enemies, a row of posed figures, camera and interface. The crowd's controller is the hub. It is
 * handed the soldiers, enemies and labels as they are created, while the camera follows its object
 * and the drag surface and run button call it through Refs. Registration only stores the builder
 * under the scene's name.
 */
#include "app/lib/DemoScene.h"

#include <cmath>

#include "app/lib/DemoCameraController.h"
#include "app/lib/DemoCrowdController.h"
#include "core/GameMeshes.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIText.h"

namespace hc::app {
namespace {

// The gates, trees, fires, enemies and the controller's steering range are all derived from this
// width, so they shift together when it changes.
constexpr float kRoadWidth = 18.f;
constexpr float kRoadLength = 400.f;

// The position is in world space but the scale is local, which matters once a parent is given that
// is moved or scaled.
GameObject* Prop(Scene& scene, const char* name, const char* mesh, const MaterialPtr& mat, const Vec3& pos,
                 const Vec3& scale, Transform* parent = nullptr) {
  GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetPosition(pos);
  go->transform().SetLocalScale(scale);
  go->AddComponent<MeshRenderer>(mesh, mat);
  return go;
}

// Soldiers are placed by world position too, so the crowd object must still stand at the origin
// when they are added, or their offsets would be wrong.
Animator* Figure(Scene& scene, const char* name, const MaterialPtr& mat, const Vec3& pos, float yaw, float scale,
                 Transform* parent) {
  GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetPosition(pos);
  go->transform().SetEulerAngles({0.f, yaw, 0.f});
  go->transform().SetLocalScale(Vec3(scale));
  go->AddComponent<MeshRenderer>(GameMeshes::kStickFigure, mat);
  return go->AddComponent<Animator>();
}

// Reuses a RectTransform that is already there, so it can be called several times on one object,
// as the top bar does for its placement and then its pivot.
RectTransform& Rect(GameObject* go) {
  auto* rt = go->GetComponent<RectTransform>();
  return rt ? *rt : *go->AddComponent<RectTransform>();
}

void BuildDemo(Scene& scene) {
  auto road = Material::Get("Demo/Road", Color::FromBytes(236, 238, 242));
  auto kerb = Material::Get("Demo/Kerb", Color::FromBytes(255, 122, 89));
  auto soldier = Material::Get("Demo/Soldier", Color::FromBytes(46, 134, 222));
  auto enemy = Material::Get("Demo/Enemy", Color::FromBytes(226, 58, 62));
  auto gateGood = Material::Get("Demo/GateAdd", Color::FromBytes(64, 160, 255, 160));
  auto wood = Material::Get("Demo/Hazard", Color::FromBytes(120, 120, 130));
  auto tree = Material::Get("Demo/Tree", Color::FromBytes(58, 150, 80));

  // The road and its surroundings.
  GameObject* roadGo =
      Prop(scene, "Road", GameMeshes::kRoad, road, {0, 0, kRoadLength / 2 - 30.f}, {kRoadWidth, 1.f, kRoadLength});
  (void)roadGo;
  // Forty trees, ten units apart from z -20 to 370, on alternating sides; each stands 13 to 19
  // units from the road's middle, clear of the 9 unit half width.
  for (int i = 0; i < 40; ++i) {
    const float z = -20.f + i * 10.f;
    const float side = (i % 2 ? 1.f : -1.f);
    Prop(scene, "Tree", MeshNames::kCone, tree, {side * (kRoadWidth / 2 + 4.f + Random::Range(0.f, 6.f)), 0.f, z},
         Vec3(2.5f, 4.f + Random::Range(0.f, 2.f), 2.5f));
  }

  // The crowd.
  GameObject* crowd = scene.CreateObject("Crowd");
  auto* controller = crowd->AddComponent<DemoCrowdController>();
  controller->roadHalfWidth = kRoadWidth / 2;
  // The golden angle in radians, about 137.5 degrees. Turning each soldier by it spreads the crowd
  // without visible rows or spokes.
  const float golden = 2.39996323f;
  for (int i = 0; i < kDemoCrowdSize; ++i) {
    // The square root keeps the density even as the disc grows: soldier 0 stands 0.21 from the
    // middle and soldier 99 about 2.99. The half keeps the first one off the exact centre.
    const float r = 0.3f * std::sqrt(static_cast<float>(i) + 0.5f);
    const float a = i * golden;
    // Squeezes the disc into an oval that is longer along the road: a radius of 3 reaches 1.86
    // sideways and 3.75 ahead.
    const Vec3 pos{r * std::cos(a) * 0.62f, 0.f, r * std::sin(a) * 1.25f};
    Animator* anim = Figure(scene, "Soldier", soldier, pos, Random::Range(-8.f, 8.f), 0.5f, &crowd->transform());
    controller->soldiers.push_back(anim);
  }
  GameObject* label = scene.CreateObject("HeadCount", &crowd->transform());
  label->transform().SetLocalPosition({0, 3.5f, 0});
  // This text is replaced with the number of soldiers at the controller's first update.
  auto* wl = label->AddComponent<WorldLabel>("1000", 40.f);
  wl->background = Color::FromBytes(46, 134, 222, 230);
  controller->headCountLabel = wl;

  // A gate ahead and enemies further on, again every 100 m.
  for (int lap = 0; lap < 3; ++lap) {
    // Stretches begin at z 40, 140 and 240. The last enemies stand at most at 240 + 50 + 14 = 304,
    // short of the controller's default road end of 320, so the crowd meets them all before it
    // starts over.
    const float z0 = 40.f + lap * 100.f;
    // The gates are scenery: they get a mesh and a label but no collider or script, so walking
    // through one leaves the head-count as it is.
    GameObject* gate = Prop(scene, "Gate", GameMeshes::kGatePanel, gateGood, {-kRoadWidth / 4, 0, z0},
                            {kRoadWidth / 2 - 0.5f, 4.f, 1.f});
    auto* gl = gate->AddComponent<WorldLabel>("x2", 44.f);
    gl->offset = {0, 2.3f, 0};
    GameObject* gate2 =
        Prop(scene, "Gate", GameMeshes::kGatePanel, Material::Get("Demo/GateSub", Color::FromBytes(255, 80, 80, 160)),
             {kRoadWidth / 4, 0, z0}, {kRoadWidth / 2 - 0.5f, 4.f, 1.f});
    auto* gl2 = gate2->AddComponent<WorldLabel>("-20", 44.f);
    gl2->offset = {0, 2.3f, 0};

    GameObject* hammer =
        Prop(scene, "Hammer", GameMeshes::kHammer, wood, {kRoadWidth / 2 + 0.5f, 0.f, z0 + 25.f}, Vec3(1.2f));
    // A fixed tilt; nothing in this scene swings the hammer.
    hammer->transform().SetEulerAngles({0, 0, 60.f});

    for (int i = 0; i < 40; ++i) {
      const Vec3 pos{Random::Range(-kRoadWidth / 2 + 1.f, kRoadWidth / 2 - 1.f), 0.f,
                     z0 + 50.f + Random::Range(0.f, 14.f)};
      // Turned about 180 degrees, the enemies face the oncoming crowd.
      Animator* e = Figure(scene, "Enemy", enemy, pos, 180.f + Random::Range(-20.f, 20.f), 0.55f, nullptr);
      // Every third enemy plays the run pose on the spot, as nothing moves it.
      e->SetBool(i % 3 == 0 ? "isRun" : "isIdle", true);
      // Only figures on this list can be knocked down and stood up again; the posers further down
      // are left off it.
      controller->enemies.push_back(e);
    }
    GameObject* fire = scene.CreateObject("Fire");
    fire->transform().SetPosition({-kRoadWidth / 2 - 1.5f, 0.f, z0 + 30.f});
    fire->AddComponent<ParticleEffect>(EffectNames::kFire, 1.f, true);
  }

  // A row of figures in every pose at the start, for looking at.
  const char* poses[] = {"isIdle", "isFire", "Throw", "isFall", "isDie", "isDance", "isSwordDash", "isShield"};
  // Two rows of four beside the road, at z 10 and 13, with x going from -11.5 out to -16.9. The
  // count must match the list of poses.
  for (int i = 0; i < 8; ++i) {
    Animator* a = Figure(scene, "Poser", enemy, {-kRoadWidth / 2 - 2.5f - (i % 4) * 1.8f, 0.f, 10.f + (i / 4) * 3.f},
                         200.f, 0.8f, nullptr);
    // The third figure does not use its list entry. It gets a flag of its own, tied to the
    // throwing pose by a rule put ahead of the existing ones.
    if (i == 2) a->poseRules.insert(a->poseRules.begin(), PoseRule{"isThrowLoop", AnimPose::Throwing});
    a->SetBool(i == 2 ? "isThrowLoop" : poses[i], true);
  }

  // Camera.
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55.f;
  auto* follow = cam->AddComponent<DemoCameraController>();
  // The crowd moves in Update and the camera follows in LateUpdate, so it sees this frame's
  // position. When the crowd goes back from 320 to 0, the jump is over the camera's 30 unit limit
  // and it snaps.
  follow->target = crowd;

  // Interface.
  GameObject* canvasGo = scene.CreateObject("Canvas");
  canvasGo->AddComponent<UICanvas>();
  GameObject* touch = scene.CreateObject("TouchPanel", &canvasGo->transform());
  Rect(touch).Stretch();
  auto* drag = touch->AddComponent<UIDragSurface>();
  drag->onDrag.Subscribe([controller = Ref<DemoCrowdController>(controller)](const PointerEvent& e) {
    // Dividing by the screen width makes steering independent of resolution: 108 pixels on a 1080
    // wide screen give 0.1, which the controller turns into 0.1 * 9 * 3 = 2.7 units. The width
    // test avoids dividing by zero.
    if (controller && e.screenSize.x > 0) controller->Steer(e.delta.x / e.screenSize.x);
  });

  GameObject* top = scene.CreateObject("TopBar", &canvasGo->transform());
  Rect(top).Place({0.5f, 1.f}, {0, -20.f}, {300.f, 56.f});
  Rect(top).pivot = {0.5f, 1.f};
  auto* plate = top->AddComponent<UIPanel>(Color(0.f, 0.f, 0.f, 0.35f));
  plate->cornerRadius = 28.f;
  GameObject* level = scene.CreateObject("LevelText", &top->transform());
  Rect(level).Stretch();
  level->AddComponent<UIText>("LEVEL 1", 30.f);

  GameObject* progress = scene.CreateObject("Progress", &canvasGo->transform());
  Rect(progress).Place({0.5f, 1.f}, {0, -92.f}, {360.f, 14.f});
  auto* track = progress->AddComponent<UIImage>(Color(0.f, 0.f, 0.f, 0.3f));
  track->cornerRadius = 7.f;
  GameObject* fill = scene.CreateObject("Fill", &progress->transform());
  Rect(fill).Stretch();
  auto* fillImg = fill->AddComponent<UIImage>(Color::FromBytes(255, 200, 61));
  fillImg->cornerRadius = 7.f;
  // Fixed for show, like the level and money texts; nothing here updates the bar as the crowd
  // advances.
  fillImg->fillAmount = 0.35f;

  GameObject* money = scene.CreateObject("Money", &canvasGo->transform());
  Rect(money).Place({1.f, 1.f}, {-24.f, -24.f}, {170.f, 52.f});
  money->AddComponent<UIPanel>(Color(0.f, 0.f, 0.f, 0.35f))->cornerRadius = 26.f;
  GameObject* coin = scene.CreateObject("Coin", &money->transform());
  Rect(coin).Place({0.f, 0.5f}, {30.f, 0.f}, {38.f, 38.f});
  auto* coinImg = coin->AddComponent<UIImage>(Color::FromBytes(255, 196, 0));
  coinImg->shape = ImageShape::Circle;
  coinImg->icon = "Coin";
  GameObject* moneyText = scene.CreateObject("MoneyText", &money->transform());
  Rect(moneyText).Place({1.f, 0.5f}, {-18.f, 0.f}, {110.f, 52.f});
  auto* mt = moneyText->AddComponent<UIText>("1250", 30.f);
  mt->align = TextAlign::Right;

  GameObject* dist = scene.CreateObject("Distance", &canvasGo->transform());
  Rect(dist).Place({0.f, 1.f}, {24.f, -24.f}, {200.f, 40.f});
  auto* dt = dist->AddComponent<UIText>("0 m", 26.f);
  dt->align = TextAlign::Left;
  dt->outline = true;
  // From here on the controller rewrites this text every frame.
  controller->distanceText = dt;

  GameObject* buttonGo = scene.CreateObject("RunButton", &canvasGo->transform());
  Rect(buttonGo).Place({0.5f, 0.f}, {0.f, 60.f}, {260.f, 72.f});
  // The first label must agree with the controller's isRunning, which starts out true.
  auto* button = buttonGo->AddComponent<UIButton>("STOP", Color::FromBytes(255, 140, 0));
  button->cornerRadius = 36.f;
  button->fontSize = 34.f;
  button->onClick.Subscribe([controller = Ref<DemoCrowdController>(controller), b = Ref<UIButton>(button)] {
    if (!controller || !b) return;
    controller->SetRunning(!controller->isRunning);
    // Read after the toggle, so the label names what the next tap will do.
    b->label = controller->isRunning ? "STOP" : "RUN";
  });

  GameObject* hint = scene.CreateObject("Hint", &canvasGo->transform());
  Rect(hint).Place({0.5f, 0.f}, {0.f, 150.f}, {600.f, 30.f});
  auto* ht = hint->AddComponent<UIText>("Drag to steer", 24.f, Color(1, 1, 1, 0.9f));
  ht->outline = true;
}

}  // namespace

// Has to run before the scene is loaded by name; nothing is built until then.
void RegisterDemoScene() { Scene::RegisterScene(kDemoSceneName, BuildDemo); }

}  // namespace hc::app
