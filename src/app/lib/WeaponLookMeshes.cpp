#include "app/lib/WeaponLookMeshes.h"

#include <cmath>

namespace hc::app {
namespace {

constexpr float kTau = 6.28318531f;
constexpr Vec4 Own(float r, float g, float b) { return Vec4(r, g, b, 1.f); }
// The material's colour (the table's shot colour).
constexpr Vec4 kMaterial{1, 1, 1, 0};

constexpr Vec4 kDark = Own(0.13f, 0.14f, 0.17f);
constexpr Vec4 kSteel = Own(0.5f, 0.53f, 0.58f);
constexpr Vec4 kWood = Own(0.58f, 0.34f, 0.15f);
constexpr Vec4 kHot = Own(1.f, 1.f, 0.9f);  // white-hot heads of tracers

// Cylinders of guns and shots: six sides are round enough at the camera's distance.
constexpr int kSides = 6;

void Grip(MeshBuilder& b, const Vec4& tint, float width = 0.09f) {
  b.tint = tint;
  b.Box({0, -0.08f, -0.01f}, {width, 0.2f, 0.1f});
}

// A flat four-cornered plate in the YZ plane, `half` thick on each side of it, closed all round.
void Slab(MeshBuilder& b, const Vec3 (&p)[4], float half) {
  const Vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
  const auto outward = [&b, &centre](const Vec3& q0, const Vec3& q1, const Vec3& q2, const Vec3& q3) {
    const Vec3 mid = (q0 + q1 + q2 + q3) * 0.25f;
    if (glm::dot(glm::cross(q1 - q0, q2 - q0), mid - centre) >= 0)
      b.Quad(q0, q1, q2, q3);
    else
      b.Quad(q0, q3, q2, q1);
  };
  const Vec3 d{half, 0, 0};
  outward(p[0] + d, p[1] + d, p[2] + d, p[3] + d);
  outward(p[0] - d, p[1] - d, p[2] - d, p[3] - d);
  for (int i = 0; i < 4; ++i) {
    const Vec3& a = p[i];
    const Vec3& c = p[(i + 1) % 4];
    outward(a - d, c - d, c + d, a + d);
  }
}

// ---- Guns (grip at the origin, muzzle along +Z) -------------------------------------------------

// A golden pistol, chunky so the commonest weapon still shows in a crowd: slide, frame and grip.
void Pistol(MeshBuilder& b) {
  b.tint = Own(0.98f, 0.76f, 0.16f);
  b.Box({0, 0.12f, 0.12f}, {0.14f, 0.14f, 0.52f});
  b.tint = kDark;
  b.Box({0, 0.03f, 0.1f}, {0.12f, 0.07f, 0.36f});
  b.Cylinder({0, 0.12f, 0.38f}, {0, 0.12f, 0.42f}, 0.045f, 0.045f, kSides);
  Grip(b, kDark, 0.12f);
}

// Three barrels side by side on an orange body: the spread reads from above.
void Triple(MeshBuilder& b) {
  b.tint = Own(1.f, 0.5f, 0.1f);
  b.Box({0, 0.08f, 0.08f}, {0.24f, 0.14f, 0.36f});
  b.tint = kDark;
  for (float x : {-0.08f, 0.f, 0.08f}) b.Cylinder({x, 0.09f, 0.24f}, {x, 0.09f, 0.56f}, 0.04f, 0.04f, kSides);
  b.Box({0, 0.17f, 0.04f}, {0.06f, 0.04f, 0.2f});
  Grip(b, kDark);
}

// An assault rifle: wooden stock, dark receiver and magazine, green hand guard, long barrel.
void Rifle(MeshBuilder& b) {
  b.tint = kWood;
  b.Box({0, 0.01f, -0.24f}, {0.08f, 0.15f, 0.32f});
  b.tint = kDark;
  b.Box({0, 0.07f, 0.06f}, {0.1f, 0.13f, 0.34f});
  b.Box({0, -0.08f, 0.12f}, {0.07f, 0.2f, 0.09f});
  b.Cylinder({0, 0.08f, 0.44f}, {0, 0.08f, 0.78f}, 0.03f, 0.03f, kSides);
  b.tint = Own(0.3f, 0.72f, 0.26f);
  b.Box({0, 0.07f, 0.34f}, {0.11f, 0.11f, 0.24f});
  Grip(b, kDark, 0.08f);
}

// A compact blue submachine gun with a long magazine.
void Smg(MeshBuilder& b) {
  b.tint = Own(0.2f, 0.48f, 1.f);
  b.Box({0, 0.07f, 0.1f}, {0.13f, 0.15f, 0.42f});
  b.tint = kDark;
  b.Box({0, -0.16f, 0.14f}, {0.07f, 0.32f, 0.08f});
  b.Cylinder({0, 0.08f, 0.3f}, {0, 0.08f, 0.44f}, 0.035f, 0.035f, kSides);
  b.Box({0, 0.06f, -0.18f}, {0.05f, 0.05f, 0.16f});
  Grip(b, kDark);
}

// A flamethrower: a red fuel tank under a long nozzle and a small pilot flame at its mouth.
void Flame(MeshBuilder& b) {
  b.tint = Own(0.9f, 0.14f, 0.1f);
  b.Cylinder({0, -0.05f, -0.2f}, {0, -0.05f, 0.26f}, 0.1f, 0.1f, kSides);
  b.tint = kSteel;
  b.Cylinder({0, 0.1f, -0.1f}, {0, 0.1f, 0.62f}, 0.045f, 0.045f, kSides);
  b.Cylinder({0, 0.1f, 0.62f}, {0, 0.1f, 0.7f}, 0.05f, 0.08f, kSides);
  b.tint = Own(1.f, 0.6f, 0.1f);
  b.Sphere({0, 0.1f, 0.74f}, 0.05f, 3, 5);
  Grip(b, kDark);
}

// A grenade, as big as the soldier's head: olive body, bands, fuse cap and a gold pull ring.
void Grenade(MeshBuilder& b) {
  b.tint = Own(0.3f, 0.42f, 0.2f);
  b.Sphere({0, 0.06f, 0.04f}, 0.17f, 4, 8, Vec3(1.f, 1.15f, 1.f));
  b.tint = Own(0.2f, 0.28f, 0.13f);
  b.Cylinder({0, 0.05f, 0.04f}, {0, 0.08f, 0.04f}, 0.175f, 0.175f, 8, false);
  b.tint = kSteel;
  b.Box({0, 0.27f, 0.04f}, {0.09f, 0.08f, 0.09f});
  b.tint = Own(1.f, 0.8f, 0.2f);
  b.Cylinder({0.05f, 0.28f, 0.04f}, {0.08f, 0.28f, 0.04f}, 0.07f, 0.07f, 8, false);
}

// A double-barrelled shotgun: red receiver, wooden stock and pump, two barrels side by side.
void Shotgun(MeshBuilder& b) {
  b.tint = kWood;
  b.Box({0, -0.01f, -0.22f}, {0.09f, 0.16f, 0.34f});
  b.Box({0, 0.01f, 0.42f}, {0.14f, 0.08f, 0.18f});
  b.tint = Own(0.86f, 0.14f, 0.12f);
  b.Box({0, 0.05f, 0.02f}, {0.14f, 0.13f, 0.24f});
  b.tint = kDark;
  for (float x : {-0.04f, 0.04f}) b.Cylinder({x, 0.08f, 0.12f}, {x, 0.08f, 0.82f}, 0.038f, 0.038f, kSides);
  Grip(b, kDark);
}

// A white laser rifle with a glowing cyan emitter and rings.
void Laser(MeshBuilder& b) {
  b.tint = Own(0.94f, 0.95f, 0.98f);
  b.Box({0, 0.08f, 0.1f}, {0.14f, 0.16f, 0.5f});
  b.tint = Own(0.2f, 0.9f, 1.f);
  b.Cylinder({0, 0.09f, 0.35f}, {0, 0.09f, 0.64f}, 0.045f, 0.035f, kSides);
  for (float z : {0.42f, 0.5f, 0.58f}) b.Cylinder({0, 0.09f, z}, {0, 0.09f, z + 0.03f}, 0.075f, 0.075f, kSides);
  b.Box({0, 0.17f, 0.06f}, {0.04f, 0.02f, 0.36f});
  Grip(b, kDark);
}

// A minigun: six barrels round a yellow motor, collars and a dark ammunition drum.
void Minigun(MeshBuilder& b) {
  b.tint = kDark;
  for (int k = 0; k < 6; ++k) {
    const float a = kTau * static_cast<float>(k) / 6.f;
    const Vec3 off{0.06f * std::cos(a), 0.09f + 0.06f * std::sin(a), 0.f};
    b.Cylinder(off + Vec3(0, 0, 0.2f), off + Vec3(0, 0, 0.82f), 0.022f, 0.022f, 4, false);
  }
  b.Cylinder({-0.14f, -0.1f, -0.02f}, {0.14f, -0.1f, -0.02f}, 0.12f, 0.12f, 8);
  b.tint = Own(1.f, 0.8f, 0.08f);
  b.Box({0, 0.08f, 0.04f}, {0.22f, 0.22f, 0.32f});
  b.Cylinder({0, 0.09f, 0.22f}, {0, 0.09f, 0.29f}, 0.1f, 0.1f, 8);
  b.Cylinder({0, 0.09f, 0.72f}, {0, 0.09f, 0.76f}, 0.095f, 0.095f, 8);
}

// A sniper rifle: tan body and stock, a barrel longer than the soldier is wide, a black scope.
void Sniper(MeshBuilder& b) {
  const Vec4 tan = Own(0.8f, 0.68f, 0.42f);
  b.tint = tan;
  b.Box({0, 0.06f, 0.06f}, {0.09f, 0.12f, 0.46f});
  b.Box({0, 0.01f, -0.34f}, {0.08f, 0.16f, 0.36f});
  b.tint = kDark;
  b.Cylinder({0, 0.08f, 0.28f}, {0, 0.08f, 1.27f}, 0.028f, 0.028f, kSides);
  b.Cylinder({0, 0.2f, -0.06f}, {0, 0.2f, 0.34f}, 0.05f, 0.05f, kSides);
  b.Cylinder({0, 0.2f, 0.34f}, {0, 0.2f, 0.4f}, 0.05f, 0.07f, kSides);
  b.tint = Own(0.3f, 0.8f, 1.f);
  b.Disc({0, 0.2f, 0.405f}, 0.06f, {0, 0, 1}, kSides);
  Grip(b, kDark, 0.08f);
}

// A battle axe held upright: wooden haft with a red grip band, a wide steel blade facing forward.
void Axe(MeshBuilder& b) {
  b.tint = kWood;
  b.Cylinder({0, -0.22f, 0}, {0, 0.55f, 0}, 0.035f, 0.035f, kSides);
  b.tint = Own(0.85f, 0.15f, 0.12f);
  b.Cylinder({0, -0.12f, 0}, {0, 0.04f, 0}, 0.042f, 0.042f, kSides);
  b.tint = Own(0.78f, 0.8f, 0.85f);
  const Vec3 blade[4] = {{0, 0.52f, 0.02f}, {0, 0.62f, 0.3f}, {0, 0.2f, 0.3f}, {0, 0.32f, 0.02f}};
  Slab(b, blade, 0.025f);
  b.tint = Own(1.f, 1.f, 1.f);
  b.Box({0, 0.41f, 0.3f}, {0.06f, 0.44f, 0.03f});  // the bright edge
  b.tint = kDark;
  b.Box({0, 0.45f, -0.04f}, {0.07f, 0.12f, 0.08f});
}

// A rocket launcher on the shoulder: a long olive tube with the red warhead showing at the front.
void Rocket(MeshBuilder& b) {
  b.tint = Own(0.36f, 0.46f, 0.22f);
  b.Cylinder({0, 0.14f, -0.46f}, {0, 0.14f, 0.58f}, 0.1f, 0.1f, 8);
  b.tint = Own(0.9f, 0.16f, 0.12f);
  b.Cylinder({0, 0.14f, 0.58f}, {0, 0.14f, 0.82f}, 0.085f, 0.f, 8);
  b.tint = kDark;
  b.Cylinder({0, 0.14f, -0.5f}, {0, 0.14f, -0.46f}, 0.12f, 0.12f, 8);
  b.Box({0.11f, 0.22f, 0.1f}, {0.06f, 0.08f, 0.12f});
  Grip(b, kDark);
}

// A plasma gun: purple body, a glowing pink core on top and a ball of plasma between two prongs.
void Plasma(MeshBuilder& b) {
  b.tint = Own(0.5f, 0.18f, 0.85f);
  b.Box({0, 0.07f, 0.06f}, {0.16f, 0.15f, 0.44f});
  b.tint = kDark;
  for (float x : {-0.06f, 0.06f}) b.Box({x, 0.08f, 0.42f}, {0.035f, 0.06f, 0.3f});
  b.tint = Own(1.f, 0.45f, 1.f);
  b.Sphere({0, 0.18f, 0.04f}, 0.09f, 3, 6);
  b.Sphere({0, 0.08f, 0.5f}, 0.06f, 3, 6);
  Grip(b, kDark);
}

// ---- Shots (nose along +Z) ----------------------------------------------------------------------

// A tracer: a streak in the material's colour, thin at its tail, with a white-hot head. Light, for
// a crowd fires thousands of them.
void Tracer(MeshBuilder& b, const Vec3& at, float length, float radius) {
  b.tint = kMaterial;
  b.Cylinder(at + Vec3(0, 0, -length), at, radius * 0.45f, radius, kSides);
  b.tint = kHot;
  b.Sphere(at + Vec3(0, 0, 0.03f), radius * 1.3f, 3, kSides, Vec3(1.f, 1.f, 1.6f));
}

}  // namespace

GeneratedMesh GunModelMesh(int weapon) {
  GeneratedMesh m;
  MeshBuilder b(m);
  switch (weapon) {
    case 1:
      Triple(b);
      break;
    case 2:
      Rifle(b);
      break;
    case 3:
      Smg(b);
      break;
    case 4:
      Flame(b);
      break;
    case 5:
      Grenade(b);
      break;
    case 6:
      Shotgun(b);
      break;
    case 7:
      Laser(b);
      break;
    case 8:
      Minigun(b);
      break;
    case 9:
      Sniper(b);
      break;
    case 10:
      Axe(b);
      break;
    case 11:
      Rocket(b);
      break;
    case 12:
      Plasma(b);
      break;
    default:
      Pistol(b);
      break;
  }
  return m;
}

GeneratedMesh ShotMesh(int type) {
  GeneratedMesh m;
  MeshBuilder b(m);
  switch (type) {
    case 1:  // a pointed slug (the triple gun fires three at once)
      b.tint = kMaterial;
      b.Cylinder({0, 0, -0.34f}, {0, 0, 0.02f}, 0.03f, 0.07f, kSides);
      b.tint = kHot;
      b.Cylinder({0, 0, 0.02f}, {0, 0, 0.16f}, 0.07f, 0.f, kSides);
      break;
    case 2:  // a long thin rifle tracer
      Tracer(b, Vec3(0.f), 0.85f, 0.045f);
      break;
    case 3:  // a burst: two short tracers one behind the other
      Tracer(b, Vec3(0.f), 0.18f, 0.05f);
      Tracer(b, Vec3(0, 0, -0.42f), 0.18f, 0.05f);
      break;
    case 4:  // a fireball with a yellow heart and embers trailing behind
      b.tint = kMaterial;
      b.Sphere({0, 0, 0}, 0.24f, 4, 7, Vec3(1.f, 1.f, 1.3f));
      b.Sphere({0.06f, 0.04f, -0.34f}, 0.13f, 3, 5);
      b.Sphere({-0.05f, -0.03f, -0.56f}, 0.08f, 3, 5);
      b.tint = Own(1.f, 0.9f, 0.3f);
      b.Sphere({0, 0, 0.1f}, 0.15f, 3, 6);
      break;
    case 5:  // the thrown grenade
      Grenade(b);
      break;
    case 6:  // a spread of pellets
      for (const Vec3& at : {Vec3(0, 0, 0), Vec3(-0.16f, 0.04f, -0.1f), Vec3(0.16f, 0.04f, -0.1f),
                             Vec3(-0.08f, -0.1f, -0.2f), Vec3(0.08f, -0.1f, -0.2f)}) {
        b.tint = kMaterial;
        b.Sphere(at, 0.07f, 2, 5);
      }
      break;
    case 7:  // a laser bolt: a long thin beam round a white core
      b.tint = kMaterial;
      b.Cylinder({0, 0, -1.1f}, {0, 0, 0.1f}, 0.06f, 0.06f, kSides);
      b.tint = kHot;
      b.Cylinder({0, 0, -1.0f}, {0, 0, 0.14f}, 0.028f, 0.028f, 4);
      break;
    case 8:  // a fat minigun round
      Tracer(b, Vec3(0.f), 0.5f, 0.08f);
      break;
    case 9:  // a sniper's needle: a sharp bright spike
      b.tint = kMaterial;
      b.Cylinder({0, 0, -0.6f}, {0, 0, 0.1f}, 0.02f, 0.045f, kSides);
      b.tint = kHot;
      b.Cylinder({0, 0, 0.1f}, {0, 0, 0.34f}, 0.045f, 0.f, kSides);
      break;
    case 10:  // the thrown axe
      Axe(b);
      break;
    case 11:  // a rocket: red nose, white body, fins and its exhaust flame
      b.tint = Own(0.92f, 0.92f, 0.9f);
      b.Cylinder({0, 0, -0.32f}, {0, 0, 0.18f}, 0.08f, 0.08f, kSides);
      b.tint = kMaterial;
      b.Cylinder({0, 0, 0.18f}, {0, 0, 0.4f}, 0.08f, 0.f, kSides);
      for (int k = 0; k < 4; ++k) {
        const float a = kTau * static_cast<float>(k) / 4.f;
        b.Box({0.1f * std::cos(a), 0.1f * std::sin(a), -0.26f}, {k % 2 ? 0.02f : 0.1f, k % 2 ? 0.1f : 0.02f, 0.14f});
      }
      b.tint = Own(1.f, 0.62f, 0.12f);
      b.Cylinder({0, 0, -0.34f}, {0, 0, -0.58f}, 0.07f, 0.f, kSides);
      break;
    case 12:  // a ball of plasma in a ring
      b.tint = kMaterial;
      b.Sphere({0, 0, 0}, 0.2f, 4, 7);
      b.Cylinder({0, 0, -0.02f}, {0, 0, 0.02f}, 0.3f, 0.3f, 10, false);
      b.tint = kHot;
      b.Sphere({0, 0, 0.04f}, 0.11f, 3, 6);
      break;
    default:  // a short pistol round
      Tracer(b, Vec3(0.f), 0.4f, 0.08f);
      break;
  }
  return m;
}

}  // namespace hc::app
