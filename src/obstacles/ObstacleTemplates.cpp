/*
 * Builds the game objects of the hazards and level systems and registers each builder under the
 * recipe name that the level item table holds for its id. A builder fills the root it is given: it
 * attaches the id, adds child objects for looks and trigger boxes, and hands those children to the
 * components that move or use them. In the systems with a floor button, the builder also
 * subscribes the system's start method to the button's event. RegisterObstacles() is the way in:
 * it registers the templates, then gives the army a way to find a button's event.
 */
#include "obstacles/ObstacleTemplates.h"

#include <string>

#include "army/ArmyLinks.h"
#include "core/StringConstants.h"
#include "level/LevelItemTable.h"
#include "level/ObstacleIdentifier.h"
#include "level/TransformSaver.h"
#include "obstacles/AxeHandler.h"
#include "obstacles/AxeObstacle.h"
#include "obstacles/Boiler.h"
#include "obstacles/BridgeSpike.h"
#include "obstacles/FireWall.h"
#include "obstacles/FirewallGun.h"
#include "obstacles/FirewallSystem.h"
#include "obstacles/HammerObstacle.h"
#include "obstacles/MetalBall.h"
#include "obstacles/MetalBallSystem.h"
#include "obstacles/MineColor.h"
#include "obstacles/MovedSpike.h"
#include "obstacles/MovedSpikeNew.h"
#include "obstacles/MovingObstacle.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/PoolSystem.h"
#include "obstacles/RotateController.h"
#include "obstacles/RotateObject.h"
#include "obstacles/SpikeBridgeSystem.h"
#include "obstacles/SpikeHandleObstacle.h"
#include "obstacles/SpikePoolSystem.h"
#include "obstacles/SpikeRoad.h"
#include "obstacles/Spinner.h"
#include "obstacles/SquashBall.h"
#include "obstacles/SystemTrigger.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

namespace SC = StringConstants;
namespace Ids = LevelItemIds;

// The hammer looks its effect up by name at each smash, so the registration below and the builder
// must use the same constant.
constexpr const char* kSmashEffect = "Obstacle.SmashEffect";
constexpr const char* kSpikeShatter = "Obstacle.SpikeShatter";
// Sideways offset of a floor button from the item's centre line.
constexpr float kButtonLane = 2.5f;

// ---- Looks ----------------------------------------------------------------------------------------
const Color kSteel = Color::FromBytes(150, 155, 165);
const Color kDarkSteel = Color::FromBytes(70, 74, 82);
const Color kDanger = Color::FromBytes(220, 55, 45);
const Color kSpikeColor = Color::FromBytes(215, 215, 225);
const Color kWood = Color::FromBytes(140, 92, 52);
const Color kWarning = Color::FromBytes(250, 200, 40);
const Color kLava = Color::FromBytes(255, 105, 20);
const Color kButton = Color::FromBytes(235, 60, 60);

MeshRenderer* Mesh(GameObject& go, const char* mesh, const std::string& material, const Color& color, const Vec3& scale,
                   const Vec3& offset = Vec3(0.f), const Vec3& euler = Vec3(0.f)) {
  // Materials are fetched by name. Parts that share a name here also share a colour; a new colour
  // needs a new name.
  auto* r = go.AddComponent<MeshRenderer>(mesh, Material::Get("Obstacle." + material, color));
  // Size, offset and turn go into the renderer and not into the transform, so children and
  // colliders of the same object keep their own measures.
  r->meshScale = scale;
  r->meshOffset = offset;
  r->meshEulerAngles = euler;
  return r;
}

GameObject* Child(GameObject& parent, const std::string& name, const Vec3& localPos = Vec3(0.f)) {
  // The object is created under its parent first, so localPos below is measured from the parent
  // and the child follows when the parent turns or slides.
  GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(localPos);
  return go;
}

// A trigger box with a reaction tag.
BoxCollider* Killer(GameObject& go, const char* tag, const Vec3& size, const Vec3& center = Vec3(0.f)) {
  // The tag belongs to the object, not to the collider: any further collider on `go` would carry
  // the same reaction. Parts that need another reaction, or a box of their own, get a child
  // object.
  go.SetTag(tag);
  return go.AddComponent<BoxCollider>(center, size, true);
}

// The id must have an entry in the level item table, because the result of the lookup is used
// directly.
const std::string& Recipe(int id) { return FindLevelItemKind(id)->recipe; }

// Attaches the level item id to the root. The systems started by a floor button pass false for
// `hazard` and so get no ObstacleIdentifier; the metal ball system keeps the default and gets one.
void Item(GameObject& root, int id, bool hazard = true) {
  root.AddComponent<TransformSaver>(id);
  if (hazard) root.AddComponent<ObstacleIdentifier>(id);
}

// A post the hinged hazards stand on (looks only).
void Post(GameObject& root, float height) {
  // Raising the box by half its height stands it on the floor: a height of 0.9 gives an offset of
  // 0.45 and a top at 0.9, where the hammer and the axe have their pivots.
  Mesh(*Child(root, "Post"), MeshNames::kBox, "Post", kDarkSteel, Vec3(0.7f, height, 0.7f),
       Vec3(0.f, height / 2.f, 0.f));
}

// A floor button in the button lane, `back` units before the item's centre.
PlatformButton* Button(GameObject& root, float back) {
  // The crowd comes from the negative z side, hence -back: a larger `back` is reached earlier.
  GameObject* go = Child(root, "Button", Vec3(kButtonLane, 0.f, -back));
  Mesh(*go, MeshNames::kCylinder, "Button", kButton, Vec3(1.6f, 0.15f, 1.6f), Vec3(0.f, 0.15f, 0.f));
  Mesh(*Child(*go, "Ring"), MeshNames::kCylinder, "ButtonRing", kWarning, Vec3(2.f, 0.05f, 2.f), Vec3(0.f, 0.05f, 0.f));
  // The box is 1 high and centred at 0.5, so it stands on the floor and is as wide as the button.
  go->AddComponent<BoxCollider>(Vec3(0.f, 0.5f, 0.f), Vec3(1.6f, 1.f, 1.6f), true);
  // Returned so that the builder can subscribe its system; the button itself knows nothing of what
  // it starts.
  return go->AddComponent<PlatformButton>();
}

// The crowd's trigger of a level system: across the road, `back` units before the item's centre.
GameObject* SystemTriggerVolume(GameObject& root, float back, const char* tag = nullptr) {
  GameObject* go = Child(root, "Trigger", Vec3(0.f, 0.f, -back));
  if (tag) go->SetTag(tag);
  // Ten units wide and from the floor up to 3, but 1 deep, so it acts as a gate that the crowd
  // runs through.
  go->AddComponent<BoxCollider>(Vec3(0.f, 1.5f, 0.f), Vec3(10.f, 3.f, 1.f), true);
  // SystemTrigger activates the system above it in the hierarchy, so this object must stay under
  // the root that receives the system component.
  go->AddComponent<SystemTrigger>();
  return go;
}

// ---- Hinged hazards -------------------------------------------------------------------------------
void BuildHammer(GameObject& root) {
  Item(root, Ids::kHammer);
  Post(root, 0.9f);
  // The pivot sits on top of the post. Head and handle are its children, so their trigger boxes
  // swing with the hammer when HammerObstacle turns the pivot.
  GameObject* pivot = Child(root, "Hammer", Vec3(0.f, 0.9f, 0.f));
  Mesh(*pivot, MeshNames::kHammer, "Hammer", kDanger, Vec3(1.6f));
  GameObject* head = Child(*pivot, "Head", Vec3(0.f, 3.f, 0.f));
  Killer(*head, SC::Obstacle, Vec3(1.8f, 1.f, 1.2f));
  GameObject* handle = Child(*pivot, "Handle", Vec3(0.f, 1.4f, 0.f));
  Killer(*handle, SC::Obstacle, Vec3(0.35f, 2.6f, 0.35f));
  // Pitched by 90 degrees, the head's centre, 3 above the pivot, comes to z = 3. The effect spot
  // lies on the floor 0.9 beyond that. It hangs on the root, so it stays put while the hammer
  // swings.
  GameObject* smash = Child(root, "SmashPoint", Vec3(0.f, 0.f, 3.9f));
  auto* hammer = root.AddComponent<HammerObstacle>();
  hammer->hammerObject = pivot;
  hammer->smashParticle = kSmashEffect;
  hammer->particleSpawnT = smash;
}

// The handle is the pivot and the blade its child, so turning the handle carries the blade and its
// trigger box. The handle itself has no collider and does no harm.
void BuildAxe(GameObject& root) {
  Item(root, Ids::kAxe);
  Post(root, 0.9f);
  GameObject* pivot = Child(root, "Handle", Vec3(0.f, 0.9f, 0.f));
  Mesh(*pivot, MeshNames::kBox, "AxeHandle", kWood, Vec3(0.25f, 3.f, 0.25f), Vec3(0.f, 1.5f, 0.f));
  GameObject* blade = Child(*pivot, "Blade", Vec3(0.f, 2.8f, 0.5f));
  Mesh(*blade, MeshNames::kBox, "AxeBlade", kSteel, Vec3(0.15f, 1.2f, 1.4f));
  // The box is 0.4 thick where the visible blade is 0.15; height and length match the mesh.
  Killer(*blade, SC::Obstacle, Vec3(0.4f, 1.2f, 1.4f));
  root.AddComponent<AxeHandler>()->handleObject = pivot;
}

void BuildThornPlatform(GameObject& root) {
  Item(root, Ids::kThornPlatform);
  // The pivot lies at floor level and the board's mesh is raised by 1.5, so the board tips about
  // its foot.
  GameObject* pivot = Child(root, "Handle");
  Mesh(*pivot, MeshNames::kBox, "ThornBoard", kWood, Vec3(2.6f, 3.f, 0.3f), Vec3(0.f, 1.5f, 0.f));
  // Spikes on the board's far face: they point up once the board has fallen towards the crowd.
  GameObject* spikes = Child(*pivot, "Spikes", Vec3(0.f, 1.5f, 0.15f));
  // The 90 degree pitch lays the spike field on the board: its depth of 3 runs along the board's
  // height of 3, and its height of 0.6 sticks out along z. The offset of 0.3 is half of that 0.6.
  Mesh(*spikes, MeshNames::kSpikes, "Spikes", kSpikeColor, Vec3(2.6f, 0.6f, 3.f), Vec3(0.f, 0.f, 0.3f),
       Vec3(90.f, 0.f, 0.f));
  // The box reaches from z = -0.3 to 0.9, which takes in the board (-0.15 to 0.15) and the spikes
  // (0.15 to 0.75). It sits on a child of the pivot so that it falls with the board.
  Killer(*Child(*pivot, "Board"), SC::Obstacle, Vec3(2.6f, 3.f, 1.2f), Vec3(0.f, 1.5f, 0.3f));
  root.AddComponent<SpikeHandleObstacle>()->handleObject = pivot;
}

// A gantry over the road with a pendulum blade. Posts and beam are looks without colliders; the
// pivot below the beam carries the arm and the blade.
void BuildHangerAxe(GameObject& root) {
  Item(root, Ids::kHangerAxe);
  for (float side : {-5.f, 5.f})
    Mesh(*Child(root, side < 0 ? "LeftPost" : "RightPost", Vec3(side, 0.f, 0.f)), MeshNames::kBox, "Gantry", kDarkSteel,
         Vec3(0.5f, 7.f, 0.5f), Vec3(0.f, 3.5f, 0.f));
  Mesh(*Child(root, "Beam", Vec3(0.f, 7.f, 0.f)), MeshNames::kBox, "Gantry", kDarkSteel, Vec3(10.5f, 0.5f, 0.5f));
  GameObject* pivot = Child(root, "Axe", Vec3(0.f, 6.8f, 0.f));
  Mesh(*pivot, MeshNames::kBox, "PendulumArm", kSteel, Vec3(0.2f, 5.2f, 0.2f), Vec3(0.f, -2.6f, 0.f));
  // At rest the blade's centre hangs at 6.8 - 5.6 = 1.2, so the blade, 1.2 high, spans 0.6 to 1.8
  // above the floor. Changing the pivot's height without this offset would lift the blade off the
  // crowd or sink it.
  GameObject* blade = Child(*pivot, "Blade", Vec3(0.f, -5.6f, 0.f));
  Mesh(*blade, MeshNames::kBox, "PendulumBlade", kDanger, Vec3(2.2f, 1.2f, 0.15f));
  Killer(*blade, SC::Obstacle, Vec3(2.2f, 1.2f, 0.5f));
  root.AddComponent<AxeObstacle>()->axeObject = pivot;
}

// ---- Pop-up spikes --------------------------------------------------------------------------------
template <typename SpikeKind>
void BuildPopUpSpikes(GameObject& root, int id, const Vec3& size, float startDelay) {
  Item(root, id);
  Mesh(*Child(root, "Base", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "SpikeBase", kDarkSteel,
       Vec3(size.x + 0.4f, 1.f, size.z + 0.4f));
  // This object is the one MovedSpike moves between its low and high points, so the mesh, the stem
  // and the trigger box all hang on it. The base plate stays on the root.
  GameObject* spikes = Child(root, "Spikes", Vec3(0.f, 0.f, 0.f));
  // size.y must be smaller than the depth of the low point, or the tips stay visible. At
  // MovedSpike's -1.2 spikes of height 1 end at -0.2; at MovedSpikeNew's -0.6 spikes of height 0.5
  // end at -0.1.
  Mesh(*spikes, MeshNames::kSpikes, "Spikes", kSpikeColor, size, Vec3(0.f, size.y / 2.f, 0.f));
  // The stem fills the unit below the spikes. MovedSpikeNew lifts their foot to 0.75, and without
  // the stem they would float above the plate.
  Mesh(*Child(*spikes, "Stem"), MeshNames::kBox, "SpikeStem", kDarkSteel, Vec3(size.x, 1.f, size.z),
       Vec3(0.f, -0.5f, 0.f));
  Killer(*Child(*spikes, "Points"), SC::Obstacle, size, Vec3(0.f, size.y / 2.f, 0.f));
  // SpikeKind decides the low and high points through its overrides; the timing is the same for
  // both kinds.
  auto* spike = root.AddComponent<SpikeKind>();
  spike->spikeObject = spikes;
  spike->startDelay = startDelay;
}

// ---- Sliding hazards ------------------------------------------------------------------------------
// A MovingObstacle between (-reach, 0, 0) and (+reach, 0, 0); `build` fills the sliding part.
template <typename Fn>
void BuildSlider(GameObject& root, int id, float reach, Fn build) {
  Item(root, id);
  // The rail is one unit longer at each end than the travel of the part's centre: a reach of 3
  // gives a length of 8.
  Mesh(*Child(root, "Rail", Vec3(0.f, 0.02f, 0.f)), MeshNames::kBox, "Rail", kDarkSteel,
       Vec3(2.f * reach + 2.f, 0.04f, 0.3f));
  // The end markers belong to the root, so they follow the item wherever the level places it.
  // MovingObstacle reads their world positions when it starts.
  GameObject* left = Child(root, "LeftT", Vec3(-reach, 0.f, 0.f));
  GameObject* right = Child(root, "RightT", Vec3(reach, 0.f, 0.f));
  // The part begins midway between the ends, so its first slide covers half the distance in the
  // same time as a full one, at half the speed.
  GameObject* part = Child(root, "Obstacle");
  build(*part);
  auto* mover = root.AddComponent<MovingObstacle>();
  mover->obstacleObject = part;
  mover->leftT = left;
  mover->rightT = right;
}

void SpikedBlock(GameObject& part, const Vec3& size, const Vec3& at) {
  GameObject* block = Child(part, "Block", at);
  Mesh(*block, MeshNames::kBox, "Block", kDanger, size, Vec3(0.f, size.y / 2.f, 0.f));
  Mesh(*Child(*block, "Spikes", Vec3(0.f, size.y, 0.f)), MeshNames::kSpikes, "Spikes", kSpikeColor,
       Vec3(size.x, 0.5f, size.z), Vec3(0.f, 0.25f, 0.f));
  Killer(*Child(*block, "Hit"), SC::Obstacle, Vec3(size.x, size.y + 0.5f, size.z),
         Vec3(0.f, (size.y + 0.5f) / 2.f, 0.f));
}

// A disc partly sunk in the road. With diameter 2.2 and height 0.6 its top is at 0.6 + 1.1 = 1.7,
// so the trigger box is 1.7 high and centred at 0.85. Disc and box are both children of `parent`,
// which lets a sliding part carry the two together.
void SawDisc(GameObject& parent, float diameter, float height, float spin) {
  GameObject* disc = Child(parent, "Saw", Vec3(0.f, height, 0.f));
  Mesh(*disc, MeshNames::kSaw, "Saw", kSteel, Vec3(diameter, diameter, 1.f));
  auto* turn = disc->AddComponent<RotateObject>();
  // The axis is z, so the disc turns in its own plane and shows its flat face along the road.
  turn->rotateVector = Vec3(0.f, 0.f, 1.f);
  turn->rotateSpeed = spin;
  // The cutting edge above the road; it does not turn with the disc.
  Killer(*Child(parent, "SawEdge"), SC::Obstacle, Vec3(diameter, height + diameter / 2.f, 0.4f),
         Vec3(0.f, (height + diameter / 2.f) / 2.f, 0.f));
}

// ---- Turning hazards ------------------------------------------------------------------------------
RotateObject* Turner(GameObject& root, const Vec3& axis, float speed) {
  // The component goes on the root itself, so everything built under the root, trigger boxes
  // included, turns as one piece.
  auto* r = root.AddComponent<RotateObject>();
  r->rotateVector = axis;
  r->rotateSpeed = speed;
  return r;
}

void BuildTurningChopper(GameObject& root) {
  Item(root, Ids::kTurningChopper);
  Turner(root, Vec3(0.f, 1.f, 0.f), 90.f);
  Mesh(*Child(root, "Hub"), MeshNames::kCylinder, "Hub", kDarkSteel, Vec3(0.8f, 0.6f, 0.8f), Vec3(0.f, 0.6f, 0.f));
  GameObject* blade = Child(root, "Blade", Vec3(0.f, 0.9f, 0.f));
  Mesh(*blade, MeshNames::kBox, "ChopperBlade", kDanger, Vec3(6.f, 0.25f, 0.4f));
  // The box is lowered by 0.2 and is much taller than the blade: around the blade's height of 0.9
  // it spans 0.1 to 1.3 above the floor.
  Killer(*blade, SC::Obstacle, Vec3(6.f, 1.2f, 0.5f), Vec3(0.f, -0.2f, 0.f));
}

void BuildSpikedRotatePlatform(GameObject& root) {
  Item(root, Ids::kSpikedRotatePlatform);
  Turner(root, Vec3(0.f, 1.f, 0.f), 60.f);
  Mesh(*Child(root, "Disc"), MeshNames::kCylinder, "TurnDisc", kDarkSteel, Vec3(5.f, 0.1f, 5.f), Vec3(0.f, 0.1f, 0.f));
  for (int i = 0; i < 4; ++i) {
    // The four spike fields stand a quarter turn apart on a circle of radius 1.8: i = 0 gives (0,
    // 0.2, 1.8) and i = 1 gives (1.8, 0.2, 0). Being children of the turning root, they circle
    // with the disc.
    const float a = glm::radians(90.f * static_cast<float>(i));
    GameObject* spikes = Child(root, "Spikes" + std::to_string(i), Vec3(1.8f * std::sin(a), 0.2f, 1.8f * std::cos(a)));
    Mesh(*spikes, MeshNames::kSpikes, "Spikes", kSpikeColor, Vec3(1.f, 0.8f, 1.f), Vec3(0.f, 0.4f, 0.f));
    Killer(*spikes, SC::Obstacle, Vec3(1.f, 0.8f, 1.f), Vec3(0.f, 0.4f, 0.f));
  }
}

void BuildBallCylinder(GameObject& root) {
  Item(root, Ids::kBallCylinder);
  Turner(root, Vec3(0.f, 1.f, 0.f), 120.f);
  Mesh(*Child(root, "Pillar"), MeshNames::kCylinder, "Pillar", kDarkSteel, Vec3(0.8f, 1.f, 0.8f), Vec3(0.f, 1.f, 0.f));
  Mesh(*Child(root, "Arms", Vec3(0.f, 0.8f, 0.f)), MeshNames::kBox, "Arms", kSteel, Vec3(5.f, 0.15f, 0.15f));
  for (float side : {-2.5f, 2.5f}) {
    GameObject* ball = Child(root, side < 0 ? "LeftBall" : "RightBall", Vec3(side, 0.8f, 0.f));
    Mesh(*ball, MeshNames::kSphere, "SpikeBall", kDanger, Vec3(1.3f));
    // Tag and collider are set by hand because Killer() makes boxes. The radius of 0.65 is half
    // the mesh scale of 1.3; change the two together.
    ball->SetTag(SC::Obstacle);
    ball->AddComponent<SphereCollider>(0.65f, Vec3(0.f), true);
  }
}

void BuildWhirligig(GameObject& root) {
  Item(root, Ids::kWhirligig);
  root.AddComponent<Spinner>();
  Turner(root, Vec3(0.f, 1.f, 0.f), 180.f);
  Mesh(*Child(root, "Top"), MeshNames::kCone, "Whirligig", kWarning, Vec3(1.2f, 1.4f, 1.2f), Vec3(0.f, 0.7f, 0.f));
  GameObject* blades = Child(root, "Blades", Vec3(0.f, 0.7f, 0.f));
  Mesh(*blades, MeshNames::kBox, "WhirligigBlade", kDanger, Vec3(3.2f, 0.2f, 0.3f));
  Mesh(*Child(*blades, "Cross"), MeshNames::kBox, "WhirligigBlade", kDanger, Vec3(0.3f, 0.2f, 3.2f));
  // One box per blade, crossed like the blades: a single square box would also hit in the empty
  // corners. Each is 1.4 high around 0.7 and so reaches from the floor to 1.4.
  Killer(*blades, SC::Obstacle, Vec3(3.2f, 1.4f, 0.6f));
  Killer(*Child(*blades, "CrossHit"), SC::Obstacle, Vec3(0.6f, 1.4f, 3.2f));
}

// The standing saw. Unlike the moving one it hangs the disc right on the root, over a dark slot in
// the road.
void BuildSaw(GameObject& root) {
  Item(root, Ids::kSaw);
  Mesh(*Child(root, "Slot", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "SawSlot", kDarkSteel, Vec3(2.6f, 1.f, 0.6f));
  SawDisc(root, 2.2f, 0.6f, 360.f);
}

// ---- Other hazards --------------------------------------------------------------------------------
void BuildSquashBall(GameObject& root) {
  Item(root, Ids::kSquashBall);
  auto* rb = root.AddComponent<Rigidbody>();
  // Kinematic and without gravity, so the body stays where code puts it and physics does not pull
  // it down.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  GameObject* ball = Child(root, "Ball", Vec3(0.f, 1.f, 0.f));
  Mesh(*ball, MeshNames::kSphere, "SquashBall", kDanger, Vec3(2.f));
  ball->SetTag(SC::Obstacle);
  // Radius 1 is half the mesh scale of 2, and the centre is 1 above the root, so the ball touches
  // the floor when the root is at floor level.
  ball->AddComponent<SphereCollider>(1.f, Vec3(0.f), true);
  Mesh(*Child(root, "Shadow", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "Shadow", kDarkSteel, Vec3(1.8f, 1.f, 1.8f));
  root.AddComponent<SquashBall>()->ballRB = rb;
}

void BuildMine(GameObject& root) {
  Item(root, Ids::kMine);
  // One item is a group of three mines at fixed spots around the centre, each with its own trigger
  // sphere and its own light.
  const Vec3 spots[3] = {Vec3(-1.5f, 0.f, 0.f), Vec3(1.2f, 0.f, 1.f), Vec3(0.2f, 0.f, -1.3f)};
  for (int i = 0; i < 3; ++i) {
    GameObject* mine = Child(root, "Mine" + std::to_string(i), spots[i]);
    Mesh(*mine, MeshNames::kSphere, "Mine", kDarkSteel, Vec3(1.f, 0.6f, 1.f), Vec3(0.f, 0.3f, 0.f));
    GameObject* light = Child(*mine, "Light", Vec3(0.f, 0.65f, 0.f));
    auto* lamp = light->AddComponent<MeshRenderer>(MeshNames::kSphere, Material::Get("Obstacle.MineLight", kSteel));
    lamp->meshScale = Vec3(0.35f);
    mine->SetTag(SC::Obstacle);
    // The sphere reaches 0.6 to each side, slightly past the visible mine, which is 0.5 from
    // centre to rim.
    mine->AddComponent<SphereCollider>(0.6f, Vec3(0.f, 0.4f, 0.f), true);
    // Each MineColor gets the lamp of its own mine. The blinking runs on fixed times, so mines
    // that start on the same frame blink in step.
    mine->AddComponent<MineColor>()->mineMR = lamp;
  }
}

void BuildSpikeRoad(GameObject& root) {
  Item(root, Ids::kSpikeRoad);
  Mesh(*Child(root, "Track", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "SpikeTrack", kDarkSteel, Vec3(9.f, 1.f, 3.2f));
  // The markers at x = -3 and 3 fit the track: a platform 3 wide, centred on one of them, reaches
  // out to 4.5, the edge of the track's width of 9.
  GameObject* left = Child(root, "LeftSide", Vec3(-3.f, 0.f, 0.f));
  GameObject* right = Child(root, "RightSide", Vec3(3.f, 0.f, 0.f));
  GameObject* platform = Child(root, "Platform");
  Mesh(*platform, MeshNames::kBox, "SpikePlatform", kDanger, Vec3(3.f, 0.3f, 3.f), Vec3(0.f, 0.15f, 0.f));
  Mesh(*Child(*platform, "Spikes", Vec3(0.f, 0.3f, 0.f)), MeshNames::kSpikes, "Spikes", kSpikeColor,
       Vec3(3.f, 0.7f, 3.f), Vec3(0.f, 0.35f, 0.f));
  Killer(*Child(*platform, "Hit"), SC::Obstacle, Vec3(3.f, 1.f, 3.f), Vec3(0.f, 0.5f, 0.f));
  auto* road = root.AddComponent<SpikeRoad>();
  road->leftSide = left;
  road->rightSide = right;
  road->roadPlatform = platform;
}

// ---- Level systems --------------------------------------------------------------------------------
void BuildMetalBallSystem(GameObject& root) {
  // Here the trigger lies at the item's centre and has a tag of its own, while the ball waits far
  // ahead; the level record can place the two separately.
  Item(root, Ids::kMetalBallSystem);
  GameObject* trigger = SystemTriggerVolume(root, 0.f, SC::MetalBallTrigger);
  Mesh(*Child(*trigger, "Stripe", Vec3(0.f, 0.02f, 0.f)), MeshNames::kPlane, "BallWarning", kWarning,
       Vec3(9.f, 1.f, 0.6f));
  // The ball waits 40 units ahead, in the left lane, facing the crowd.
  GameObject* ballObject = Child(root, "MetalBall", Vec3(-2.f, 0.f, 40.f));
  // MetalBall drives along its own forward, so this half turn is what sends the ball down the road
  // towards negative z. Without it the ball would roll away from the crowd.
  ballObject->transform().SetLocalRotation(AngleAxis(180.f, kUp));
  ballObject->SetTag(SC::MetallBall);
  auto* rb = ballObject->AddComponent<Rigidbody>();
  // The body's velocity is set in code from its forward direction, so physics must neither pull it
  // down nor turn it. The visible rolling is done by the mesh child alone.
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  ballObject->AddComponent<SphereCollider>(1.5f, Vec3(0.f, 1.5f, 0.f), true);
  GameObject* mesh = Child(*ballObject, "BallMesh", Vec3(0.f, 1.5f, 0.f));
  Mesh(*mesh, MeshNames::kSphere, "MetalBall", kSteel, Vec3(3.f));
  // At 3.05 the band is slightly longer than the ball's 3, so its ends show through the surface
  // and make the spin visible.
  Mesh(*Child(*mesh, "Band"), MeshNames::kBox, "MetalBallBand", kDarkSteel, Vec3(0.4f, 3.05f, 0.4f));
  auto* ball = ballObject->AddComponent<MetalBall>();
  ball->ballMesh = mesh;
  // These are the template's speeds. A level record replaces them, unless its values are unusable;
  // then the ones set here remain.
  ball->SetMetalBall(10.f, 380.f);
  // Switched off once it is fully set up; MetalBallSystem::Activate() switches it on and so starts
  // the roll.
  ballObject->SetActive(false);
  auto* system = root.AddComponent<MetalBallSystem>();
  system->metalBall = ball;
  system->triggerTransform = trigger;
}

// Makes the two doors in one of two layouts and stores them in the pit. SpikePoolSystem is a
// PoolSystem too, so both kinds of pit can be passed.
void PitDoors(GameObject& root, PoolSystem& pit, bool hinged) {
  if (hinged) {
    // Trapdoors hinged at the pit's edges, each covering half of it.
    GameObject* front = Child(root, "FrontDoor", Vec3(0.f, 0.f, 2.15f));
    // The object sits on the pit's edge at z = 2.15 and the mesh is shifted by -1.075, half the
    // door's depth, so the door covers 0 to 2.15 and swings about its outer edge.
    Mesh(*front, MeshNames::kBox, "PitDoor", kSteel, Vec3(8.f, 0.2f, 2.15f), Vec3(0.f, 0.1f, -1.075f));
    GameObject* rear = Child(root, "RearDoor", Vec3(0.f, 0.f, -2.15f));
    // The half turn lets the rear door use the same mesh offset and still point inwards, covering
    // -2.15 to 0. The same local pitch also swings the two doors as mirror images.
    rear->transform().SetLocalRotation(AngleAxis(180.f, kUp));
    Mesh(*rear, MeshNames::kBox, "PitDoor", kSteel, Vec3(8.f, 0.2f, 2.15f), Vec3(0.f, 0.1f, -1.075f));
    pit.frontDoor = front;
    pit.rearDoor = rear;
  } else {
    // The flat doors have their origin in the middle. The front one covers z from -0.04 to 1.66
    // and the rear one from -1.72 to -0.02, so they close with a slight overlap.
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
  // The spike bed is decoration without a collider; the box on the pit itself does the work for
  // lava and spikes alike.
  if (!lava)
    Mesh(*Child(*pit, "Spikes", Vec3(0.f, 0.f, 0.f)), MeshNames::kSpikes, "Spikes", kSpikeColor, Vec3(7.5f, 0.3f, 4.f),
         Vec3(0.f, 0.15f, 0.f));
  // Enemies that touch it while the pit is open fall in.
  Killer(*pit, SC::PoolSystem, Vec3(8.f, 2.f, 4.3f), Vec3(0.f, 0.5f, 0.f));
  return pit;
}

// Builds the lava pit and the spike pit with a crowd trigger. They differ in the floor's look and
// in the doors: hinged for spikes, flat for lava.
void BuildPool(GameObject& root, int id, PoolType type) {
  Item(root, id, false);
  PitVolume(root, type == PoolType::LavaPool);
  // Measured along the road, the crowd passes this volume 14 units before the pit and then the
  // button 9 units before it. It is the button that opens the pit.
  GameObject* trigger = SystemTriggerVolume(root, 14.f);
  PlatformButton* button = Button(root, 9.f);
  auto* pit = root.AddComponent<PoolSystem>();
  pit->poolType = type;
  pit->maxDropCount = 3.f;
  pit->triggerTransform = trigger;
  PitDoors(root, *pit, type == PoolType::SpikePool);
  // The callback holds a Ref and checks it on each press, so it does nothing when the pit is gone.
  // The other button systems follow the same pattern.
  Ref<PoolSystem> ref = pit;
  button->buttonEvent.Subscribe([ref] {
    if (PoolSystem* p = ref.Get()) p->OpenPool();
  });
}

// A spike pit without a crowd trigger: the system is given the button object instead. Its doors
// are the flat ones, and its maxDropCount is 4 where the other pits have 3.
void BuildSpikePoolWithButton(GameObject& root) {
  Item(root, Ids::kSpikePoolWithButton, false);
  PitVolume(root, false);
  PlatformButton* button = Button(root, 9.f);
  auto* pit = root.AddComponent<SpikePoolSystem>();
  pit->maxDropCount = 4.f;
  pit->buttonObject = &button->gameObject();
  PitDoors(root, *pit, false);
  // A Ref to the base class is enough, because OpenPool() is called through PoolSystem.
  Ref<PoolSystem> ref = pit;
  button->buttonEvent.Subscribe([ref] {
    if (PoolSystem* p = ref.Get()) p->OpenPool();
  });
}

void BuildFireWall(GameObject& root) {
  Item(root, Ids::kFireWall, false);
  // Crossing this volume starts nothing, since FirewallSystem::Activate() is empty. It is built
  // because the system saves and loads its placement.
  GameObject* trigger = SystemTriggerVolume(root, 12.f);
  PlatformButton* button = Button(root, 8.f);
  GameObject* wall = Child(root, "FireWall");
  wall->AddComponent<FireWall>();
  // Counts on across both sides, so the names stay distinct: guns 0 to 2 stand on the left at z =
  // 0, 3 and 6, guns 3 to 5 on the right.
  int n = 0;
  for (float side : {-5.5f, 5.5f})
    for (float z : {0.f, 3.f, 6.f}) {
      // Guns stand 5.5 from the centre line. Turned inwards by 10 degrees, a shot gains about
      // 0.176 sideways per unit forward and crosses the centre about 31 units ahead of its gun.
      GameObject* gun = Child(*wall, "FireGun" + std::to_string(n++), Vec3(side, 0.f, z));
      // Turned a little inwards so the volleys cross the road ahead.
      gun->transform().SetLocalRotation(AngleAxis(side < 0 ? 10.f : -10.f, kUp));
      Mesh(*gun, MeshNames::kCylinder, "FireGunStand", kDarkSteel, Vec3(0.6f, 0.5f, 0.6f), Vec3(0.f, 0.5f, 0.f));
      Mesh(*Child(*gun, "Barrel", Vec3(0.f, 1.2f, 0.f)), MeshNames::kBox, "FireGunBarrel", kDanger,
           Vec3(0.5f, 0.5f, 1.2f));
      // The barrel is 1.2 long and ends at z = 0.6, so bullets appear 0.1 in front of it. As a
      // child of the gun, the muzzle shares its inward turn, which sets the direction of the shot.
      GameObject* muzzle = Child(*gun, "Muzzle", Vec3(0.f, 1.2f, 0.7f));
      // The gun must stay somewhere below the root, because FirewallSystem finds its guns by
      // searching its children. isFireOn keeps its default of false, so the gun fires in volleys
      // and not by its own timer.
      auto* g = gun->AddComponent<FirewallGun>();
      g->fireTransform = muzzle;
      g->projectileSpeed = 1.f;
    }
  // The system belongs on the root: from there its search reaches the guns, and the trigger finds
  // it above itself.
  auto* system = root.AddComponent<FirewallSystem>();
  system->triggerTransform = trigger;
  Ref<FirewallSystem> ref = system;
  button->buttonEvent.Subscribe([ref] {
    if (FirewallSystem* s = ref.Get()) s->EnableSystem();
  });
}

// A deck across the road with six spikes hanging below it, which the floor button drops. Piers and
// deck have no colliders.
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
    // The spikes are 1.5 apart and centred on the road: i = 0 gives x = -3.75 and i = 5 gives
    // 3.75. From 4.6 they reach up to 6.2, just short of the deck's underside at 6.35.
    GameObject* spike =
        Child(root, "Spike" + std::to_string(i), Vec3(-3.75f + 1.5f * static_cast<float>(i), 4.6f, 0.f));
    // Turned by 180 degrees so that the cone points down.
    Mesh(*spike, MeshNames::kCone, "BridgeSpike", kSpikeColor, Vec3(0.6f, 1.6f, 0.6f), Vec3(0.f, 0.8f, 0.f),
         Vec3(180.f, 0.f, 0.f));
    auto* rb = spike->AddComponent<Rigidbody>();
    // Kinematic, so gravity leaves the spike hanging until something releases it.
    rb->SetKinematic(true);
    rb->SetFreezeRotation(true);
    // The tag is EnemyKiller where the standing hazards use Obstacle.
    Killer(*spike, SC::EnemyKiller, Vec3(0.6f, 1.6f, 0.6f), Vec3(0.f, 0.8f, 0.f));
    spike->AddComponent<BridgeSpike>()->smashParticle = kSpikeShatter;
    // The system works through this list, so a spike left out of it would not be among those it
    // can drop.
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
  const Vec3 at(5.8f, 3.f, 0.f);
  Mesh(*Child(root, "Stand", Vec3(at.x, 0.f, 0.f)), MeshNames::kBox, "BoilerStand", kDarkSteel, Vec3(0.5f, 2.6f, 2.4f),
       Vec3(0.f, 1.3f, 0.f));
  // Pot, lava surface and pouring effect hang on this object, so they tip over together when it
  // turns.
  GameObject* rotater = Child(root, "BoilerRotater", at);
  Mesh(*rotater, MeshNames::kCylinder, "Boiler", kDarkSteel, Vec3(2.2f, 0.8f, 2.2f), Vec3(0.f, 0.6f, 0.f));
  Mesh(*Child(*rotater, "Lava", Vec3(0.f, 1.4f, 0.f)), MeshNames::kCylinder, "BoilerLava", kLava,
       Vec3(1.9f, 0.05f, 1.9f));
  // The effect sits at x = -1 from the pot's centre, which is the side facing the road, as the
  // boiler stands at x = 5.8.
  GameObject* liquid = Child(*rotater, "Liquid", Vec3(-1.f, 1.5f, 0.f));
  auto* fx = liquid->AddComponent<ParticleEffect>(EffectNames::kFire, 4.f);
  // Keeps the effect from playing as soon as its object is enabled.
  fx->playOnEnable = false;
  fx->size = 1.2f;
  // A bare marker at the same spot as the pot, without mesh or collider: its rotation is the
  // tipped pose.
  GameObject* target = Child(root, "OnRotateTarget", at);
  target->transform().SetLocalRotation(AngleAxis(80.f, kForward));  // tips over towards the road
  // The puddle begins as a spot of 0.05 by 0.05 near the boiler and is switched off below.
  GameObject* lava = Child(root, "LavaOnSpill", Vec3(4.6f, 0.02f, 0.f));
  lava->transform().SetLocalScale(Vec3(0.05f, 1.f, 0.05f));
  Mesh(*lava, MeshNames::kCylinder, "SpiltLava", kLava, Vec3(1.f, 0.02f, 1.f));
  // Mesh and box are one unit wide, so the object's scale sizes both: at the spill marker's scale
  // of (8, 1, 5) the burning ground would cover 8 by 5.
  Killer(*lava, SC::FireGround, Vec3(1.f, 1.f, 1.f), Vec3(0.f, 0.5f, 0.f));
  lava->SetActive(false);
  // Another bare marker; it gives a place and a scale in the middle of the road.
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

// Builds both bends, which differ in the id alone. A bend is no hazard, so it gets a
// TransformSaver and no ObstacleIdentifier.
void BuildBend(GameObject& root, int id) {
  root.AddComponent<TransformSaver>(id);
  GameObject* rotate = Child(root, "RotateTransform");
  rotate->SetTag(SC::Rotater);
  // Wider than the crowd triggers, 12 against 10, and 4 high from the floor up.
  rotate->AddComponent<BoxCollider>(Vec3(0.f, 2.f, 0.f), Vec3(12.f, 4.f, 1.f), true);
  // Enemies passing the bend turn to this child's rotation: back along the road towards the crowd.
  Child(*rotate, "EnemyHeading")->transform().SetLocalRotation(AngleAxis(180.f, kUp));
  root.AddComponent<RotateController>()->rotateTransform = rotate;
}

}  // namespace

// Ties each id to its builder. The id appears twice where a lambda is used, once for the recipe
// name and once for the built item, and the two must agree.
void RegisterObstacleTemplates() {
  Templates::Register(kSmashEffect, [](GameObject& root) {
    auto* fx = root.AddComponent<ParticleEffect>(EffectNames::kDust, 1.2f);
    fx->size = 1.4f;
  });
  Templates::Register(kSpikeShatter, [](GameObject& root) {
    auto* fx = root.AddComponent<ParticleEffect>(EffectNames::kSparks, 0.8f);
    fx->size = 0.8f;
  });

  Templates::Register(Recipe(Ids::kHammer), BuildHammer);
  Templates::Register(Recipe(Ids::kAxe), BuildAxe);
  Templates::Register(Recipe(Ids::kThornPlatform), BuildThornPlatform);
  Templates::Register(Recipe(Ids::kHangerAxe), BuildHangerAxe);
  // The pop-up spikes share one builder and differ in field size, start delay and kind. This one
  // has no delay, so its loop begins after the first 0.6 s.
  Templates::Register(Recipe(Ids::kThorn), [](GameObject& root) {
    BuildPopUpSpikes<MovedSpike>(root, Ids::kThorn, Vec3(3.f, 1.f, 3.f), 0.f);
  });
  // The delay of 0.5 s puts these spikes behind a kThorn that starts on the same frame.
  Templates::Register(Recipe(Ids::kMovedSpike), [](GameObject& root) {
    BuildPopUpSpikes<MovedSpike>(root, Ids::kMovedSpike, Vec3(4.f, 1.f, 1.5f), 0.5f);
  });
  // The newer kind has spikes half as high, which suits its shallower low point of -0.6.
  Templates::Register(Recipe(Ids::kSpike), [](GameObject& root) {
    BuildPopUpSpikes<MovedSpikeNew>(root, Ids::kSpike, Vec3(3.f, 0.5f, 2.f), 0.f);
  });
  Templates::Register(Recipe(Ids::kHorizontalFirst), [](GameObject& root) {
    // With a reach of 2.5 the block, 2.5 wide, covers x from 1.25 to 3.75 at the right end and
    // leaves the other side free.
    BuildSlider(root, Ids::kHorizontalFirst, 2.5f, [](GameObject& part) {
      GameObject* block = Child(part, "Block");
      Mesh(*block, MeshNames::kBox, "SlideBlock", kDanger, Vec3(2.5f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
      Killer(*block, SC::Obstacle, Vec3(2.5f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
    });
  });
  Templates::Register(Recipe(Ids::kHorizontalSecond), [](GameObject& root) {
    // Two blocks 2 wide at x = -2.5 and 2.5 leave a gap of 3 between them, from -1.5 to 1.5. The
    // gap slides with them by 2 to either side.
    BuildSlider(root, Ids::kHorizontalSecond, 2.f, [](GameObject& part) {
      for (float side : {-2.5f, 2.5f}) {
        GameObject* block = Child(part, side < 0 ? "LeftBlock" : "RightBlock", Vec3(side, 0.f, 0.f));
        Mesh(*block, MeshNames::kBox, "SlideBlock", kDanger, Vec3(2.f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
        Killer(*block, SC::Obstacle, Vec3(2.f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
      }
    });
  });
  Templates::Register(Recipe(Ids::kMovingSaw), [](GameObject& root) {
    // The disc and its edge box are both built under the sliding part, so the deadly edge travels
    // with the saw; it reaches 0.6 + 1 = 1.6 high.
    BuildSlider(root, Ids::kMovingSaw, 3.f, [](GameObject& part) { SawDisc(part, 2.f, 0.6f, 360.f); });
  });
  Templates::Register(Recipe(Ids::kMovingSpike), [](GameObject& root) {
    BuildSlider(root, Ids::kMovingSpike, 3.f,
                [](GameObject& part) { SpikedBlock(part, Vec3(2.f, 0.5f, 2.f), Vec3(0.f)); });
  });
  Templates::Register(Recipe(Ids::kTurningChopper), BuildTurningChopper);
  Templates::Register(Recipe(Ids::kSaw), BuildSaw);
  Templates::Register(Recipe(Ids::kSpikedRotatePlatform), BuildSpikedRotatePlatform);
  Templates::Register(Recipe(Ids::kSquashBall), BuildSquashBall);
  Templates::Register(Recipe(Ids::kBallCylinder), BuildBallCylinder);
  Templates::Register(Recipe(Ids::kWhirligig), BuildWhirligig);
  Templates::Register(Recipe(Ids::kMine), BuildMine);
  Templates::Register(Recipe(Ids::kSpikeRoad), BuildSpikeRoad);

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
  Templates::Register(Recipe(Ids::kBendMirrored), [](GameObject& root) { BuildBend(root, Ids::kBendMirrored); });
}

// Sets up the obstacles for the running game. The army link lets army code reach a floor button's
// event through a plain GameObject, without knowing PlatformButton.
void RegisterObstacles() {
  RegisterObstacleTemplates();
  ArmyLinks::Get().platformButtonEvent = [](GameObject& button) -> Notification<>* {
    PlatformButton* plate = button.GetComponent<PlatformButton>();
    // The pointer leads into the button component itself, so it must not be kept longer than the
    // button lives. An object without a PlatformButton gives null.
    return plate ? &plate->buttonEvent : nullptr;
  };
}

}  // namespace hc
