#include "combat/CombatTemplates.h"

#include <string>

#include "combat/Bullet.h"
#include "combat/BulletBaseController.h"
#include "combat/BulletExplosionBaseController.h"
#include "combat/BulletKinds.h"
#include "combat/GunController.h"
#include "combat/GunSystem.h"
#include "combat/LavaGround.h"
#include "combat/PoolController.h"
#include "core/GameMeshes.h"
#include "core/GameScene.h"
#include "core/StringConstants.h"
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

struct BulletLook {
  const char* mesh;
  Color color;
  float size;
};

BulletLook LookOf(int type) {
  switch (type) {
    case 4:
    case 7:
      return {GameMeshes::kBullet, Color::FromBytes(255, 120, 30), 1.f};  // fire
    case 5:
      return {MeshNames::kSphere, Color::FromBytes(60, 90, 50), 0.35f};  // grenade
    case 6:
    case 8:
      return {GameMeshes::kSaw, Color::FromBytes(200, 200, 215), 0.35f};  // shurikens
    case 9:
      return {GameMeshes::kBullet, Color::FromBytes(120, 220, 255), 1.2f};  // piercing shot
    case 10:
      return {GameMeshes::kHammer, Color::FromBytes(150, 110, 80), 0.4f};  // axe
    case 11:
      return {MeshNames::kSphere, Color::FromBytes(90, 60, 40), 0.3f};  // lobbed bomb
    case 12:
      return {GameMeshes::kSaw, Color::FromBytes(230, 190, 60), 0.45f};  // boomerang
    default:
      return {GameMeshes::kBullet, Color::FromBytes(255, 214, 80), 1.f};
  }
}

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

void BuildBullet(GameObject& go, int type, bool sprite) {
  const BulletKind& kind = BulletKindOf(type);
  go.SetTag(StringConstants::Bullet);
  if (const int layer = Layers::NameToLayer(StringConstants::Bullet); layer >= 0) go.SetLayer(layer);
  const BulletLook look = LookOf(type);
  auto* mesh = go.AddComponent<MeshRenderer>(sprite ? MeshNames::kQuad : look.mesh,
                                             Material::Get(std::string("Bullet") + std::to_string(type), look.color));
  mesh->meshScale = Vec3(look.size);
  // Tracers glow: lighting would darken the side facing away from the sun.
  if (look.mesh == GameMeshes::kBullet) mesh->material()->unlit = true;
  auto* rb = go.AddComponent<Rigidbody>();
  const bool physicsFlight = kind.flight == BulletFlight::Thrown || kind.flight == BulletFlight::Lobbed;
  rb->SetUseGravity(physicsFlight);
  Collider* collider = nullptr;
  if (type == 9) {
    // The piercing shot covers 1.7 units per physics step: a capsule reaching back over the last
    // step keeps it from skipping over a thin enemy between two steps.
    collider = go.AddComponent<CapsuleCollider>(0.2f, kPiercingReach, CapsuleCollider::kZ,
                                                Vec3(0, 0, 0.2f - kPiercingReach * 0.5f), true);
  } else {
    collider = go.AddComponent<SphereCollider>(physicsFlight ? 0.3f : 0.2f, Vec3(0.f), true);
  }
  auto* bullet = go.AddComponent<Bullet>();
  bullet->bulletType = type;
  bullet->bulletRB = rb;
  bullet->bulletCollider = collider;
  if (type == 9) {
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->time = 0.15f;
    trail->width = 0.12f;
    trail->color = look.color;
    bullet->bulletTrail = trail;
  }
  go.SetActive(false);
}

}  // namespace

void BuildBulletBase(GameObject& root, bool sprite) {
  root.AddComponent<BulletBaseController>();
  root.transform().ReserveChildren(kBulletTypeCount);
  for (int type = 0; type < kBulletTypeCount; ++type) {
    GameObject* child = root.scene().CreateObject("Bullet" + std::to_string(type), &root.transform());
    BuildBullet(*child, type, sprite);
  }
}

void BuildExplosionBase(GameObject& root) {
  root.AddComponent<BulletExplosionBaseController>();
  root.transform().ReserveChildren(kBulletTypeCount);
  for (int type = 0; type < kBulletTypeCount; ++type) {
    GameObject* child = root.scene().CreateObject("Explosion" + std::to_string(type), &root.transform());
    auto* effect = child->AddComponent<ParticleEffect>(EffectOf(type), kExplosionSeconds);
    effect->size = type == 5 || type == 11 ? 1.5f : 0.6f;
    child->SetActive(false);
  }
}

void BuildGunPickup(GameObject& root, int weapon) {
  Scene& scene = root.scene();
  root.SetTag(StringConstants::Gun);
  root.AddComponent<TransformSaver>(LevelItemIds::kFirstGun + weapon);
  root.AddComponent<GunController>()->GunID = weapon;
  root.AddComponent<BoxCollider>(Vec3(0, 1.f, 0), Vec3(3.f, 2.f, 1.f), true);
  auto* stand = root.AddComponent<MeshRenderer>(MeshNames::kCylinder,
                                                Material::Get("GunPickupStand", Color::FromBytes(70, 160, 255)));
  stand->meshScale = Vec3(1.6f, 0.1f, 1.6f);
  stand->meshOffset = Vec3(0, 0.1f, 0);
  // Child 0: the "new" badge, shown by the gun spawner for a weapon placed for the first time.
  GameObject* badge = scene.CreateObject("NewBadge", &root.transform());
  badge->AddComponent<WorldLabel>("NEW", 28.f, Color::FromBytes(255, 210, 60))->offset = Vec3(0, 2.6f, 0);
  badge->SetActive(false);
  GameObject* model = scene.CreateObject("Weapon", &root.transform());
  model->transform().SetLocalPosition(Vec3(0, 1.2f, 0));
  const BulletLook look = LookOf(weapon);
  model->AddComponent<MeshRenderer>(MeshNames::kBox, Material::Get("GunPickupWeapon", Color::FromBytes(60, 60, 70)))
      ->meshScale = Vec3(0.25f, 0.3f, 0.9f);
  GameObject* shot = scene.CreateObject("Shot", &model->transform());
  shot->transform().SetLocalPosition(Vec3(0, 0.45f, 0));
  shot->AddComponent<MeshRenderer>(look.mesh, Material::Get(std::string("Bullet") + std::to_string(weapon), look.color))
      ->meshScale = Vec3(look.mesh == GameMeshes::kBullet ? 0.6f : look.size * 1.5f);
  scene.CreateObject("Label", &root.transform())
      ->AddComponent<WorldLabel>("Gun " + std::to_string(weapon), 24.f)
      ->offset = Vec3(0, 2.2f, 0);
}

void RegisterCombatTemplates() {
  Templates::Register("BulletBase", [](GameObject& root) { BuildBulletBase(root, false); });
  Templates::Register("SpriteBulletBase", [](GameObject& root) { BuildBulletBase(root, true); });
  Templates::Register("BulletExplosionBase", BuildExplosionBase);
  Templates::Register("LavaGround", [](GameObject& root) {
    root.SetTag(StringConstants::FireGround);
    root.AddComponent<MeshRenderer>(MeshNames::kCylinder, Material::Get("LavaGround", Color::FromBytes(255, 90, 20)))
        ->meshScale = Vec3(1.6f, 0.05f, 1.6f);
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
