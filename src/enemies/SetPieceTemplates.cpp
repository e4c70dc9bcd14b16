/*
 * Builds the set pieces in code, as trees of child objects with meshes, colliders and a system
 * component. RegisterSetPieceTemplates ties each builder to a template name; a builder gets a bare
 * root, adds the parts and stores references to the important ones in the fields of its system
 * component, which works through those references at run time. Offsets are local to the parent
 * object. On the root, y is up and the crowd comes from negative z, so triggers and mats have a
 * negative z and whatever faces the crowd is turned by 180 degrees.
 */
#include "enemies/SetPieceTemplates.h"

#include <string>

#include "core/GameMeshes.h"
#include "core/StringConstants.h"
#include "enemies/BridgeEnemy.h"
#include "enemies/EnemyBridgeSystem.h"
#include "enemies/EnemyLayers.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyTruckController.h"
#include "enemies/TruckSystem.h"
#include "enemies/VacuumSystem.h"
#include "level/LevelItemTable.h"
#include "obstacles/ObstacleParts.h"
#include "obstacles/PlatformButton.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace hc {
namespace {

namespace SC = StringConstants;
namespace Ids = LevelItemIds;
using obstacle_parts::Child;
using obstacle_parts::Item;
using obstacle_parts::Mesh;
using obstacle_parts::Recipe;

// The jumper is not a level item, so it is registered under this plain name and not through
// Recipe().
constexpr const char* kJumper = "Enemy.BridgeJumper";

const Color kConcrete = Color::FromBytes(168, 164, 156);
const Color kDarkSteel = obstacle_parts::kDarkSteel;
const Color kRail = Color::FromBytes(200, 60, 45);
const Color kTyre = Color::FromBytes(30, 30, 32);
const Color kGlass = Color::FromBytes(60, 100, 140);
const Color kMachine = Color::FromBytes(250, 200, 40);
const Color kPipe = Color::FromBytes(120, 126, 136);
const Color kButton = Color::FromBytes(60, 140, 235);
const Color kWarning = obstacle_parts::kWarning;

// A piece of the model: a child with one mesh.
GameObject* Part(GameObject& parent, const std::string& name, const char* mesh, const std::string& material,
                 const Color& color, const Vec3& at, const Vec3& size, const Vec3& euler = Vec3(0.f)) {
  // The position goes to the child object, the size and rotation to its mesh. Offsets of nested
  // parts, such as the rail posts and wheel hubs, are therefore written in plain units and not as
  // fractions of the parent's size.
  GameObject* go = Child(parent, name, at);
  Mesh(*go, mesh, material, color, size, Vec3(0.f), euler);
  return go;
}

// ---- Bridge ----------------------------------------------------------------------------------------
constexpr float kDeckHeight = 4.2f;     // top of the deck
constexpr float kBridgeTrigger = 14.f;  // the trigger's distance before the bridge

// The jumper's origin is at its feet: the capsule is 2 units tall around y 1, so it reaches from 0
// to 2 and the figure can be put straight on a spot at deck height. The four references at the end
// are what BridgeEnemy gets to work with.
void BuildJumper(GameObject& root) {
  auto* anim = root.AddComponent<Animator>();
  // Static, so the list is made once, for the first jumper, and used again for the later ones.
  static const SharedList<PoseRule> rules(std::vector<PoseRule>{
      {SC::isDie, AnimPose::Dying},
      {"isSuicide", AnimPose::Falling},
      {SC::isRun, AnimPose::Running},
      {SC::isIdle, AnimPose::Idle},
  });
  anim->poseRules = rules;
  auto* body = root.AddComponent<MeshRenderer>(GameMeshes::kStickFigure,
                                               Material::Get("Enemy", EnemyLinks::DefaultEnemyColor()));
  auto* rb = root.AddComponent<Rigidbody>();
  // A kinematic body is not moved by forces or collisions, so a jumper stays on its spot until
  // code moves it.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  auto* collider = root.AddComponent<CapsuleCollider>(0.35f, 2.f, CapsuleCollider::kY, Vec3(0, 1, 0), true);
  auto* jumper = root.AddComponent<BridgeEnemy>();
  jumper->enemyRB = rb;
  jumper->enemyCollider = collider;
  jumper->enemyAC = anim;
  jumper->skinnedMeshRenderer = body;
}

void BuildBridge(GameObject& root) {
  Item(root, Ids::kEnemyBridge, false);
  // The trigger across the road, before the bridge: the first soldier in it sets the jumpers off.
  root.AddComponent<BoxCollider>(Vec3(0.f, 1.5f, -kBridgeTrigger), Vec3(10.f, 3.f, 1.f), true);
  // Each tower is 1.2 wide around x 5.6, so it covers 5.0 to 6.2 and leaves 10 units of road
  // between the two. Its centre at half the deck height puts its foot on the ground and its top
  // level with the deck.
  for (float side : {-5.6f, 5.6f}) {
    GameObject* tower = Part(root, side < 0 ? "LeftTower" : "RightTower", MeshNames::kBox, "BridgeTower", kConcrete,
                             Vec3(side, kDeckHeight / 2.f, 0.f), Vec3(1.2f, kDeckHeight, 2.8f));
    // Offset and tilt change sign with the side, so the stairs lie on the outer face of each tower
    // and lean towards it.
    Part(*tower, "Stairs", MeshNames::kBox, "BridgeStairs", kDarkSteel, Vec3(side < 0 ? -0.9f : 0.9f, -0.6f, 0.f),
         Vec3(0.6f, kDeckHeight - 1.2f, 2.2f), Vec3(0.f, 0.f, side < 0 ? -20.f : 20.f));
  }
  // The centre lies half the thickness below kDeckHeight, so the walking surface is exactly at
  // 4.2, where the spots are. The width of 12.4 ends flush with the outer tower faces.
  Part(root, "Deck", MeshNames::kBox, "BridgeDeck", kConcrete, Vec3(0.f, kDeckHeight - 0.2f, 0.f),
       Vec3(12.4f, 0.4f, 2.8f));
  Part(root, "Underside", MeshNames::kBox, "BridgeBeam", kDarkSteel, Vec3(0.f, kDeckHeight - 0.55f, 0.f),
       Vec3(11.f, 0.3f, 1.4f));
  for (float z : {-1.3f, 1.3f}) {
    GameObject* rail = Part(root, z < 0 ? "NearRail" : "FarRail", MeshNames::kBox, "BridgeRail", kRail,
                            Vec3(0.f, kDeckHeight + 0.75f, z), Vec3(12.4f, 0.12f, 0.12f));
    // Seven posts stand 2 units apart from x -6 to 6. The rail is 0.75 above the deck, and a post
    // of that length centred 0.375 below it fills the gap exactly.
    for (int i = 0; i < 7; ++i)
      Part(*rail, "Post" + std::to_string(i), MeshNames::kBox, "BridgeRail", kRail,
           Vec3(-6.f + 2.f * static_cast<float>(i), -0.375f, 0.f), Vec3(0.1f, 0.75f, 0.1f));
  }
  // A warning stripe on the road where the jumpers come down.
  Part(root, "Stripe", MeshNames::kPlane, "BridgeStripe", kWarning, Vec3(0.f, 0.02f, -8.f), Vec3(8.f, 1.f, 0.4f));

  auto* bridge = root.AddComponent<EnemyBridgeSystem>();
  // Two rows of eight spots along the deck; jumpers face the crowd.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 8; ++col) {
      // The index runs along the near row first: spot 11 is row 1, column 3, at x -0.5 and z 0.5.
      // enemySpawnT keeps this order, so its first eight entries are the row closest to the crowd.
      GameObject* spot = Child(root, "Spot" + std::to_string(row * 8 + col),
                               Vec3(-3.5f + static_cast<float>(col), kDeckHeight, row == 0 ? -0.5f : 0.5f));
      spot->transform().SetLocalRotation(AngleAxis(180.f, kUp));
      bridge->enemySpawnT.emplace_back(spot);
    }
}

// ---- Truck -----------------------------------------------------------------------------------------
constexpr float kTruckLane = 1.5f;
constexpr float kTruckTrigger = 40.f;

// In the truck's own space the front is at positive z; BuildTruck turns the whole truck round, so
// left and right in the part names are not the road's. The chassis top is at y 1, and the cab,
// boards and seats all start from that height.
void BuildTruckBody(GameObject& truck, EnemyTruckController& controller) {
  const Color paint = controller.bodyColor;
  // The chassis is the first child: its renderer flashes on hits and burns dark grey.
  GameObject* body =
      Part(truck, "Body", MeshNames::kBox, "TruckBody", paint, Vec3(0.f, 0.75f, 0.f), Vec3(2.f, 0.5f, 4.2f));
  controller.truckRenderer = body->GetComponent<MeshRenderer>();
  Part(truck, "Cab", MeshNames::kBox, "TruckCab", paint, Vec3(0.f, 1.65f, 1.45f), Vec3(1.9f, 1.3f, 1.2f));
  // Reaches 0.03 in front of the cab's face at z 2.05. Flush with it, the two surfaces would
  // flicker against each other.
  Part(truck, "Windscreen", MeshNames::kBox, "TruckGlass", kGlass, Vec3(0.f, 1.85f, 2.06f), Vec3(1.6f, 0.6f, 0.04f));
  Part(truck, "Grille", MeshNames::kBox, "TruckGrille", kDarkSteel, Vec3(0.f, 0.95f, 2.12f), Vec3(1.7f, 0.35f, 0.06f));
  // The open bed's boards: they fly off when the truck breaks up.
  const struct {
    const char* name;
    Vec3 at, size;
  } boards[] = {
      {"LeftBoard", Vec3(-0.95f, 1.3f, -0.55f), Vec3(0.1f, 0.6f, 2.9f)},
      {"RightBoard", Vec3(0.95f, 1.3f, -0.55f), Vec3(0.1f, 0.6f, 2.9f)},
      {"Tailgate", Vec3(0.f, 1.3f, -2.0f), Vec3(1.9f, 0.6f, 0.1f)},
      {"CabRoof", Vec3(0.f, 2.34f, 1.45f), Vec3(1.95f, 0.08f, 1.25f)},
  };
  for (const auto& b : boards)
    controller.bodyPanels.emplace_back(Part(truck, b.name, MeshNames::kBox, "TruckBoard", paint, b.at, b.size));
  for (float z : {-1.3f, 1.3f})
    for (float x : {-1.f, 1.f}) {
      // The cylinder stands upright by default; the 90 degree roll lays its axis across the truck.
      // A diameter of 0.84 with the centre at 0.42 lets the tyre just touch the road.
      GameObject* wheel = Part(truck, std::string(x < 0 ? "Left" : "Right") + (z < 0 ? "RearWheel" : "FrontWheel"),
                               MeshNames::kCylinder, "TruckTyre", kTyre, Vec3(x, 0.42f, z), Vec3(0.84f, 0.14f, 0.84f),
                               Vec3(0.f, 0.f, 90.f));
      // Here x is -1 or 1, so the hub shifts 0.03 outwards: it shows on the outer face of the tyre
      // and stays hidden on the inner one.
      Part(*wheel, "Hub", MeshNames::kCylinder, "TruckHub", kPipe, Vec3(x * 0.03f, 0.f, 0.f), Vec3(0.4f, 0.15f, 0.4f),
           Vec3(0.f, 0.f, 90.f));
      // Skid marks come from the rear wheels only, at z -1.3. They lie 0.03 above the road so that
      // they are not lost in its surface.
      if (z < 0) {
        GameObject* mark = Child(truck, x < 0 ? "LeftSkid" : "RightSkid", Vec3(x, 0.03f, z));
        auto* trail = mark->AddComponent<TrailRenderer>();
        trail->time = 3.f;
        trail->width = 0.35f;
        trail->color = kTyre;
        // No mark is drawn until emitting is switched on; the controller holds both trails for
        // that.
        trail->emitting = false;
        (x < 0 ? controller.leftTrail : controller.rightTrail) = trail;
      }
    }
}

void BuildTruck(GameObject& root) {
  Item(root, Ids::kEnemyTruck, false);
  // The truck is the item's first child: it waits 55 units ahead, facing back along the road.
  GameObject* truck = Child(root, "Truck", Vec3(kTruckLane, 0.f, EnemyTruckController::kDriveDistance));
  truck->transform().SetLocalRotation(AngleAxis(180.f, kUp));
  truck->SetLayer(EnemyLayers::EnemyLayer());
  auto* rb = truck->AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  // Covers y 0 to 2.5 and reaches a little past the chassis on all sides, so the cab roof at 2.38
  // is inside it too.
  truck->AddComponent<BoxCollider>(Vec3(0.f, 1.25f, 0.f), Vec3(2.2f, 2.5f, 4.4f), true);
  auto* controller = truck->AddComponent<EnemyTruckController>();
  // Comes before the seats, spots and explosion are added, which keeps the chassis the first
  // child.
  BuildTruckBody(*truck, *controller);
  // Eight seats on the bed, eight landing spots beside the truck.
  for (int i = 0; i < 8; ++i) {
    // The remainder of i picks the side, and the whole-number half of i the row. Seat 5 is on the
    // positive side in row 2, at z -0.45, and its landing spot is at x 2.4, z 0.6. Both lists are
    // filled in step, so an index stands for the same side and row in each, and nobody has to
    // cross the truck to get off.
    GameObject* seat = Child(*truck, "Seat" + std::to_string(i),
                             Vec3(i % 2 == 0 ? -0.45f : 0.45f, 1.f, -1.65f + 0.6f * static_cast<float>(i / 2)));
    controller->enemySpawnT.emplace_back(seat);
    GameObject* spot = Child(*truck, "JumpSpot" + std::to_string(i),
                             Vec3(i % 2 == 0 ? -2.4f : 2.4f, 0.f, -1.8f + 1.2f * static_cast<float>(i / 2)));
    controller->enemyJumpT.emplace_back(spot);
  }
  GameObject* blast = Child(*truck, "Explosion", Vec3(0.f, 1.5f, 0.f));
  auto* fx = blast->AddComponent<ParticleEffect>(EffectNames::kExplosion, 1.5f);
  // The truck object is switched on when it sets off, and an effect that plays on enable would
  // show the explosion at that moment.
  fx->playOnEnable = false;
  fx->size = 3.f;
  controller->explosionParticle = fx;
  truck->SetActive(false);  // until the crowd crosses the trigger

  // The trigger belongs to the root and not to the truck: below the inactive truck it would be
  // inactive too, and nothing could wake the truck.
  GameObject* trigger = obstacle_parts::SystemTriggerVolume(root, kTruckTrigger, SC::TruckTrigger);
  auto* system = root.AddComponent<TruckSystem>();
  system->enemyTruckController = controller;
  system->triggerTransform = trigger;
}

// ---- Vacuum ----------------------------------------------------------------------------------------
constexpr float kVacuumMat = 24.f;
// Places the tank, its lid, motor and riser, the end of the pipe, the exhaust and the last
// waypoints together. The beam has its own numbers, from x -5.6 to 7.0, and must be changed by
// hand when the tank moves.
constexpr float kTankX = 6.8f;
constexpr float kBeamHeight = 4.8f;

void BuildVacuum(GameObject& root) {
  Item(root, Ids::kVacuum, false);
  auto* vacuum = root.AddComponent<VacuumSystem>();
  // The machine: a tank with its motor and fan beside the road, a gantry over it, a funnel hanging
  // over the middle.
  Part(root, "Tank", MeshNames::kCylinder, "VacuumTank", kMachine, Vec3(kTankX, 1.7f, 0.f), Vec3(2.6f, 1.7f, 2.6f));
  Part(root, "TankLid", MeshNames::kCylinder, "VacuumPipe", kPipe, Vec3(kTankX, 3.45f, 0.f), Vec3(2.7f, 0.06f, 2.7f));
  GameObject* motor = Part(root, "Motor", MeshNames::kBox, "VacuumMotor", kDarkSteel, Vec3(kTankX, 0.7f, -1.9f),
                           Vec3(1.6f, 1.4f, 1.2f));
  // The fan is an object of its own, so turning it spins both blades while the motor stands still.
  // At z -0.65 the blades clear the motor's face, which is at -0.6.
  GameObject* fan = Child(*motor, "Fan", Vec3(0.f, 0.f, -0.65f));
  Mesh(*fan, MeshNames::kBox, "VacuumFan", kPipe, Vec3(1.2f, 0.18f, 0.05f));
  Mesh(*Child(*fan, "Cross"), MeshNames::kBox, "VacuumFan", kPipe, Vec3(0.18f, 1.2f, 0.05f));
  vacuum->fan = fan;
  Part(root, "Post", MeshNames::kBox, "VacuumGantry", kDarkSteel, Vec3(-5.4f, kBeamHeight / 2.f, 0.f),
       Vec3(0.4f, kBeamHeight, 0.4f));
  Part(root, "Beam", MeshNames::kBox, "VacuumGantry", kDarkSteel, Vec3(0.7f, kBeamHeight + 0.2f, 0.f),
       Vec3(12.6f, 0.3f, 0.4f));
  Part(root, "Riser", MeshNames::kCylinder, "VacuumPipe", kPipe, Vec3(kTankX, 4.1f, 0.f), Vec3(0.7f, 0.65f, 0.7f));
  // Centred halfway to the tank and rolled on its side, the pipe joins the top of the funnel to
  // the riser.
  Part(root, "Pipe", MeshNames::kCylinder, "VacuumPipe", kPipe, Vec3(kTankX / 2.f, 4.4f, 0.f),
       Vec3(0.7f, kTankX / 2.f, 0.7f), Vec3(0.f, 0.f, 90.f));
  Part(root, "Funnel", MeshNames::kCone, "VacuumFunnel", kMachine, Vec3(0.f, 2.7f, 0.f), Vec3(2.6f, 1.7f, 2.6f));
  Part(root, "Mouth", MeshNames::kCylinder, "VacuumMouth", kDarkSteel, Vec3(0.f, 2.7f, 0.f), Vec3(2.7f, 0.08f, 2.7f));

  // Where enemies are caught, and the way they go: up the funnel, along the pipe, into the tank.
  vacuum->vacuumAreaT = Child(root, "SuctionPoint", Vec3(0.f, 1.f, 0.f));
  // Starts just below the mouth at y 2.7, rises into the pipe, follows it to the tank and ends
  // inside the tank. The roll turns each waypoint's up axis along the way ahead: -90 points it
  // towards the tank, 180 points it down.
  const struct {
    Vec3 at, euler;
  } path[] = {
      {Vec3(0.f, 2.6f, 0.f), Vec3(0.f)},
      {Vec3(0.f, 4.3f, 0.f), Vec3(0.f, 0.f, -90.f)},
      {Vec3(kTankX / 2.f, 4.3f, 0.f), Vec3(0.f, 0.f, -90.f)},
      {Vec3(kTankX, 4.3f, 0.f), Vec3(0.f, 0.f, 180.f)},
      {Vec3(kTankX, 2.2f, 0.f), Vec3(0.f, 0.f, 180.f)},
  };
  // The bound must match the number of entries in path. The order matters as well, because
  // VacuumSystem hands the waypoints on in the order they are added here.
  for (int i = 0; i < 5; ++i) {
    GameObject* p = Child(root, "Waypoint" + std::to_string(i), path[i].at);
    p->transform().SetLocalEulerAngles(path[i].euler);
    vacuum->vacuumWaypoints.emplace_back(p);
  }
  // VacuumSystem switches this one object off in Awake and on in StartSystem, and its children
  // follow. The exhaust's height is relative to it: 1.8 plus 1.8 gives 3.6, just above the tank
  // lid.
  GameObject* suction = Child(root, "Suction", Vec3(0.f, 1.8f, 0.f));
  auto* swirl = suction->AddComponent<ParticleEffect>(EffectNames::kDust, 1.f, true);
  swirl->size = 2.2f;
  swirl->color = Color::FromBytes(220, 230, 240);
  // The exhaust above the tank belongs to the same effect: both show once the machine runs.
  auto* exhaust =
      Child(*suction, "Exhaust", Vec3(kTankX, 1.8f, 1.f))->AddComponent<ParticleEffect>(EffectNames::kSmoke, 1.f, true);
  exhaust->size = 0.8f;
  vacuum->vacuumParticle = suction;

  // Its pressure plate is a mat across the road, 24 units before the machine: the first soldier on
  // it switches the machine on while the enemies still come at the crowd past the funnel.
  GameObject* button = Child(root, "Button", Vec3(0.f, 0.f, -kVacuumMat));
  Mesh(*button, MeshNames::kBox, "VacuumButton", kButton, Vec3(7.6f, 0.12f, 1.2f), Vec3(0.f, 0.06f, 0.f));
  // The strips are 0.2 deep and centred 0.7 from the middle, so they begin where the 1.2 deep mat
  // ends. Negative z is the crowd's side, hence the near edge.
  for (float side : {-1.f, 1.f})
    Mesh(*Child(*button, side < 0 ? "NearEdge" : "FarEdge", Vec3(0.f, 0.f, side * 0.7f)), MeshNames::kBox,
         "VacuumButtonRing", kWarning, Vec3(7.8f, 0.05f, 0.2f), Vec3(0.f, 0.025f, 0.f));
  // A full unit tall although the mat is only 0.12 thick, so a soldier running over it overlaps
  // the trigger by more than the feet.
  button->AddComponent<BoxCollider>(Vec3(0.f, 0.5f, 0.f), Vec3(7.6f, 1.f, 1.2f), true);
  // The handler keeps a Ref and looks it up at each press, so a press after the system is gone
  // does nothing. Further presses are harmless, as StartSystem returns at once when the machine
  // runs.
  Ref<VacuumSystem> ref = vacuum;
  button->AddComponent<PlatformButton>()->buttonEvent.Subscribe([ref] {
    if (VacuumSystem* v = ref.Get()) v->StartSystem();
  });
}

}  // namespace

// Must run before a level build or a bridge asks for one of these names.
void RegisterSetPieceTemplates() {
  Templates::Register(kJumper, BuildJumper);
  Templates::Register(Recipe(Ids::kEnemyBridge), BuildBridge);
  Templates::Register(Recipe(Ids::kEnemyTruck), BuildTruck);
  Templates::Register(Recipe(Ids::kVacuum), BuildVacuum);
}

}  // namespace hc
