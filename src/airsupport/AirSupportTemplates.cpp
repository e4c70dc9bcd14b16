/*
 * Builds air support's objects in code: five aircraft, their five missiles, the explosion and the
 * controller's scene object. RegisterAirSupport() is the entry point; it registers a builder under
 * each name in AirSupportData and adds the controller to the game scene. An aircraft template
 * holds both looks and empty launch points, and AirSupportItem::Initialize() later chooses the
 * look and creates the missiles. The model number indexes every table here and is not checked, so
 * it must be 0 to 4.
 */
#include "airsupport/AirSupportTemplates.h"

#include <array>
#include <string>

#include "airsupport/AirSupportAnimationController.h"
#include "airsupport/AirSupportController.h"
#include "airsupport/AirSupportData.h"
#include "airsupport/AirSupportItem.h"
#include "airsupport/Missile.h"
#include "core/GameMeshes.h"
#include "core/GameScene.h"
#include "platform/CapsuleCollider.h"
#include "platform/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace hc {
namespace {

// Per model: the default and the upgraded body colour, the missile's colour, the size.
struct ModelLook {
  Color body, upgraded, missile;
  float scale;
};
// The row is the model index, in the same order as the name lists in AirSupportData; a new model
// needs an entry in both.
const std::array<ModelLook, AirSupportData::kModelCount> kLooks{{
    {Color::FromBytes(120, 150, 90), Color::FromBytes(220, 70, 60), Color::FromBytes(240, 90, 40), 2.f},
    {Color::FromBytes(90, 110, 80), Color::FromBytes(40, 50, 60), Color::FromBytes(250, 200, 60), 1.9f},
    {Color::FromBytes(150, 160, 175), Color::FromBytes(60, 110, 200), Color::FromBytes(90, 200, 255), 2.f},
    {Color::FromBytes(110, 115, 125), Color::FromBytes(200, 190, 170), Color::FromBytes(255, 120, 40), 1.9f},
    {Color::FromBytes(45, 48, 58), Color::FromBytes(20, 20, 26), Color::FromBytes(200, 90, 255), 2.f},
}};

std::string Name(const char* base, int model) { return std::string(base) + std::to_string(model); }

// The spinning parts of one look: a rotor at `at`, turned by `euler`, spinning about `axis`.
struct Spinner {
  // Position and rotation are relative to the look's object, so the aircraft's own scale enlarges
  // them as well.
  Vec3 at, euler, axis;
  float size, speed;
};
// Model 0 has one rotor at the front, model 1 a large one above and a small one at the rear, model
// 3 four in a row across x. Models 2 and 4 have none, so their spinning lists stay empty.
std::vector<Spinner> SpinnersOf(int model) {
  switch (model) {
    case 0:
      return {{{0, 0, 1.52f}, {0, 0, 0}, {0, 0, 1}, 1.1f, 6.f}};
    case 1:
      return {{{0, 0.82f, 0.3f}, {90, 0, 0}, {0, 1, 0}, 3.6f, 3.f},
              {{0.2f, 0.45f, -2.2f}, {0, 90, 0}, {1, 0, 0}, 0.7f, 6.f}};
    case 3:
      return {{{-1.6f, -0.12f, 0.74f}, {0, 0, 0}, {0, 0, 1}, 0.8f, 6.f},
              {{-0.85f, -0.12f, 0.74f}, {0, 0, 0}, {0, 0, 1}, 0.8f, 6.f},
              {{0.85f, -0.12f, 0.74f}, {0, 0, 0}, {0, 0, 1}, 0.8f, 6.f},
              {{1.6f, -0.12f, 0.74f}, {0, 0, 0}, {0, 0, 1}, 0.8f, 6.f}};
    default:
      return {};
  }
}

// Builds one look as a child of the aircraft and adds its rotors to `spinning`, the caller's list
// for that look. Keeping the lists apart lets AirSupportItem::Initialize() start the rotors of the
// visible look alone.
GameObject* BuildLook(GameObject& root, int model, bool upgraded, std::vector<RotatePart>& spinning) {
  Scene& scene = root.scene();
  const ModelLook& look = kLooks[static_cast<size_t>(model)];
  GameObject* go = scene.CreateObject(upgraded ? "UpgradedModel" : "DefaultModel", &root.transform());
  // The name carries both model and look, because the two looks of a model differ in colour: model
  // 2 gives "AirSupport2" and "AirSupport2Upgraded".
  const std::string material = "AirSupport" + std::to_string(model) + (upgraded ? "Upgraded" : "");
  go->AddComponent<MeshRenderer>(Name(GameMeshes::kAirSupportPlane, model),
                                 Material::Get(material, upgraded ? look.upgraded : look.body));
  for (const Spinner& s : SpinnersOf(model)) {
    GameObject* rotor = scene.CreateObject("Rotor", &go->transform());
    rotor->transform().SetLocalPosition(s.at);
    rotor->transform().SetLocalEulerAngles(s.euler);
    rotor->transform().SetLocalScale(Vec3(s.size));
    rotor->AddComponent<MeshRenderer>(GameMeshes::kRotor,
                                      Material::Get("AirSupportRotor", Color::FromBytes(40, 40, 44)));
    spinning.emplace_back(&rotor->transform(), s.speed, s.axis);
  }
  if (upgraded) {
    // The upgraded look carries its missiles under the wings, with a stripe of the missile colour.
    for (const float x : {-0.8f, 0.8f}) {
      // The pods are decoration: they have a mesh but no Missile component. The missiles that fly
      // are created at the launch points.
      GameObject* pod = scene.CreateObject("Pod", &go->transform());
      pod->transform().SetLocalPosition(Vec3(x, -0.28f, 0.2f));
      pod->AddComponent<MeshRenderer>(GameMeshes::kMissile,
                                      Material::Get(Name("AirSupportMissile", model), look.missile));
    }
    GameObject* stripe = scene.CreateObject("Stripe", &go->transform());
    auto* mr = stripe->AddComponent<MeshRenderer>(MeshNames::kBox,
                                                  Material::Get(Name("AirSupportMissile", model), look.missile));
    mr->SetMeshScale(Vec3(0.12f, 0.02f, 1.2f));
    // Model 1's stripe is raised to 0.62 instead of 0.33.
    mr->SetMeshOffset(Vec3(0.f, model == 1 ? 0.62f : 0.33f, -0.2f));
  }
  return go;
}

}  // namespace

// Both looks and the launch points are children of the root and grow with its scale. At scale 2, a
// launch point at x 0.8 sits 1.6 from the centre, before any scale of the container.
void BuildAirSupportAircraft(GameObject& root, int model) {
  Scene& scene = root.scene();
  root.transform().SetLocalScale(Vec3(kLooks[static_cast<size_t>(model)].scale));
  auto* item = root.AddComponent<AirSupportItem>();
  auto* anim = root.AddComponent<AirSupportAnimationController>();
  item->airSupportAnimationController = anim;
  // Slower, wider holding loops for the helicopter; fast, tight ones for the jets.
  if (model == 1) {
    // The first and last points are the same, so the loop closes without a jump.
    anim->path = {{0, 0, 0}, {1.5f, 0.4f, 1.5f}, {0, 0.2f, 3.f}, {-1.5f, 0.4f, 1.5f}, {0, 0, 0}};
    anim->_idleRotation = Vec3(8.f, 0.f, 0.f);
  } else if (model == 2 || model == 4) {
    // These durations also enter the spinning time that AirSupportItem::Initialize() adds up.
    // Models 0 and 3 keep the animation controller's defaults for timing and path.
    anim->arriveAnimDuration = 1.2f;
    anim->returnAnimDuration = 1.4f;
    anim->path = {{0, 0, 0}, {3.f, 0.8f, 3.f}, {0, 0.3f, 6.f}, {-3.f, 0.8f, 3.f}, {0, 0, 0}};
  }
  item->defaultModel = BuildLook(root, model, false, item->rotateParts);
  item->upgradedModel = BuildLook(root, model, true, item->upgradedModelRotateParts);
  // Both looks exist from the start; the upgraded one stays hidden until Initialize() switches
  // between them.
  item->upgradedModel->SetActive(false);
  // Position and delay are pushed together because Initialize() pairs them by index. The delays
  // come to 0.15 s and 0.65 s, so with one-second flights the two missiles land in turn, about
  // half a second apart, instead of together.
  for (int i = 0; i < 2; ++i) {
    GameObject* point = scene.CreateObject("LaunchPoint" + std::to_string(i), &root.transform());
    point->transform().SetLocalPosition(Vec3(i == 0 ? -0.8f : 0.8f, -0.35f, 0.3f));
    item->particleTransforms.push_back(point);
    item->launchDelays.push_back(0.15f + 0.5f * static_cast<float>(i));
  }
}

// The missile's colour is used for both body and trail, the trail slightly transparent. Aim,
// flight time and hit radius are not set here; the Missile component takes them from the
// controller when it is set up and started.
void BuildAirSupportMissile(GameObject& root, int model) {
  const ModelLook& look = kLooks[static_cast<size_t>(model)];
  root.AddComponent<MeshRenderer>(GameMeshes::kMissile, Material::Get(Name("AirSupportMissile", model), look.missile))
      ->SetMeshScale(Vec3(1.3f));
  auto* trail = root.AddComponent<TrailRenderer>();
  trail->time = 0.35f;
  trail->width = 0.28f;
  trail->color = Color(look.missile.r, look.missile.g, look.missile.b, 0.8f);
  auto* missile = root.AddComponent<Missile>();
  // The radius given here lasts until Missile::Start() puts the strike's own in its place. Storing
  // the collider spares Start() the lookup.
  missile->missileCollider = root.AddComponent<CapsuleCollider>(0.5f, 1.2f, CapsuleCollider::kZ, Vec3(0.f), true);
}

// Missile::Landed() destroys this object, smoke included, 1.5 s after creating it, so an effect
// added here has to be over by then.
void BuildAirSupportExplosion(GameObject& root) {
  auto* blast = root.AddComponent<ParticleEffect>(EffectNames::kExplosion, 0.8f);
  blast->size = 1.8f;
  blast->count = 32;
  GameObject* smoke = root.scene().CreateObject("Smoke", &root.transform());
  smoke->AddComponent<ParticleEffect>(EffectNames::kSmoke, 1.2f)->size = 1.4f;
}

void BuildAirSupportScene(Scene& scene) {
  GameObject* go = scene.CreateObject("AirSupportController");
  go->AddComponent<AirSupportController>();
}

// `model` is captured by value because a builder can run long after the loop has ended. The names
// come from the same defaults a new AirSupportController holds; if a missile name were not
// registered, the aircraft would fly unarmed.
void RegisterAirSupportTemplates() {
  const AirSupportData& data = AirSupportData::Default();
  for (int model = 0; model < AirSupportData::kModelCount; ++model) {
    Templates::Register(data.modelPrefabs[static_cast<size_t>(model)],
                        [model](GameObject& root) { BuildAirSupportAircraft(root, model); });
    Templates::Register(data.fireParticles[static_cast<size_t>(model)],
                        [model](GameObject& root) { BuildAirSupportMissile(root, model); });
  }
  Templates::Register(data.explosionParticle, BuildAirSupportExplosion);
}

void RegisterAirSupport() {
  RegisterAirSupportTemplates();
  AddGameScenePart("AirSupport", BuildAirSupportScene);
}

}  // namespace hc
