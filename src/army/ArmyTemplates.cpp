#include "army/ArmyTemplates.h"

#include <string>

#include "army/ArmyLinks.h"
#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "army/CollectableCharacter.h"
#include "army/ControllerMergingGate.h"
#include "army/DoorController.h"
#include "army/DoorSystem.h"
#include "core/GameMeshes.h"
#include "core/StringConstants.h"
#include "core/WeaponLooks.h"
#include "level/TransformSaver.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Layers.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshAgentGroup.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldLabel.h"

namespace hc {
namespace {

// Template ids of the level item table for the army's items.
constexpr int kCollectableStickmanId = 12;
constexpr int kArithmeticGateId = 14;
constexpr int kHalfMergeGateId = 15;
constexpr int kFullMergeGateId = 73;

// The player's team colour: every soldier (and every stickman waiting to join) shares this material,
// so a troop colour choice recolours the whole army at once.
// How much taller than a soldier a boss is drawn (its collider and agent stay a soldier's).
constexpr float kBossBodyScale = 1.3f;

MaterialPtr TroopMaterial() { return Material::Get("Troop", Color::FromBytes(46, 134, 222)); }

std::vector<PoseRule> SoldierPoseRules() {
  return {
      {"isFall", AnimPose::Falling},
      {"isWin", AnimPose::Dancing},  // the victory at the finish, over whatever else was on
      {"isThrow", AnimPose::Throwing, true, 0.6f},
      {"isThrowAxe", AnimPose::Throwing, true, 0.6f},
      {"isIdleFire", AnimPose::Firing},
      {"isRun", AnimPose::Running},
      {"isShuriken", AnimPose::Running},
      {"isAxeRun", AnimPose::Running},
      {"isNormalRun", AnimPose::Running},
      {"isIdle", AnimPose::Idle},
  };
}

}  // namespace

void ShapeHeldGun(GameObject& model, int weapon) {
  if (auto* mr = model.GetComponent<MeshRenderer>()) mr->SetMesh(GameMeshes::GunModel(weapon));
}

void PlaceHeldMuzzle(GameObject& muzzle, int weapon) {
  muzzle.transform().SetLocalPosition(Vec3(0, 0.08f, WeaponLooks::LookOf(weapon).muzzle) * WeaponLooks::kHeldScale);
}

namespace {

void BuildSoldier(GameObject& root, bool boss, int look = 0) {
  Scene& scene = root.scene();
  root.SetTag(StringConstants::Player);
  auto* soldier = root.AddComponent<CharacterController>();
  soldier->isBoss = boss;
  auto* anim = root.AddComponent<Animator>();
  static const SharedList<PoseRule> poseRules(SoldierPoseRules());  // one list for every figure of the kind
  anim->poseRules = poseRules;
  soldier->charAC = anim;
  // A boss stands a head taller than the crowd, so it reads as one among hundreds.
  const float bodyScale = boss ? kBossBodyScale : 1.f;
  root.AddComponent<MeshRenderer>(GameMeshes::SoldierLook(look), TroopMaterial())->SetMeshScale(Vec3(bodyScale));
  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  root.AddComponent<CapsuleCollider>(0.3f, 2.f, CapsuleCollider::kY, Vec3(0, 1, 0), true);
  if (const int layer = Layers::NameToLayer(StringConstants::Character); layer >= 0) root.SetLayer(layer);
  auto* agent = root.AddComponent<NavMeshAgent>();
  agent->SetRadius(0.4f);
  agent->SetSpeed(3.5f);
  agent->SetUpdateRotation(false);
  // One weapon model, hidden until a weapon is taken up and shaped as that weapon: held in front of
  // the chest, where the run camera sees it over the soldier's shoulder. Every gun points at it.
  GameObject* model = scene.CreateObject("Gun", &root.transform());
  model->transform().SetLocalPosition(Vec3(0.3f, 1.2f, 0.28f) * bodyScale);
  model->AddComponent<MeshRenderer>(GameMeshes::GunModel(0), Material::Get("Gun", Colors::kWhite))
      ->SetMeshScale(Vec3(WeaponLooks::kHeldScale));
  GameObject* muzzle = scene.CreateObject("Muzzle", &model->transform());
  PlaceHeldMuzzle(*muzzle, 0);
  model->SetActive(false);
  soldier->sharedGunModel = true;
  soldier->guns.reserve(WeaponLooks::kWeaponCount);
  for (int i = 0; i < WeaponLooks::kWeaponCount; ++i) {
    Gun g;
    g.gunObject = model;
    g.bulletSpawnT = muzzle;
    g.bulletType = i;
    g.fireRate = 120 + 10 * i;  // shots a minute
    soldier->guns.push_back(g);
  }
  // One flash for whichever gun fires, moved to its muzzle at each shot.
  GameObject* flash = scene.CreateObject("MuzzleFlash", &root.transform());
  auto* flashFx = flash->AddComponent<ParticleEffect>(EffectNames::kMuzzleFlash, 0.08f);
  flashFx->playOnEnable = false;
  flashFx->count = 5;
  soldier->muzzleFlash = flashFx;
  // Stored inactive like every pooled soldier: its agent joins the crowd's group only once the crowd
  // has placed it under the collector and activates it.
  if (!boss) root.SetActive(false);
  if (boss) {
    // Armour in the order it is put on: a breastplate, then a belt guard, then a helmet; steel
    // against the troop colour, sized to the figure so the boss keeps its stick-figure outline.
    struct Piece {
      const char* mesh;
      Vec3 position, scale;
    };
    const Piece pieces[3] = {
        {MeshNames::kBox, Vec3(0, 1.3f, 0.01f), Vec3(0.36f, 0.42f, 0.3f)},
        {MeshNames::kBox, Vec3(0, 1.02f, 0), Vec3(0.32f, 0.1f, 0.28f)},
        {MeshNames::kSphere, Vec3(0, 1.9f, 0), Vec3(0.47f, 0.3f, 0.49f)},
    };
    const MaterialPtr steel = Material::Get("BossArmour", Color::FromBytes(196, 204, 214));
    for (int i = 0; i < 3; ++i) {
      GameObject* armour = scene.CreateObject("Armour" + std::to_string(i), &root.transform());
      armour->transform().SetLocalPosition(pieces[i].position * bodyScale);
      armour->AddComponent<MeshRenderer>(pieces[i].mesh, steel)->SetMeshScale(pieces[i].scale * bodyScale);
      armour->SetActive(false);
      soldier->bossArmors.emplace_back(armour);
    }
  }
}

void BuildArithmeticGate(GameObject& root) {
  Scene& scene = root.scene();
  root.AddComponent<TransformSaver>(kArithmeticGateId);
  root.AddComponent<DoorSystem>();
  const char* names[2] = {"Multiply_2", "Add_5"};
  for (int i = 0; i < 2; ++i) {
    GameObject* panel = scene.CreateObject(names[i], &root.transform());
    panel->SetTag(StringConstants::Door);
    panel->transform().SetLocalPosition(Vec3(i == 0 ? -2.5f : 2.5f, 0, 0));
    panel->AddComponent<MeshRenderer>(GameMeshes::kGatePanel, DoorSystem::PanelMaterial(DoorType::Add))
        ->SetMeshScale(DoorSystem::kPanelSize);
    panel->AddComponent<BoxCollider>(Vec3(0, 1.5f, 0), Vec3(5.f, 3.f, 0.5f), true);
    // The text grows as the gate comes nearer, like the gate itself: small far down the road, where
    // it must not crowd the interface, large as the crowd comes up to choose.
    auto* text = panel->AddComponent<WorldLabel>(i == 0 ? "x2" : "+5", 52.f);
    text->offset = Vec3(0, 3.4f, 0);
    text->scaleWithDistance = true;
  }
}

void BuildDoorControllerGate(GameObject& root) {
  Scene& scene = root.scene();
  auto* gate = root.AddComponent<DoorSystem>();
  const DoorType types[2] = {DoorType::Multiply, DoorType::Subtract};
  const int values[2] = {2, 5};
  for (int i = 0; i < 2; ++i) {
    GameObject* panel = scene.CreateObject("Panel" + std::to_string(i), &root.transform());
    panel->transform().SetLocalPosition(Vec3(i == 0 ? -2.5f : 2.5f, 0, 0));
    panel->AddComponent<MeshRenderer>(GameMeshes::kGatePanel, DoorSystem::PanelMaterial(types[i]))
        ->SetMeshScale(DoorSystem::kPanelSize);
    panel->AddComponent<BoxCollider>(Vec3(0, 1.5f, 0), Vec3(5.f, 3.f, 0.5f), true);
    auto* door = panel->AddComponent<DoorController>();
    door->doorType = types[i];
    door->doorValue = values[i];
    door->doorSystem = gate;
    auto* label = panel->AddComponent<WorldLabel>("", 40.f);
    label->offset = Vec3(0, 3.4f, 0);
    door->text = label;
    gate->doors.emplace_back(panel);
  }
}

void BuildMergeGate(GameObject& root, bool full) {
  Scene& scene = root.scene();
  root.AddComponent<TransformSaver>(full ? kFullMergeGateId : kHalfMergeGateId);
  root.AddComponent<DoorSystem>();
  root.SetTag(StringConstants::MergeDoor);
  auto* box = root.AddComponent<BoxCollider>(Vec3(0, 1.5f, 0), Vec3(5.f, 3.f, 0.5f), true);
  GameObject* door = scene.CreateObject("GateDoor", &root.transform());
  door->AddComponent<MeshRenderer>(MeshNames::kBox);
  door->transform().SetLocalPosition(full ? Vec3(0, 1.01f, 0) : Vec3(-2.5f, 1.01f, 0));
  GameObject* counter = scene.CreateObject("Counter", &root.transform());
  counter->AddComponent<WorldLabel>("", 36.f)->offset = Vec3(0, 3.5f, 0);
  auto* merge = root.AddComponent<ControllerMergingGate>();
  merge->isFullGate = full;
  merge->gateObject = door;
  merge->counterTextObject = counter;
  if (full) {
    box->SetEnabled(false);  // closed until the floor button opens it
    // The floor button before the gate: the first soldier to step on it opens the gate.
    GameObject* button = scene.CreateObject("Button", &root.transform());
    button->transform().SetLocalPosition(Vec3(0, 0, -6));
    auto* plate = button->AddComponent<MeshRenderer>(MeshNames::kCylinder,
                                                     Material::Get("MergeGateButton", Color::FromBytes(255, 196, 0)));
    plate->SetMeshScale(Vec3(1.6f, 0.15f, 1.6f));
    plate->SetMeshOffset(Vec3(0, 0.15f, 0));
    button->AddComponent<BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1.6f, 1.f, 1.6f), true);
    ArmyLinks::Get().addPlatformButton(*button);
    merge->activateButton = button;
  }
}

void BuildCollectable(GameObject& root) {
  root.AddComponent<TransformSaver>(kCollectableStickmanId);
  root.AddComponent<MeshRenderer>(GameMeshes::kStickFigure, TroopMaterial());
  root.AddComponent<Animator>();
  root.AddComponent<CapsuleCollider>(0.4f, 2.f, CapsuleCollider::kY, Vec3(0, 1, 0), true);
  root.AddComponent<CollectableCharacter>();
}

}  // namespace

std::vector<std::string> SoldierLookTemplates() {
  std::vector<std::string> names{"Soldier"};
  for (int look = 1; look < GameMeshes::kSoldierLookCount; ++look)
    names.push_back("Soldier.Look" + std::to_string(look));
  return names;
}

void RegisterArmyTemplates() {
  const std::vector<std::string> looks = SoldierLookTemplates();
  for (size_t look = 0; look < looks.size(); ++look)
    Templates::Register(looks[look], [look](GameObject& root) { BuildSoldier(root, false, static_cast<int>(look)); });
  Templates::Register("Boss", [](GameObject& root) { BuildSoldier(root, true); });
  Templates::Register("LevelItem.ArithmeticGate", BuildArithmeticGate);
  Templates::Register("Army.DoorControllerGate", BuildDoorControllerGate);
  Templates::Register("LevelItem.HalfMergeGate", [](GameObject& root) { BuildMergeGate(root, false); });
  Templates::Register("LevelItem.FullMergeGate", [](GameObject& root) { BuildMergeGate(root, true); });
  Templates::Register("LevelItem.CollectableStickman", BuildCollectable);
}

namespace {
// The crowd's sight: as wide as the road and its verges, reaching well ahead of the crowd.
constexpr float kSightWidth = 16.f;
constexpr float kSightLength = 20.f;
// How far behind the crowd's frame the enemy killer stands.
constexpr float kKillerBehind = 10.f;
}  // namespace

CharacterParent& BuildCrowd(Scene& scene, Transform& follower, float edgeX) {
  // The follower faces back along the road; the crowd's frame turns it round so that the crowd, its
  // soldiers and their guns face the way the road runs, local +X is the player's right and local +Z
  // is ahead.
  GameObject* frame = scene.CreateObject("CrowdFrame", &follower);
  frame->transform().SetLocalRotation(AngleAxis(180.f, kUp));
  GameObject* crowdObject = scene.CreateObject("CharacterParent", &frame->transform());
  GameObject* collector = scene.CreateObject("CharacterCollector", &crowdObject->transform());
  collector->AddComponent<NavMeshAgentGroup>();
  GameObject* label = scene.CreateObject("CountCanvas", &crowdObject->transform());
  GameObject* left = scene.CreateObject("LeftEdge", &frame->transform());
  GameObject* right = scene.CreateObject("RightEdge", &frame->transform());
  left->transform().SetLocalPosition(Vec3(-edgeX, 0, 0));
  right->transform().SetLocalPosition(Vec3(edgeX, 0, 0));
  auto* rb = crowdObject->AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  crowdObject->AddComponent<BoxCollider>(Vec3(0, 1, 0), Vec3(1.5f, 2.f, 1.5f), true);
  auto* crowd = crowdObject->AddComponent<CharacterParent>();
  crowd->characterCollector = collector;
  crowd->countCanvas = label;
  crowd->countText = label->AddComponent<WorldLabel>("0", 40.f);
  crowd->leftEdgeT = left;
  crowd->rightEdgeT = right;

  // The sight of the crowd: enemies that enter it start chasing the collector (the first child of
  // this trigger's parent). It carries its own kinematic body so that its contacts with gates and
  // hazards never reach the crowd's own trigger reactions.
  GameObject* sight = scene.CreateObject("FollowerTrigger", &crowdObject->transform());
  sight->SetTag(StringConstants::Follower);
  if (const int layer = Layers::NameToLayer("Sight"); layer >= 0) sight->SetLayer(layer);
  auto* sightBody = sight->AddComponent<Rigidbody>();
  sightBody->SetKinematic(true);
  sightBody->SetUseGravity(false);
  sight->AddComponent<BoxCollider>(Vec3(0, 1, kSightLength * 0.5f - 4.f), Vec3(kSightWidth, 4.f, kSightLength), true);

  // Behind the crowd: enemies that ran past the army die here instead of running on down the road
  // for ever (the level is won only once every listed enemy is gone).
  GameObject* killer = scene.CreateObject("EnemyKiller", &frame->transform());
  killer->SetTag(StringConstants::EnemyKiller);
  killer->transform().SetLocalPosition(Vec3(0, 0, -kKillerBehind));
  auto* killerBody = killer->AddComponent<Rigidbody>();
  killerBody->SetKinematic(true);
  killerBody->SetUseGravity(false);
  killer->AddComponent<BoxCollider>(Vec3(0, 1, 0), Vec3(kSightWidth * 2.f, 4.f, 3.f), true);
  return *crowd;
}

}  // namespace hc
