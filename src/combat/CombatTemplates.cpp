#include "combat/CombatTemplates.h"

#include <string>

#include "combat/Bullet.h"
#include "combat/BulletExplosionBaseController.h"
#include "combat/BulletKinds.h"
#include "combat/GunController.h"
#include "combat/GunSystem.h"
#include "combat/LavaGround.h"
#include "combat/PoolController.h"
#include "core/GameMeshes.h"
#include "core/GameScene.h"
#include "core/StringConstants.h"
#include "core/WeaponLooks.h"
#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Layers.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldLabel.h"

namespace hc {
namespace {

// Length of the piercing shot's collider, a little over its travel in one physics step.
constexpr float kPiercingReach = 2.f;

// Flat sprite bullets (small devices): a square facing along the flight, larger for the big shots.
float SpriteSize(int type) { return type == 4 || type == 5 || type == 11 || type == 12 ? 0.6f : 0.35f; }

// Types without a case, such as the grenade (5) and the piercing shot (9), get the plain
// explosion.
const char* EffectOf(int type) {
  switch (type) {
    case 4:
    case 7:
      return EffectNames::kFire;
    case 6:
    case 8:
    case 10:
    case 12:
      return EffectNames::kSparks;
    case 11:
      return EffectNames::kSmoke;
    default:
      return EffectNames::kExplosion;
  }
}

// The pieces of a bullet every type shares, made once; ShapeBullet gives them a type.
void BuildBullet(GameObject& go, bool sprite) {
  go.SetTag(StringConstants::Bullet);
  if (const int layer = Layers::NameToLayer(StringConstants::Bullet); layer >= 0) go.SetLayer(layer);
  go.AddComponent<MeshRenderer>(std::string(sprite ? MeshNames::kQuad : "Shot0"));
  go.AddComponent<Rigidbody>();
  // A sphere for most shots; the piercing shot (type 9) covers 1.7 units per physics step, and a
  // capsule reaching back over the last step keeps it from skipping over a thin enemy between two
  // steps. The one the type does not use stays disabled.
  go.AddComponent<SphereCollider>(0.2f, Vec3(0.f), true);
  go.AddComponent<CapsuleCollider>(0.2f, kPiercingReach, CapsuleCollider::kZ, Vec3(0, 0, 0.2f - kPiercingReach * 0.5f),
                                   true);
  auto* bullet = go.AddComponent<Bullet>();
  bullet->spriteLook = sprite;
  auto* trail = go.AddComponent<TrailRenderer>();
  // Cleared when the bullet goes back to the pool and when it is fired again, so a reused one never
  // draws a streak from its last flight. Enabled for the types that trail.
  bullet->bulletTrail = trail;
  bullet->bulletRB = go.GetComponent<Rigidbody>();
  go.SetActive(false);
}

}  // namespace

namespace {
std::string ShotMaterialName(int type, bool sprite) {
  return std::string(sprite ? "SpriteBullet" : "Bullet") + std::to_string(type);
}
}  // namespace

void PrepareShotLooks() {
  for (int type = 0; type < kBulletTypeCount; ++type) {
    const WeaponLooks::WeaponLook& look = WeaponLooks::LookOf(type);
    MeshRenderer::MeshId(GameMeshes::Shot(type));
    for (bool sprite : {false, true}) Material::Get(ShotMaterialName(type, sprite), look.shotColor);
  }
  MeshRenderer::MeshId(MeshNames::kQuad);
}

bool ShapeBullet(GameObject& go, int type, bool sprite) {
  const BulletKind& kind = BulletKindOf(type);
  // Weapon n fires bullet type n: the shot wears that weapon's look.
  const WeaponLooks::WeaponLook& look = WeaponLooks::LookOf(type);
  auto* bullet = go.GetComponent<Bullet>();
  auto* mesh = go.GetComponent<MeshRenderer>();
  auto* rb = go.GetComponent<Rigidbody>();
  auto* sphere = go.GetComponent<SphereCollider>();
  auto* capsule = go.GetComponent<CapsuleCollider>();
  auto* trail = go.GetComponent<TrailRenderer>();
  if (!bullet || !mesh || !rb || !sphere || !capsule || !trail) return false;
  bullet->bulletType = type;
  mesh->SetMesh(sprite ? std::string(MeshNames::kQuad) : GameMeshes::Shot(type));
  mesh->SetMaterial(Material::Get(ShotMaterialName(type, sprite), look.shotColor));
  if (sprite) mesh->SetMeshScale(Vec3(SpriteSize(type)));
  // Tracers, beams, fire and plasma glow: lighting would darken the side facing away from the sun.
  // Sprites always do (a flat square lit from the side goes dark); they keep materials of their own
  // so the mesh bullets stay as they are.
  if (look.shotGlows || sprite) mesh->material()->unlit = true;
  const bool physicsFlight = kind.flight == BulletFlight::Thrown || kind.flight == BulletFlight::Lobbed;
  rb->SetUseGravity(physicsFlight);
  sphere->SetRadius(physicsFlight ? 0.3f : 0.2f);
  const bool piercing = type == 9;
  sphere->SetEnabled(!piercing);
  capsule->SetEnabled(piercing);
  bullet->bulletCollider = piercing ? static_cast<Collider*>(capsule) : static_cast<Collider*>(sphere);
  trail->SetEnabled(look.trailTime > 0.f);
  trail->time = look.trailTime;
  trail->width = look.trailWidth;
  trail->color = look.trailColor;
  // A fresh start, as a shot of this type made for it would have: nothing from the last type's
  // flight (an axe keeps its own tilt when thrown).
  go.transform().SetLocalPosition(Vec3(0.f));
  go.transform().SetLocalRotation(Quat(1, 0, 0, 0));
  return true;
}

bool ShapeExplosion(GameObject& go, int type) {
  auto* effect = go.GetComponent<ParticleEffect>();
  if (!effect) return false;
  effect->kind = EffectOf(type);
  effect->size = type == 5 || type == 11 ? 1.5f : 0.6f;
  return true;
}

void BuildBulletBase(GameObject& root, bool sprite) {
  BuildBullet(root, sprite);
  ShapeBullet(root, 0, sprite);
}

void BuildExplosionBase(GameObject& root) {
  root.AddComponent<BulletExplosionBaseController>();
  root.AddComponent<ParticleEffect>(EffectNames::kExplosion, kExplosionSeconds);
  ShapeExplosion(root, 0);
  root.SetActive(false);
}

void BuildGunPickup(GameObject& root, int weapon) {
  Scene& scene = root.scene();
  root.SetTag(StringConstants::Gun);
  root.AddComponent<TransformSaver>(LevelItemIds::kFirstGun + weapon);
  root.AddComponent<GunController>()->GunID = weapon;
  root.AddComponent<BoxCollider>(Vec3(0, 1.f, 0), Vec3(3.f, 2.f, 1.f), true);
  auto* stand = root.AddComponent<MeshRenderer>(MeshNames::kCylinder,
                                                Material::Get("GunPickupStand", Color::FromBytes(70, 160, 255)));
  stand->SetMeshScale(Vec3(1.6f, 0.1f, 1.6f));
  stand->SetMeshOffset(Vec3(0, 0.1f, 0));
  // Child 0: the "new" badge, shown by the gun spawner for a weapon placed for the first time.
  GameObject* badge = scene.CreateObject("NewBadge", &root.transform());
  badge->AddComponent<WorldLabel>("NEW", 28.f, Color::FromBytes(255, 210, 60))->offset = Vec3(0, 2.6f, 0);
  badge->SetActive(false);
  // The weapon itself, larger than the soldiers carry it, turned to show its side to the crowd
  // coming up the road, its name above it.
  GameObject* model = scene.CreateObject("Weapon", &root.transform());
  model->transform().SetLocalPosition(Vec3(0, 1.2f, 0));
  model->transform().SetLocalEulerAngles(Vec3(0, 90.f, 0));
  model->transform().SetLocalScale(Vec3(2.f));
  model->AddComponent<MeshRenderer>(GameMeshes::GunModel(weapon), Material::Get("Gun", Colors::kWhite));
  scene.CreateObject("Label", &root.transform())->AddComponent<WorldLabel>(WeaponLooks::NameOf(weapon), 24.f)->offset =
      Vec3(0, 2.4f, 0);
}

void RegisterCombatTemplates() {
  Templates::Register("BulletBase", [](GameObject& root) { BuildBulletBase(root, false); });
  Templates::Register("SpriteBulletBase", [](GameObject& root) { BuildBulletBase(root, true); });
  Templates::Register("BulletExplosionBase", BuildExplosionBase);
  Templates::Register("LavaGround", [](GameObject& root) {
    root.SetTag(StringConstants::FireGround);
    root.AddComponent<MeshRenderer>(MeshNames::kCylinder, Material::Get("LavaGround", Color::FromBytes(255, 90, 20)))
        ->SetMeshScale(Vec3(1.6f, 0.05f, 1.6f));
    root.AddComponent<BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1.6f, 1.f, 1.6f), true);
    root.AddComponent<ParticleEffect>(EffectNames::kFire, kPatchBurnSeconds + kPatchShrinkSeconds)->size = 0.8f;
    root.AddComponent<LavaGround>();
  });
  for (int weapon = 0; weapon < LevelItemIds::kGunCount; ++weapon) {
    const LevelItemKind* kind = FindLevelItemKind(LevelItemIds::kFirstGun + weapon);
    if (!kind || kind->recipe.empty()) continue;
    Templates::Register(kind->recipe, [weapon](GameObject& root) { BuildGunPickup(root, weapon); });
  }
}

void RegisterCombat() {
  RegisterCombatTemplates();
  AddGameScenePart("PoolController", [](Scene& scene) {
    GameObject* go = scene.CreateObject("PoolController");
    go->AddComponent<PoolController>();
  });
}

}  // namespace hc
