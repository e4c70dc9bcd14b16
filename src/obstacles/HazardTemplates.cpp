// The hazards' templates: hinged, pop-up, sliding and turning hazards, balls, mines and spike roads.

#include "core/GameMeshes.h"
#include "core/StringConstants.h"
#include "level/LevelItemTable.h"
#include "obstacles/AxeHandler.h"
#include "obstacles/AxeObstacle.h"
#include "obstacles/HammerObstacle.h"
#include "obstacles/MineColor.h"
#include "obstacles/MovedSpike.h"
#include "obstacles/MovedSpikeNew.h"
#include "obstacles/MovingObstacle.h"
#include "obstacles/ObstacleParts.h"
#include "obstacles/ObstacleTemplates.h"
#include "obstacles/RotateObject.h"
#include "obstacles/SpikeHandleObstacle.h"
#include "obstacles/SpikeRoad.h"
#include "obstacles/Spinner.h"
#include "obstacles/SquashBall.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

using namespace obstacle_parts;
namespace SC = StringConstants;
namespace Ids = LevelItemIds;

// ---- Hinged hazards -------------------------------------------------------------------------------
void BuildHammer(GameObject& root) {
  Item(root, Ids::kHammer);
  Post(root, 0.9f);
  // The pivot carries the mesh and both killing volumes, so turning this one object swings them
  // together. Its height matches the 0.9 given to Post().
  GameObject* pivot = Child(root, "Hammer", Vec3(0.f, 0.9f, 0.f));
  Mesh(*pivot, GameMeshes::kHammer, "Hammer", kDanger, Vec3(1.6f));
  GameObject* head = Child(*pivot, "Head", Vec3(0.f, 3.f, 0.f));
  Killer(*head, SC::Obstacle, Vec3(1.8f, 1.f, 1.2f));
  GameObject* handle = Child(*pivot, "Handle", Vec3(0.f, 1.4f, 0.f));
  Killer(*handle, SC::Obstacle, Vec3(0.35f, 2.6f, 0.35f));
  // Just past where the head lands: turned 90 degrees about x, a head 3 above the pivot ends 3
  // ahead of it, its height of 1 now spans z 2.5 to 3.5, and the effect appears at z 3.9 on the
  // road.
  GameObject* smash = Child(root, "SmashPoint", Vec3(0.f, 0.f, 3.9f));
  auto* hammer = root.AddComponent<HammerObstacle>();
  hammer->hammerObject = pivot;
  hammer->smashParticle = kSmashEffect;
  hammer->particleSpawnT = smash;
}

void BuildAxe(GameObject& root) {
  Item(root, Ids::kAxe);
  Post(root, 0.9f);
  GameObject* pivot = Child(root, "Handle", Vec3(0.f, 0.9f, 0.f));
  Mesh(*pivot, MeshNames::kBox, "AxeHandle", kWood, Vec3(0.25f, 3.f, 0.25f), Vec3(0.f, 1.5f, 0.f));
  GameObject* blade = Child(*pivot, "Blade", Vec3(0.f, 2.8f, 0.5f));
  Mesh(*blade, MeshNames::kBox, "AxeBlade", kSteel, Vec3(0.15f, 1.2f, 1.4f));
  Killer(*blade, SC::Obstacle, Vec3(0.4f, 1.2f, 1.4f));
  root.AddComponent<AxeHandler>()->handleObject = pivot;
}

void BuildThornPlatform(GameObject& root) {
  Item(root, Ids::kThornPlatform);
  GameObject* pivot = Child(root, "Handle");
  Mesh(*pivot, MeshNames::kBox, "ThornBoard", kWood, Vec3(2.6f, 3.f, 0.3f), Vec3(0.f, 1.5f, 0.f));
  // Spikes on the board's far face: they point up once the board has fallen towards the crowd.
  GameObject* spikes = Child(*pivot, "Spikes", Vec3(0.f, 1.5f, 0.15f));
  // The quarter turn about x aims the points along z, so the mesh's 0.6 height becomes depth and
  // its depth of 3 covers the board's height. The 0.3 offset is half of 0.6 and seats the points'
  // base on the board's face at z 0.15.
  Mesh(*spikes, GameMeshes::kSpikes, "Spikes", kSpikeColor, Vec3(2.6f, 0.6f, 3.f), Vec3(0.f, 0.f, 0.3f),
       Vec3(90.f, 0.f, 0.f));
  // One box covers board and points: 1.2 deep around z 0.3, it runs from -0.3 to 0.9, while the
  // board's back is at -0.15 and the tips are at 0.75.
  Killer(*Child(*pivot, "Board"), SC::Obstacle, Vec3(2.6f, 3.f, 1.2f), Vec3(0.f, 1.5f, 0.3f));
  root.AddComponent<SpikeHandleObstacle>()->handleObject = pivot;
}

void BuildHangerAxe(GameObject& root) {
  Item(root, Ids::kHangerAxe);
  for (float side : {-5.f, 5.f})
    Mesh(*Child(root, side < 0 ? "LeftPost" : "RightPost", Vec3(side, 0.f, 0.f)), MeshNames::kBox, "Gantry", kDarkSteel,
         Vec3(0.5f, 7.f, 0.5f), Vec3(0.f, 3.5f, 0.f));
  Mesh(*Child(root, "Beam", Vec3(0.f, 7.f, 0.f)), MeshNames::kBox, "Gantry", kDarkSteel, Vec3(10.5f, 0.5f, 0.5f));
  GameObject* pivot = Child(root, "Axe", Vec3(0.f, 6.8f, 0.f));
  Mesh(*pivot, MeshNames::kBox, "PendulumArm", kSteel, Vec3(0.2f, 5.2f, 0.2f), Vec3(0.f, -2.6f, 0.f));
  // The blade hangs 5.6 below a pivot at 6.8, so at rest its centre is 1.2 above the road and its
  // volume, 1.2 high, spans 0.6 to 1.8. Changing the pivot's height moves this span too.
  GameObject* blade = Child(*pivot, "Blade", Vec3(0.f, -5.6f, 0.f));
  Mesh(*blade, MeshNames::kBox, "PendulumBlade", kDanger, Vec3(2.2f, 1.2f, 0.15f));
  Killer(*blade, SC::Obstacle, Vec3(2.2f, 1.2f, 0.5f));
  root.AddComponent<AxeObstacle>()->axeObject = pivot;
}

// ---- Pop-up spikes --------------------------------------------------------------------------------
template <typename SpikeKind>
void BuildPopUpSpikes(GameObject& root, int id, const Vec3& size, float startDelay) {
  // Besides being a component, SpikeKind has to offer public spikeObject and startDelay members;
  // that is how MovedSpike and MovedSpikeNew can share this builder.
  Item(root, id);
  Mesh(*Child(root, "Base", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "SpikeBase", kDarkSteel,
       Vec3(size.x + 0.4f, 1.f, size.z + 0.4f));
  // Points, stem and killing volume all hang under this object, so the script can move them as one
  // while the base plate stays with the root.
  GameObject* spikes = Child(root, "Spikes", Vec3(0.f, 0.f, 0.f));
  Mesh(*spikes, GameMeshes::kSpikes, "Spikes", kSpikeColor, size, Vec3(0.f, size.y / 2.f, 0.f));
  // The stem fills the group from 0 down to -1, so spikes raised off the road still have a body
  // below them.
  Mesh(*Child(*spikes, "Stem"), MeshNames::kBox, "SpikeStem", kDarkSteel, Vec3(size.x, 1.f, size.z),
       Vec3(0.f, -0.5f, 0.f));
  // Half the height as centre puts the volume's bottom at the group's origin: a size.y of 0.5
  // gives 0 to 0.5. The stem is left out of it.
  Killer(*Child(*spikes, "Points"), SC::Obstacle, size, Vec3(0.f, size.y / 2.f, 0.f));
  auto* spike = root.AddComponent<SpikeKind>();
  spike->spikeObject = spikes;
  spike->startDelay = startDelay;
}

// ---- Sliding hazards ------------------------------------------------------------------------------
// A MovingObstacle between (-reach, 0, 0) and (+reach, 0, 0); `build` fills the sliding part.
template <typename Fn>
void BuildSlider(GameObject& root, int id, float reach, Fn build) {
  Item(root, id);
  // The rail runs 1 unit past each end mark: a reach of 2.5 gives a length of 7, from -3.5 to 3.5.
  Mesh(*Child(root, "Rail", Vec3(0.f, 0.02f, 0.f)), MeshNames::kBox, "Rail", kDarkSteel,
       Vec3(2.f * reach + 2.f, 0.04f, 0.3f));
  // The end marks are siblings of the sliding part, not its children; as children they would
  // travel along with it and never be reached.
  GameObject* left = Child(root, "LeftT", Vec3(-reach, 0.f, 0.f));
  GameObject* right = Child(root, "RightT", Vec3(reach, 0.f, 0.f));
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
  Mesh(*Child(*block, "Spikes", Vec3(0.f, size.y, 0.f)), GameMeshes::kSpikes, "Spikes", kSpikeColor,
       Vec3(size.x, 0.5f, size.z), Vec3(0.f, 0.25f, 0.f));
  // The added 0.5 is the height of the spikes on top, so one volume covers block and points: a
  // size.y of 0.5 gives a box 1 high centred at 0.5.
  Killer(*Child(*block, "Hit"), SC::Obstacle, Vec3(size.x, size.y + 0.5f, size.z),
         Vec3(0.f, (size.y + 0.5f) / 2.f, 0.f));
}

// Puts a spinning disc and a separate, still killing volume under the parent. For diameter 2.2 and
// height 0.6 the disc's top is at 0.6 + 1.1 = 1.7, so the box is 1.7 high, centred at 0.85, and
// stands on the parent's origin. The part of the disc below that origin has no volume.
void SawDisc(GameObject& parent, float diameter, float height, float spin) {
  GameObject* disc = Child(parent, "Saw", Vec3(0.f, height, 0.f));
  Mesh(*disc, GameMeshes::kSaw, "Saw", kSteel, Vec3(diameter, diameter, 1.f));
  auto* turn = disc->AddComponent<RotateObject>();
  turn->rotateVector = Vec3(0.f, 0.f, 1.f);
  turn->rotateSpeed = spin;
  // The cutting edge above the road; it does not turn with the disc.
  Killer(*Child(parent, "SawEdge"), SC::Obstacle, Vec3(diameter, height + diameter / 2.f, 0.4f),
         Vec3(0.f, (height + diameter / 2.f) / 2.f, 0.f));
}

// ---- Turning hazards ------------------------------------------------------------------------------
RotateObject* Turner(GameObject& root, const Vec3& axis, float speed) {
  // The component sits on the root itself, so whatever is parented to the root, killing volumes
  // included, is carried round with it.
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
  // The volume is taller than the thin blade: 1.2 high and centred 0.2 below the blade's height of
  // 0.9, it spans 0.1 to 1.3 above the road.
  Killer(*blade, SC::Obstacle, Vec3(6.f, 1.2f, 0.5f), Vec3(0.f, -0.2f, 0.f));
}

void BuildSpikedRotatePlatform(GameObject& root) {
  Item(root, Ids::kSpikedRotatePlatform);
  Turner(root, Vec3(0.f, 1.f, 0.f), 60.f);
  Mesh(*Child(root, "Disc"), MeshNames::kCylinder, "TurnDisc", kDarkSteel, Vec3(5.f, 0.1f, 5.f), Vec3(0.f, 0.1f, 0.f));
  for (int i = 0; i < 4; ++i) {
    const float a = glm::radians(90.f * static_cast<float>(i));
    // Sine and cosine place the patches a quarter turn apart at radius 1.8: i = 0 lands at z 1.8,
    // i = 1 at x 1.8, then come the two opposite points.
    GameObject* spikes = Child(root, "Spikes" + std::to_string(i), Vec3(1.8f * std::sin(a), 0.2f, 1.8f * std::cos(a)));
    Mesh(*spikes, GameMeshes::kSpikes, "Spikes", kSpikeColor, Vec3(1.f, 0.8f, 1.f), Vec3(0.f, 0.4f, 0.f));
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
    // Killer() is given box dimensions, so a round volume is added by hand, and with it the tag.
    // The radius 0.65 is half the mesh scale of 1.3.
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
  // The cross needs two volumes, because one box around both arms would also fill the corners
  // between them. Centred at 0.7 and 1.4 high, each stands on the road.
  Killer(*blades, SC::Obstacle, Vec3(3.2f, 1.4f, 0.6f));
  Killer(*Child(*blades, "CrossHit"), SC::Obstacle, Vec3(0.6f, 1.4f, 3.2f));
}

void BuildSaw(GameObject& root) {
  Item(root, Ids::kSaw);
  Mesh(*Child(root, "Slot", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "SawSlot", kDarkSteel, Vec3(2.6f, 1.f, 0.6f));
  SawDisc(root, 2.2f, 0.6f, 360.f);
}

// ---- Other hazards --------------------------------------------------------------------------------
void BuildSquashBall(GameObject& root) {
  Item(root, Ids::kSquashBall);
  auto* rb = root.AddComponent<Rigidbody>();
  // A kinematic body without gravity is not moved by forces, so any motion has to come from code;
  // the same body is handed to SquashBall below.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  GameObject* ball = Child(root, "Ball", Vec3(0.f, 1.f, 0.f));
  Mesh(*ball, MeshNames::kSphere, "SquashBall", kDanger, Vec3(2.f));
  ball->SetTag(SC::Obstacle);
  ball->AddComponent<SphereCollider>(1.f, Vec3(0.f), true);
  Mesh(*Child(root, "Shadow", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "Shadow", kDarkSteel, Vec3(1.8f, 1.f, 1.8f));
  root.AddComponent<SquashBall>()->ballRB = rb;
}

void BuildMine(GameObject& root) {
  Item(root, Ids::kMine);
  const Vec3 spots[3] = {Vec3(-1.5f, 0.f, 0.f), Vec3(1.2f, 0.f, 1.f), Vec3(0.2f, 0.f, -1.3f)};
  for (int i = 0; i < 3; ++i) {
    GameObject* mine = Child(root, "Mine" + std::to_string(i), spots[i]);
    Mesh(*mine, MeshNames::kSphere, "Mine", kDarkSteel, Vec3(1.f, 0.6f, 1.f), Vec3(0.f, 0.3f, 0.f));
    GameObject* light = Child(*mine, "Light", Vec3(0.f, 0.65f, 0.f));
    // The renderer is added directly because its pointer is needed: MineColor gets it as mineMR.
    auto* lamp = light->AddComponent<MeshRenderer>(MeshNames::kSphere, Material::Get("Obstacle.MineLight", kSteel));
    lamp->SetMeshScale(Vec3(0.35f));
    mine->SetTag(SC::Obstacle);
    mine->AddComponent<SphereCollider>(0.6f, Vec3(0.f, 0.4f, 0.f), true);
    mine->AddComponent<MineColor>()->mineMR = lamp;
  }
}

void BuildSpikeRoad(GameObject& root) {
  Item(root, Ids::kSpikeRoad);
  Mesh(*Child(root, "Track", Vec3(0.f, 0.01f, 0.f)), MeshNames::kPlane, "SpikeTrack", kDarkSteel, Vec3(9.f, 1.f, 3.2f));
  // A platform 3 wide centred on either mark reaches 4.5 from the middle, the edge of the 9 wide
  // track; change these widths and marks together.
  GameObject* left = Child(root, "LeftSide", Vec3(-3.f, 0.f, 0.f));
  GameObject* right = Child(root, "RightSide", Vec3(3.f, 0.f, 0.f));
  GameObject* platform = Child(root, "Platform");
  Mesh(*platform, MeshNames::kBox, "SpikePlatform", kDanger, Vec3(3.f, 0.3f, 3.f), Vec3(0.f, 0.15f, 0.f));
  Mesh(*Child(*platform, "Spikes", Vec3(0.f, 0.3f, 0.f)), GameMeshes::kSpikes, "Spikes", kSpikeColor,
       Vec3(3.f, 0.7f, 3.f), Vec3(0.f, 0.35f, 0.f));
  Killer(*Child(*platform, "Hit"), SC::Obstacle, Vec3(3.f, 1.f, 3.f), Vec3(0.f, 0.5f, 0.f));
  auto* road = root.AddComponent<SpikeRoad>();
  road->leftSide = left;
  road->rightSide = right;
  road->roadPlatform = platform;
}

}  // namespace

void RegisterHazardTemplates() {
  // Each recipe is paired with a builder that passes the same id to Item(); keep the two equal
  // when adding an entry.
  Templates::Register(Recipe(Ids::kHammer), BuildHammer);
  Templates::Register(Recipe(Ids::kAxe), BuildAxe);
  Templates::Register(Recipe(Ids::kThornPlatform), BuildThornPlatform);
  Templates::Register(Recipe(Ids::kHangerAxe), BuildHangerAxe);
  // The shared builders take more than the root, so a lambda binds the id, size and delay.
  Templates::Register(Recipe(Ids::kThorn), [](GameObject& root) {
    BuildPopUpSpikes<MovedSpike>(root, Ids::kThorn, Vec3(3.f, 1.f, 3.f), 0.f);
  });
  Templates::Register(Recipe(Ids::kMovedSpike), [](GameObject& root) {
    BuildPopUpSpikes<MovedSpike>(root, Ids::kMovedSpike, Vec3(4.f, 1.f, 1.5f), 0.5f);
  });
  Templates::Register(Recipe(Ids::kSpike), [](GameObject& root) {
    BuildPopUpSpikes<MovedSpikeNew>(root, Ids::kSpike, Vec3(3.f, 0.5f, 2.f), 0.f);
  });
  Templates::Register(Recipe(Ids::kHorizontalFirst), [](GameObject& root) {
    BuildSlider(root, Ids::kHorizontalFirst, 2.5f, [](GameObject& part) {
      GameObject* block = Child(part, "Block");
      Mesh(*block, MeshNames::kBox, "SlideBlock", kDanger, Vec3(2.5f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
      Killer(*block, SC::Obstacle, Vec3(2.5f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
    });
  });
  Templates::Register(Recipe(Ids::kHorizontalSecond), [](GameObject& root) {
    BuildSlider(root, Ids::kHorizontalSecond, 2.f, [](GameObject& part) {
      // The blocks leave a gap 3 wide, from -1.5 to 1.5. The pair slides by 2 to either side, so
      // the gap's centre wanders between -2 and 2.
      for (float side : {-2.5f, 2.5f}) {
        GameObject* block = Child(part, side < 0 ? "LeftBlock" : "RightBlock", Vec3(side, 0.f, 0.f));
        Mesh(*block, MeshNames::kBox, "SlideBlock", kDanger, Vec3(2.f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
        Killer(*block, SC::Obstacle, Vec3(2.f, 1.5f, 1.f), Vec3(0.f, 0.75f, 0.f));
      }
    });
  });
  Templates::Register(Recipe(Ids::kMovingSaw), [](GameObject& root) {
    // Disc and edge volume are both built under the sliding part, so they travel along the rail
    // together.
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
}

}  // namespace hc
