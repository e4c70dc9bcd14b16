/*
 * Assembles enemies piece by piece in code and registers the recipes that do so under template
 * names. Registration only stores the recipes; when one runs, it gets an empty root object and
 * fills it. The enemy recipes all go through BuildEnemy, which takes size and level from LookOf,
 * adds the components every kind shares and then hangs on the kind's own pieces. The effect and
 * spawner recipes are short and work directly on their root.
 */
#include "enemies/EnemyTemplates.h"

#include <string>

#include "combat/PoolController.h"
#include "core/GameMeshes.h"
#include "core/StringConstants.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGroupSpawner.h"
#include "enemies/EnemyLayers.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemySpawner.h"
#include "enemies/SetPieceTemplates.h"
#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "platform/CapsuleCollider.h"
#include "platform/NavMeshAgent.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

namespace SC = StringConstants;

std::vector<PoseRule> EnemyPoseRules() {
  return {
      {SC::isDie, AnimPose::Dying},
      {SC::isFall, AnimPose::Falling},
      {SC::isSwordDash, AnimPose::Attacking, true, 0.75f},
      {SC::isRun, AnimPose::Running},
      {SC::isIdle, AnimPose::Idle},
  };
}

GameObject* Piece(GameObject& root, const char* name, const char* mesh, const Color& color, const Vec3& at,
                  const Vec3& size, bool active) {
  GameObject* go = root.scene().CreateObject(name, &root.transform());
  go->transform().SetLocalPosition(at);
  static std::string key;  // reused: enemies are built while the fight runs, as their pool grows
  // Gives keys such as "EnemyShield", which the broken shield recipe below also asks for, with the
  // same colour. Change the two colours together.
  key.assign("Enemy").append(name);
  auto* r = go->AddComponent<MeshRenderer>(mesh, Material::Get(key, color));
  r->SetMeshScale(size);
  go->SetActive(active);
  return go;
}

struct KindLook {
  int enemyLevel;
  float scale;
};

// Kinds without a case of their own, such as the bomber and the ninja, share the ordinary level 1
// and normal size.
KindLook LookOf(EnemyType type) {
  switch (type) {
    case EnemyType::Big:
      return {3, 1.4f};
    case EnemyType::Boss:
      return {4, 1.7f};
    default:
      return {1, 1.f};
  }
}

void Effect(GameObject& root, const char* kind, float seconds, const Color& color, float size) {
  auto* fx = root.AddComponent<ParticleEffect>(kind, seconds);
  fx->color = color;
  fx->size = size;
}

}  // namespace

// Each part is handed to the Enemy component's fields as it is added, so other code, such as the
// truck's boarding, reaches the agent, collider and body through the Enemy. Life and running speed
// are not set here: whoever puts the enemy into play does that with SetDefaults.
void BuildEnemy(GameObject& root, EnemyType type) {
  root.SetTag(SC::Enemy);
  root.SetLayer(EnemyLayers::EnemyLayer());
  const KindLook look = LookOf(type);
  // The pieces are children and grow with the root, so their offsets are written for a figure of
  // scale 1. The boss's head armor at 1.85 ends up 1.85 * 1.7 = 3.145 above its feet.
  root.transform().SetLocalScale(Vec3(look.scale));

  auto* enemy = root.AddComponent<Enemy>();
  enemy->enemyType = type;
  enemy->enemyLevel = look.enemyLevel;
  enemy->isBoss = type == EnemyType::Boss;

  auto* anim = root.AddComponent<Animator>();
  static const SharedList<PoseRule> poseRules(EnemyPoseRules());  // one list for every figure of the kind
  anim->poseRules = poseRules;
  enemy->enemyAC = anim;
  auto* body = root.AddComponent<MeshRenderer>(GameMeshes::kStickFigure,
                                               Material::Get("Enemy", EnemyLinks::DefaultEnemyColor()));
  enemy->skinnedMeshRenderer = body;
  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetKinematic(false);
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  enemy->enemyRB = rb;
  // Two units high with its centre one unit up, the capsule begins at the root's origin, so the
  // enemy's position is the point it stands on.
  enemy->collider = root.AddComponent<CapsuleCollider>(0.35f, 2.f, CapsuleCollider::kY, Vec3(0, 1, 0), true);
  auto* agent = root.AddComponent<NavMeshAgent>();
  agent->SetRadius(0.25f);
  agent->SetSpeed(7.f);
  // The agent moves the figure but does not turn it; facing is left to other code, as when a truck
  // passenger is turned to the army on landing.
  agent->SetUpdateRotation(false);
  enemy->navMeshAgent = agent;
  GameObject* sparks = root.scene().CreateObject("HitSparks", &root.transform());
  auto* sparksFx = sparks->AddComponent<ParticleEffect>(EffectNames::kSparks, 0.3f);
  // Without this the sparks would go off whenever the enemy's object is switched on, not just on a
  // hit.
  sparksFx->playOnEnable = false;
  sparksFx->count = 8;
  sparksFx->size = 0.7f;
  enemy->hitEffect = sparksFx;

  const Color steel = Color::FromBytes(150, 156, 168);
  switch (type) {
    case EnemyType::Boss:
      // Only the chest armor shows at first. The head armor and shield are made now but inactive,
      // and the Enemy keeps hold of them so they can be shown without building anything in
      // mid-fight.
      enemy->headArmor =
          Piece(root, "HeadArmor", MeshNames::kCylinder, steel, Vec3(0, 1.85f, 0), Vec3(0.45f, 0.15f, 0.45f), false);
      enemy->chestArmor =
          Piece(root, "ChestArmor", MeshNames::kBox, steel, Vec3(0, 1.25f, 0), Vec3(0.6f, 0.6f, 0.35f), true);
      enemy->shield =
          Piece(root, "Shield", MeshNames::kBox, steel, Vec3(0, 1.1f, 0.45f), Vec3(0.9f, 1.2f, 0.1f), false);
      break;
    case EnemyType::Bomber:
      enemy->bombObject =
          Piece(root, "Bomb", MeshNames::kSphere, Color::FromBytes(30, 30, 30), Vec3(0, 1.3f, -0.3f), Vec3(0.5f), true);
      break;
    case EnemyType::Ninja:
      // No Enemy field refers to the sword; it is there for looks and stays visible with the
      // figure.
      Piece(root, "Sword", MeshNames::kBox, Color::FromBytes(90, 160, 255), Vec3(0.3f, 1.f, 0.3f),
            Vec3(0.05f, 0.05f, 1.f), true);
      break;
    default:
      break;
  }
}

void RegisterEnemyTemplates() {
  // The loop index is both the place in the pool keeper's name table and the EnemyType value, so
  // the two must keep the same order. It is captured by value because the recipe runs long after
  // the loop has ended.
  for (int kind = 0; kind < EnemyRules::kEnemyTypeCount; ++kind)
    Templates::Register(PoolController::kEnemyTemplates[kind],
                        [kind](GameObject& root) { BuildEnemy(root, static_cast<EnemyType>(kind)); });
  Templates::Register(SC::Enemy, [](GameObject& root) { BuildEnemy(root, EnemyType::Normal); });

  Templates::Register("Enemy.BrokenShield", [](GameObject& root) {
    // The same width, thickness and steel as the boss's shield but half its height, 0.6 against
    // 1.2.
    root.AddComponent<MeshRenderer>(MeshNames::kBox, Material::Get("EnemyShield", Color::FromBytes(150, 156, 168)))
        ->SetMeshScale(Vec3(0.9f, 0.6f, 0.1f));
    Effect(root, EffectNames::kSparks, 2.5f, Colors::kWhite, 0.8f);
  });
  Templates::Register("Enemy.BombExplosion",
                      [](GameObject& root) { Effect(root, EffectNames::kExplosion, 2.f, Colors::kWhite, 2.f); });
  Templates::Register("Enemy.BlueSlash", [](GameObject& root) {
    Effect(root, EffectNames::kSparks, 1.5f, Color::FromBytes(90, 160, 255), 1.f);
  });
  Templates::Register("Enemy.KillEffect",
                      [](GameObject& root) { Effect(root, EffectNames::kExplosion, 1.f, Colors::kWhite, 1.f); });

  // The recipe's name comes from the level item table, which must have an entry for this id: the
  // result is used without a check. The same holds for the group spawner below.
  Templates::Register(FindLevelItemKind(LevelItemIds::kEnemySpawner)->recipe, [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kEnemySpawner)->waitsSwitchedOff = true;
    root.AddComponent<EnemySpawner>();
    root.SetActive(false);  // a spawner waits for its turn
  });
  // Unlike the wave spawner, the pack is left active.
  Templates::Register(FindLevelItemKind(LevelItemIds::kEnemyGroupSpawner)->recipe, [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kEnemyGroupSpawner);
    root.AddComponent<EnemyGroupSpawner>();
  });
}

void RegisterEnemies() {
  RegisterEnemyTemplates();
  RegisterSetPieceTemplates();
  EnemyLinks::Install();
}

}  // namespace hc
