// The level systems' templates (pits, fire walls, spike bridges, boilers, the metal ball) and the bend.

#include "core/GameMeshes.h"
#include "core/StringConstants.h"
#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "obstacles/Boiler.h"
#include "obstacles/BridgeSpike.h"
#include "obstacles/FireWall.h"
#include "obstacles/FirewallGun.h"
#include "obstacles/FirewallSystem.h"
#include "obstacles/MetalBall.h"
#include "obstacles/MetalBallSystem.h"
#include "obstacles/ObstacleParts.h"
#include "obstacles/ObstacleTemplates.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/PoolSystem.h"
#include "obstacles/RotateController.h"
#include "obstacles/SpikeBridgeSystem.h"
#include "obstacles/SpikePoolSystem.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

using namespace obstacle_parts;
namespace SC = StringConstants;
namespace Ids = LevelItemIds;

// ---- Level systems --------------------------------------------------------------------------------
void BuildMetalBallSystem(GameObject& root) {
  Item(root, Ids::kMetalBallSystem);
  GameObject* trigger = SystemTriggerVolume(root, 0.f, SC::MetalBallTrigger);
  Mesh(*Child(*trigger, "Stripe", Vec3(0.f, 0.02f, 0.f)), MeshNames::kPlane, "BallWarning", kWarning,
       Vec3(9.f, 1.f, 0.6f));
  // The ball waits 40 units ahead, in the left lane, facing the crowd.
  GameObject* ballObject = Child(root, "MetalBall", Vec3(-2.f, 0.f, 40.f));
  // MetalBall drives along its own forward, so this half turn is what sends it back towards the
  // trigger. At speed 10 it covers the 40 units in 4 s.
  ballObject->transform().SetLocalRotation(AngleAxis(180.f, kUp));
  ballObject->SetTag(SC::MetallBall);
  auto* rb = ballObject->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // Physics must not turn this body, because its forward is its course; the visible rolling
  // happens on the BallMesh child.
  rb->SetFreezeRotation(true);
  ballObject->AddComponent<SphereCollider>(1.5f, Vec3(0.f, 1.5f, 0.f), true);
  GameObject* mesh = Child(*ballObject, "BallMesh", Vec3(0.f, 1.5f, 0.f));
  Mesh(*mesh, MeshNames::kSphere, "MetalBall", kSteel, Vec3(3.f));
  // At 3.05 long the band sticks out 0.025 beyond the sphere at both ends, which makes the turning
  // visible.
  Mesh(*Child(*mesh, "Band"), MeshNames::kBox, "MetalBallBand", kDarkSteel, Vec3(0.4f, 3.05f, 0.4f));
  auto* ball = ballObject->AddComponent<MetalBall>();
  ball->ballMesh = mesh;
  // The two speeds belong together: 380 degrees per second on a radius of 1.5 is about 9.95 units
  // per second at the rim, so at speed 10 the ball rolls with hardly any slip.
  ball->SetMetalBall(10.f, 380.f);
  ballObject->SetActive(false);
  auto* system = root.AddComponent<MetalBallSystem>();
  system->metalBall = ball;
  system->triggerTransform = trigger;
}

void PitDoors(GameObject& root, PoolSystem& pit, bool hinged) {
  if (hinged) {
    // Trapdoors hinged at the pit's edges, each covering half of it.
    GameObject* front = Child(root, "FrontDoor", Vec3(0.f, 0.f, 2.15f));
    // The mesh is shifted off the hinge by half its depth, so the door reaches from z 2.15 to the
    // middle at 0. The rear door uses the same shift, but its half turn points it the other way,
    // covering -2.15 to 0.
    Mesh(*front, MeshNames::kBox, "PitDoor", kSteel, Vec3(8.f, 0.2f, 2.15f), Vec3(0.f, 0.1f, -1.075f));
    GameObject* rear = Child(root, "RearDoor", Vec3(0.f, 0.f, -2.15f));
    rear->transform().SetLocalRotation(AngleAxis(180.f, kUp));
    Mesh(*rear, MeshNames::kBox, "PitDoor", kSteel, Vec3(8.f, 0.2f, 2.15f), Vec3(0.f, 0.1f, -1.075f));
    pit.frontDoor = front;
    pit.rearDoor = rear;
  } else {
    // These doors have their origin at their own centre, not at an edge. They meet near the
    // middle: the front one spans -0.04 to 1.66, the rear one -1.72 to -0.02.
    GameObject* front = Child(root, "FrontDoor", Vec3(0.f, 0.1f, 0.81f));
    Mesh(*front, MeshNames::kBox, "PitDoor", kSteel, Vec3(8.f, 0.2f, 1.7f));
    GameObject* rear = Child(root, "RearDoor", Vec3(0.f, 0.1f, -0.87f));
    Mesh(*rear, MeshNames::kBox, "PitDoor", kSteel, Vec3(8.f, 0.2f, 1.7f));
    pit.frontDoor = front;
    pit.rearDoor = rear;
  }
}

GameObject* PitVolume(GameObject& root, bool lava) {
  GameObject* pit = Child(root, "Pit");
  Mesh(*pit, MeshNames::kPlane, lava ? "PitLava" : "PitFloor", lava ? kLava : kDarkSteel, Vec3(8.f, 1.f, 4.3f),
       Vec3(0.f, 0.01f, 0.f));
  if (!lava)
    Mesh(*Child(*pit, "Spikes", Vec3(0.f, 0.f, 0.f)), GameMeshes::kSpikes, "Spikes", kSpikeColor, Vec3(7.5f, 0.3f, 4.f),
         Vec3(0.f, 0.15f, 0.f));
  // Enemies that touch it while the pit is open fall in.
  Killer(*pit, SC::PoolSystem, Vec3(8.f, 2.f, 4.3f), Vec3(0.f, 0.5f, 0.f));
  return pit;
}

void BuildPool(GameObject& root, int id, PoolType type) {
  Item(root, id, false);
  PitVolume(root, type == PoolType::LavaPool);
  GameObject* trigger = SystemTriggerVolume(root, 14.f);
  PlatformButton* button = Button(root, 9.f);
  auto* pit = root.AddComponent<PoolSystem>();
  pit->poolType = type;
  pit->maxDropCount = 3.f;
  pit->triggerTransform = trigger;
  // Of the two types registered here, the spike pool gets the hinged doors and the lava pool the
  // centred pair.
  PitDoors(root, *pit, type == PoolType::SpikePool);
  // The handler keeps a Ref and looks the pit up at each press, so a press that finds no pit does
  // nothing.
  Ref<PoolSystem> ref = pit;
  button->buttonEvent.Subscribe([ref] {
    if (PoolSystem* p = ref.Get()) p->OpenPool();
  });
}

void BuildSpikePoolWithButton(GameObject& root) {
  Item(root, Ids::kSpikePoolWithButton, false);
  PitVolume(root, false);
  PlatformButton* button = Button(root, 9.f);
  auto* pit = root.AddComponent<SpikePoolSystem>();
  pit->maxDropCount = 4.f;
  pit->buttonObject = &button->gameObject();
  PitDoors(root, *pit, false);
  Ref<PoolSystem> ref = pit;
  button->buttonEvent.Subscribe([ref] {
    if (PoolSystem* p = ref.Get()) p->OpenPool();
  });
}

void BuildFireWall(GameObject& root) {
  Item(root, Ids::kFireWall, false);
  GameObject* trigger = SystemTriggerVolume(root, 12.f);
  PlatformButton* button = Button(root, 8.f);
  // The guns hang below this child, which puts them under both FireWall here and FirewallSystem on
  // the root.
  GameObject* wall = Child(root, "FireWall");
  wall->AddComponent<FireWall>();
  int n = 0;
  for (float side : {-5.5f, 5.5f})
    for (float z : {0.f, 3.f, 6.f}) {
      // n runs on across both sides: guns 0 to 2 are on the left at z 0, 3 and 6, guns 3 to 5 on
      // the right. With six guns, the system's 40 volleys make 240 shots.
      GameObject* gun = Child(*wall, "FireGun" + std::to_string(n++), Vec3(side, 0.f, z));
      // Turned a little inwards so the volleys cross the road ahead.
      gun->transform().SetLocalRotation(AngleAxis(side < 0 ? 10.f : -10.f, kUp));
      Mesh(*gun, MeshNames::kCylinder, "FireGunStand", kDarkSteel, Vec3(0.6f, 0.5f, 0.6f), Vec3(0.f, 0.5f, 0.f));
      Mesh(*Child(*gun, "Barrel", Vec3(0.f, 1.2f, 0.f)), MeshNames::kBox, "FireGunBarrel", kDanger,
           Vec3(0.5f, 0.5f, 1.2f));
      // The barrel's front end is at z 0.6, so bullets start 0.1 ahead of it. The muzzle inherits
      // the gun's 10 degree turn, and its forward is the line of fire.
      GameObject* muzzle = Child(*gun, "Muzzle", Vec3(0.f, 1.2f, 0.7f));
      auto* g = gun->AddComponent<FirewallGun>();
      g->fireTransform = muzzle;
      g->projectileSpeed = 1.f;
    }
  auto* system = root.AddComponent<FirewallSystem>();
  system->triggerTransform = trigger;
  Ref<FirewallSystem> ref = system;
  button->buttonEvent.Subscribe([ref] {
    if (FirewallSystem* s = ref.Get()) s->EnableSystem();
  });
}

void BuildSpikeBridge(GameObject& root) {
  Item(root, Ids::kSpikeBridge, false);
  GameObject* trigger = SystemTriggerVolume(root, 14.f);
  PlatformButton* button = Button(root, 10.f);
  for (float side : {-5.5f, 5.5f})
    Mesh(*Child(root, side < 0 ? "LeftPier" : "RightPier", Vec3(side, 0.f, 0.f)), MeshNames::kBox, "BridgePier", kWood,
         Vec3(0.8f, 6.5f, 1.5f), Vec3(0.f, 3.25f, 0.f));
  Mesh(*Child(root, "Deck", Vec3(0.f, 6.6f, 0.f)), MeshNames::kBox, "BridgeDeck", kWood, Vec3(11.8f, 0.5f, 1.8f));
  auto* system = root.AddComponent<SpikeBridgeSystem>();
  for (int i = 0; i < 6; ++i) {
    // Spaced 1.5 apart and symmetric about the middle: i = 0 gives x -3.75 and i = 5 gives 3.75.
    GameObject* spike =
        Child(root, "Spike" + std::to_string(i), Vec3(-3.75f + 1.5f * static_cast<float>(i), 4.6f, 0.f));
    // Half a turn about x points the cone down; the 0.8 offset, half its height, puts the tip at
    // the spike's origin. That origin is what BridgeSpike compares with groundHeight.
    Mesh(*spike, MeshNames::kCone, "BridgeSpike", kSpikeColor, Vec3(0.6f, 1.6f, 0.6f), Vec3(0.f, 0.8f, 0.f),
         Vec3(180.f, 0.f, 0.f));
    auto* rb = spike->AddComponent<Rigidbody>();
    // Kinematic keeps the spike hanging, and also keeps BridgeSpike's height check off until the
    // release. Frozen rotation then keeps the tip down during the fall.
    rb->SetKinematic(true);
    rb->SetFreezeRotation(true);
    Killer(*spike, SC::EnemyKiller, Vec3(0.6f, 1.6f, 0.6f), Vec3(0.f, 0.8f, 0.f));
    spike->AddComponent<BridgeSpike>()->smashParticle = kSpikeShatter;
    system->spikes.emplace_back(spike);
  }
  system->triggerTransform = trigger;
  Ref<SpikeBridgeSystem> ref = system;
  button->buttonEvent.Subscribe([ref] {
    if (SpikeBridgeSystem* s = ref.Get()) s->DropSpikes();
  });
}

void BuildBoiler(GameObject& root) {
  Item(root, Ids::kBoiler, false);
  PlatformButton* button = Button(root, 8.f);
  // The boiler and its tilted target share this position, so the two poses differ by rotation
  // alone.
  const Vec3 at(5.8f, 3.f, 0.f);
  Mesh(*Child(root, "Stand", Vec3(at.x, 0.f, 0.f)), MeshNames::kBox, "BoilerStand", kDarkSteel, Vec3(0.5f, 2.6f, 2.4f),
       Vec3(0.f, 1.3f, 0.f));
  GameObject* rotater = Child(root, "BoilerRotater", at);
  Mesh(*rotater, MeshNames::kCylinder, "Boiler", kDarkSteel, Vec3(2.2f, 0.8f, 2.2f), Vec3(0.f, 0.6f, 0.f));
  Mesh(*Child(*rotater, "Lava", Vec3(0.f, 1.4f, 0.f)), MeshNames::kCylinder, "BoilerLava", kLava,
       Vec3(1.9f, 0.05f, 1.9f));
  // The lip on the road side. After the 80 degree tilt it comes to about x 4.15, y 2.28, roughly
  // above the spill, which starts at x 4.6.
  GameObject* liquid = Child(*rotater, "Liquid", Vec3(-1.f, 1.5f, 0.f));
  auto* fx = liquid->AddComponent<ParticleEffect>(EffectNames::kFire, 4.f);
  fx->playOnEnable = false;
  fx->size = 1.2f;
  GameObject* target = Child(root, "OnRotateTarget", at);
  target->transform().SetLocalRotation(AngleAxis(80.f, kForward));  // tips over towards the road
  GameObject* lava = Child(root, "LavaOnSpill", Vec3(4.6f, 0.02f, 0.f));
  // Mesh and killing volume are both 1 unit wide under this scale, so they grow together: 0.05
  // wide at the start, 8 by 5 at the scale of LavaSpillTransform.
  lava->transform().SetLocalScale(Vec3(0.05f, 1.f, 0.05f));
  Mesh(*lava, MeshNames::kCylinder, "SpiltLava", kLava, Vec3(1.f, 0.02f, 1.f));
  Killer(*lava, SC::FireGround, Vec3(1.f, 1.f, 1.f), Vec3(0.f, 0.5f, 0.f));
  lava->SetActive(false);
  GameObject* spill = Child(root, "LavaSpillTransform", Vec3(0.f, 0.02f, 0.f));
  spill->transform().SetLocalScale(Vec3(8.f, 1.f, 5.f));
  auto* boiler = root.AddComponent<Boiler>();
  boiler->liquidParticle = liquid;
  boiler->boilerRotater = rotater;
  boiler->onRotateTarget = target;
  boiler->lavaOnSpill = lava;
  boiler->lavaSpillTransform = spill;
  Ref<Boiler> ref = boiler;
  button->buttonEvent.Subscribe([ref] {
    if (Boiler* b = ref.Get()) b->BoilThemAll();
  });
}

void BuildBend(GameObject& root, int id) {
  root.AddComponent<TransformSaver>(id);
  GameObject* rotate = Child(root, "RotateTransform");
  rotate->SetTag(SC::Rotater);
  // Here the centre comes before the size, the reverse of Killer(). A centre at 2 with a height of
  // 4 stands the volume on the road, 12 wide and 1 deep.
  rotate->AddComponent<BoxCollider>(Vec3(0.f, 2.f, 0.f), Vec3(12.f, 4.f, 1.f), true);
  // Enemies passing the bend turn to this child's rotation: back along the road towards the crowd.
  Child(*rotate, "EnemyHeading")->transform().SetLocalRotation(AngleAxis(180.f, kUp));
  root.AddComponent<RotateController>()->rotateTransform = rotate;
}

}  // namespace

void RegisterLevelSystemTemplates() {
  // Where a template has a button, its builder subscribes it while building, so each built copy
  // has its own button tied to its own system.
  Templates::Register(Recipe(Ids::kMetalBallSystem), BuildMetalBallSystem);
  Templates::Register(Recipe(Ids::kLavaPool),
                      [](GameObject& root) { BuildPool(root, Ids::kLavaPool, PoolType::LavaPool); });
  Templates::Register(Recipe(Ids::kSpikePool),
                      [](GameObject& root) { BuildPool(root, Ids::kSpikePool, PoolType::SpikePool); });
  Templates::Register(Recipe(Ids::kSpikePoolWithButton), BuildSpikePoolWithButton);
  Templates::Register(Recipe(Ids::kFireWall), BuildFireWall);
  Templates::Register(Recipe(Ids::kSpikeBridge), BuildSpikeBridge);
  Templates::Register(Recipe(Ids::kBoiler), BuildBoiler);

  Templates::Register(Recipe(Ids::kBend), [](GameObject& root) { BuildBend(root, Ids::kBend); });
  // Both bends are built alike; they differ only in the id given to the recipe and to
  // TransformSaver.
  Templates::Register(Recipe(Ids::kBendMirrored), [](GameObject& root) { BuildBend(root, Ids::kBendMirrored); });
}

}  // namespace hc
