#include "app/lib/SoldierLookMeshes.h"

#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"

namespace hc::app {
namespace {

struct Build {
  float torso = 1.f;  // torso thickness
  float limbs = 1.f;  // arm and leg thickness
  float head = 1.f;   // head size
};

constexpr Vec4 Own(float r, float g, float b) { return Vec4(r, g, b, 1.f); }
constexpr Vec4 kBody{1, 1, 1, 0};  // the troop colour

void Figure(MeshBuilder& b, const Build& k) {
  using namespace Skeleton;
  const int seg = 6;
  b.tint = kBody;
  b.bone = Bone::Torso;
  b.Cylinder({0, -0.06f, 0}, {0, 0.56f, 0}, 0.12f * k.torso, 0.1f * k.torso, seg);
  b.bone = Bone::Head;
  b.Sphere({0, 0.2f * k.head, 0}, 0.2f * k.head, 5, 8);
  for (int side = 0; side < 2; ++side) {
    b.bone = side ? Bone::UpperArmR : Bone::UpperArmL;
    b.Cylinder({0, 0.04f, 0}, kElbow - Vec3(0, 0.02f, 0), 0.06f * k.limbs, 0.055f * k.limbs, seg, false);
    b.bone = side ? Bone::ForeArmR : Bone::ForeArmL;
    b.Cylinder({0, 0.02f, 0}, {0, -0.36f, 0}, 0.055f * k.limbs, 0.06f * k.limbs, seg, true);
    b.bone = side ? Bone::ThighR : Bone::ThighL;
    b.Cylinder({0, 0.04f, 0}, kKnee - Vec3(0, 0.02f, 0), 0.08f * k.limbs, 0.065f * k.limbs, seg, false);
    b.bone = side ? Bone::ShinR : Bone::ShinL;
    b.Cylinder({0, 0.03f, 0}, {0, -0.45f, 0}, 0.065f * k.limbs, 0.055f * k.limbs, seg, false);
    b.Box({0, -0.47f, 0.05f}, {0.12f * k.limbs, 0.07f, 0.22f});
  }
}

// Trooper: an olive helmet with a rim, a backpack and dark boots.
void Trooper(MeshBuilder& b) {
  Figure(b, {});
  const Vec4 olive = Own(0.33f, 0.4f, 0.22f);
  b.tint = olive;
  b.bone = Bone::Head;
  b.Sphere({0, 0.26f, 0}, 0.225f, 4, 10, Vec3(1.f, 0.62f, 1.05f));
  b.Cylinder({0, 0.2f, 0}, {0, 0.23f, 0}, 0.26f, 0.25f, 12);
  b.bone = Bone::Torso;
  b.Box({0, 0.34f, -0.17f}, {0.26f, 0.32f, 0.12f});
  b.tint = Own(0.2f, 0.16f, 0.12f);
  b.Box({0, 0.0f, 0}, {0.27f, 0.06f, 0.26f});  // belt
  for (int side = 0; side < 2; ++side) {
    b.bone = side ? Bone::ShinR : Bone::ShinL;
    b.Box({0, -0.44f, 0.05f}, {0.14f, 0.12f, 0.24f});
  }
}

// Heavy: broad and thick-limbed, grey shoulder plates and a dark visor.
void Heavy(MeshBuilder& b) {
  Figure(b, {1.45f, 1.4f, 1.05f});
  b.tint = Own(0.55f, 0.56f, 0.6f);
  for (int side = 0; side < 2; ++side) {
    b.bone = side ? Bone::UpperArmR : Bone::UpperArmL;
    b.Sphere({0, 0.0f, 0}, 0.13f, 4, 8, Vec3(1.1f, 0.8f, 1.1f));
  }
  b.bone = Bone::Torso;
  b.Box({0, 0.3f, 0.1f}, {0.3f, 0.34f, 0.1f});  // chest plate
  b.tint = Own(0.1f, 0.12f, 0.16f);
  b.bone = Bone::Head;
  b.Box({0, 0.24f, 0.15f}, {0.3f, 0.1f, 0.12f});  // visor
}

// Ninja: slim, a dark hood with a red headband and its tails.
void Ninja(MeshBuilder& b) {
  Figure(b, {0.85f, 0.8f, 0.95f});
  b.tint = Own(0.12f, 0.12f, 0.15f);
  b.bone = Bone::Head;
  b.Sphere({0, 0.19f, 0}, 0.2f, 5, 8, Vec3(1.04f, 1.04f, 1.04f));
  b.tint = Own(0.95f, 0.85f, 0.7f);
  b.Box({0, 0.24f, 0.17f}, {0.24f, 0.06f, 0.06f});  // the eye slit shows the face
  b.tint = Own(0.86f, 0.12f, 0.12f);
  b.Cylinder({0, 0.3f, 0}, {0, 0.35f, 0}, 0.205f, 0.205f, 12);
  b.Box({0.05f, 0.3f, -0.27f}, {0.04f, 0.04f, 0.18f});
  b.Box({-0.05f, 0.28f, -0.26f}, {0.04f, 0.04f, 0.16f});
  b.bone = Bone::Torso;
  b.Box({0, 0.02f, 0}, {0.22f, 0.05f, 0.22f});  // sash
}

// Ranger: a wide-brimmed brown hat and a red neckerchief.
void Ranger(MeshBuilder& b) {
  Figure(b, {});
  const Vec4 brown = Own(0.45f, 0.3f, 0.16f);
  b.tint = brown;
  b.bone = Bone::Head;
  b.Cylinder({0, 0.3f, 0}, {0, 0.33f, 0}, 0.38f, 0.36f, 16);
  b.Cylinder({0, 0.32f, 0}, {0, 0.5f, 0}, 0.19f, 0.16f, 12);
  b.tint = Own(0.3f, 0.18f, 0.08f);
  b.Cylinder({0, 0.33f, 0}, {0, 0.37f, 0}, 0.195f, 0.19f, 12);  // hat band
  b.tint = Own(0.85f, 0.18f, 0.16f);
  b.bone = Bone::Torso;
  b.Cylinder({0, 0.5f, 0}, {0, 0.58f, 0}, 0.13f, 0.12f, 10);
  b.Triangle({-0.08f, 0.52f, 0.12f}, {0.08f, 0.52f, 0.12f}, {0, 0.36f, 0.12f});
}

// Knight: a gold helmet with a red plume and a gold chest.
void Knight(MeshBuilder& b) {
  Figure(b, {1.1f, 1.05f, 1.f});
  const Vec4 gold = Own(0.95f, 0.76f, 0.2f);
  b.tint = gold;
  b.bone = Bone::Head;
  b.Sphere({0, 0.21f, 0}, 0.225f, 5, 10, Vec3(1.f, 1.1f, 1.f));
  b.tint = Own(0.15f, 0.12f, 0.08f);
  b.Box({0, 0.23f, 0.2f}, {0.22f, 0.04f, 0.06f});  // eye slot
  b.tint = Own(0.85f, 0.1f, 0.14f);
  b.Box({0, 0.5f, -0.04f}, {0.06f, 0.14f, 0.34f});
  b.tint = gold;
  b.bone = Bone::Torso;
  b.Box({0, 0.32f, 0.07f}, {0.26f, 0.36f, 0.1f});
  for (int side = 0; side < 2; ++side) {
    b.bone = side ? Bone::UpperArmR : Bone::UpperArmL;
    b.Sphere({0, 0.0f, 0}, 0.1f, 4, 8);
  }
}

}  // namespace

GeneratedMesh SoldierLookMesh(int look, float detail) {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.detail = detail;
  switch (look) {
    case 1:
      Trooper(b);
      break;
    case 2:
      Heavy(b);
      break;
    case 3:
      Ninja(b);
      break;
    case 4:
      Ranger(b);
      break;
    case 5:
      Knight(b);
      break;
    default:
      Figure(b, {});
      break;
  }
  return m;
}

void RegisterSoldierLookMeshes() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int look = 1; look < GameMeshes::kSoldierLookCount; ++look) {
    MeshLibrary::Register(GameMeshes::SoldierLook(look), [look] { return SoldierLookMesh(look); });
    // Half the segments for figures far from the camera, every piece and colour kept.
    MeshLibrary::Register(GameMeshes::SoldierLook(look) + kFarFigureSuffix,
                          [look] { return SoldierLookMesh(look, 0.5f); });
  }
}

}  // namespace hc::app
