/*
 * Builds the game's models from code and hands them out by name. A lookup runs the name's
 * generator on first request, keeps the result in a cache and returns a reference to the cached
 * mesh; registering a name drops its cached copy. Each generator fills one mesh through a
 * MeshBuilder, whose shapes all end in Vertex, so positions, normals, tints and bones grow in step
 * while the indices are appended beside them. The builder's tint, bone, placement and detail are
 * sticky: they apply to every shape added after they are set, so the order of statements in a
 * generator matters. Front faces wind counter-clockwise seen from outside.
 */
#include "app/lib/ProceduralMeshes.h"

#include <cmath>
#include <map>
#include <memory>

#include "app/lib/StickFigure.h"
#include "app/lib/WeaponLookMeshes.h"
#include "core/GameMeshes.h"
#include "core/WeaponLooks.h"
#include "platform/render/MeshRenderer.h"

namespace hc::app {
namespace {
constexpr float kPi = 3.14159265f;

// Any unit vector perpendicular to v.
Vec3 Perpendicular(const Vec3& v) {
  // Expects v to be a unit vector. Crossing with up would shrink towards zero as v nears vertical,
  // so from |y| = 0.9 on the X axis is used instead. For v = (0, 1, 0) the result is (0, 0, 1).
  const Vec3 other = std::abs(v.y) < 0.9f ? kUp : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(other, v));
}
}  // namespace

// Adds one corner to all four per-vertex arrays and returns its index. Every shape goes through
// here, so the arrays stay the same length; pushing to just one of them elsewhere would pair
// vertices with the wrong tint or bone.
uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec3& n) {
  const Vec3 wp = Vec3(placement * Vec4(p, 1.f));
  // The inverse transpose keeps normals perpendicular to their surface when the placement scales
  // unevenly; it requires an invertible placement.
  Vec3 wn = glm::mat3(glm::transpose(glm::inverse(placement))) * n;
  const float len = glm::length(wn);
  // A zero-length normal falls back to up. A NaN one does too, as its length fails the comparison,
  // which covers triangles with no area.
  wn = len > 1e-9f ? wn / len : kUp;
  m_.data.positions.push_back(wp);
  m_.data.normals.push_back(wn);
  m_.tint.push_back(tint);
  m_.bone.push_back(bone);
  return static_cast<uint32_t>(m_.data.positions.size() - 1);
}

// The normal follows from the corner order, so swapping two corners turns the face round. Each
// corner gets a vertex of its own, which keeps the edges hard.
void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  auto& idx = m_.data.indices;
  idx.push_back(Vertex(a, n));
  idx.push_back(Vertex(b, n));
  idx.push_back(Vertex(c, n));
}

// Corners go round the outline. The normal comes from the first three only and the split runs from
// a to c, so the four should lie in one plane.
void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const uint32_t i0 = Vertex(a, n), i1 = Vertex(b, n), i2 = Vertex(c, n), i3 = Vertex(d, n);
  auto& idx = m_.data.indices;
  idx.insert(idx.end(), {i0, i1, i2, i0, i2, i3});
}

// c is the centre and s the full size, not the half size. The faces share no vertices: 24 in all,
// so each side is shaded flat.
void MeshBuilder::Box(const Vec3& c, const Vec3& s) {
  const Vec3 h = s * 0.5f;
  const Vec3 p[8] = {c + Vec3(-h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, -h.z), c + Vec3(h.x, h.y, -h.z),
                     c + Vec3(-h.x, h.y, -h.z),  c + Vec3(-h.x, -h.y, h.z), c + Vec3(h.x, -h.y, h.z),
                     c + Vec3(h.x, h.y, h.z),    c + Vec3(-h.x, h.y, h.z)};
  Quad(p[0], p[3], p[2], p[1]);  // -z
  Quad(p[4], p[5], p[6], p[7]);  // +z
  Quad(p[0], p[4], p[7], p[3]);  // -x
  Quad(p[1], p[2], p[6], p[5]);  // +x
  Quad(p[3], p[7], p[6], p[2]);  // +y
  Quad(p[0], p[1], p[5], p[4]);  // -y
}

// Scales a segment count by the detail, rounding to nearest but never below 3, or below n itself
// when n is smaller. At detail 0.5, 12 gives 6; at 0.25, 5 gives 1.75 + 0.5, cut to 2, then raised
// to 3.
int MeshBuilder::Segments(int n) const {
  if (detail == 1.f) return n;
  return std::max(std::min(n, 3), static_cast<int>(static_cast<float>(n) * detail + 0.5f));
}

// Adds a tube from a to b with its own radius at each end; a radius of 0 makes that end the tip of
// a cone.
void MeshBuilder::Cylinder(const Vec3& a, const Vec3& b, float ra, float rb, int segments, bool caps) {
  segments = Segments(segments);
  const Vec3 axis = b - a;
  const float len = glm::length(axis);
  // Coinciding ends give no axis to divide by, and fewer than three sides enclose nothing, so no
  // vertices are added.
  if (len < 1e-6f || segments < 3) return;
  const Vec3 dir = axis / len;
  const Vec3 u = Perpendicular(dir), v = glm::cross(dir, u);
  const uint32_t base = static_cast<uint32_t>(m_.data.positions.size());
  // Tilts the side normals towards the narrower end. A cone 1 long going from radius 0.5 to 0 has
  // slope 0.5, so its normals are radial + 0.5 * dir before normalising; equal radii give 0.
  const float slope = (ra - rb) / len;
  // Runs one step past the last side, so the first column is repeated at the seam: 3 sides make 4
  // columns and 8 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float ang = 2 * kPi * i / segments;
    const Vec3 radial = u * std::cos(ang) + v * std::sin(ang);
    const Vec3 n = glm::normalize(radial + dir * slope);
    Vertex(a + radial * ra, n);
    Vertex(b + radial * rb, n);
  }
  auto& idx = m_.data.indices;
  for (int i = 0; i < segments; ++i) {
    // Vertices alternate between the a end and the b end, so the next column starts 2 further on.
    // This depends on the push order in the loop above.
    const uint32_t a0 = base + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
    // Outward winding: going around u -> v with dir up is counter-clockwise seen from outside.
    idx.insert(idx.end(), {a0, b1, b0, a0, a1, b1});
  }
  if (caps) {
    // Without this, detail 0.5 would give a 12-sided tube 6 sides but its caps only 3. The old
    // value has to be put back, as later shapes read it.
    const float kept = detail;  // the caps match the sides already scaled
    detail = 1.f;
    // The caps face away from each other and bring their own vertices, so the rim stays a sharp
    // edge. A tip of radius 0 needs none.
    if (ra > 0) Disc(a, ra, -dir, segments);
    if (rb > 0) Disc(b, rb, dir, segments);
    detail = kept;
  }
}

// Adds a flat fan visible from the side the normal points to; the normal may have any length but
// zero.
void MeshBuilder::Disc(const Vec3& c, float r, const Vec3& normal, int segments) {
  segments = Segments(segments);
  const Vec3 n = glm::normalize(normal);
  const Vec3 u = Perpendicular(n), v = glm::cross(n, u);
  const uint32_t center = Vertex(c, n);
  const uint32_t first = static_cast<uint32_t>(m_.data.positions.size());
  for (int i = 0; i < segments; ++i) {
    const float ang = 2 * kPi * i / segments;
    Vertex(c + (u * std::cos(ang) + v * std::sin(ang)) * r, n);
  }
  auto& idx = m_.data.indices;
  for (int i = 0; i < segments; ++i) {
    // The modulo joins the last triangle to the first rim vertex. No seam copy is needed, since
    // the whole disc shares one normal.
    const uint32_t p0 = first + i, p1 = first + (i + 1) % segments;
    idx.insert(idx.end(), {center, p0, p1});
  }
}

// Adds a ball as a grid of rings + 1 rows by segments + 1 columns. 3 rings and 4 segments make 20
// vertices. The stretch scales each axis about c and must have no zero component, because the
// normals divide by it.
void MeshBuilder::Sphere(const Vec3& c, float r, int rings, int segments, const Vec3& stretch) {
  if (detail != 1.f) {
    rings = std::max(std::min(rings, 2), static_cast<int>(static_cast<float>(rings) * detail + 0.5f));
    segments = Segments(segments);
  }
  if (rings < 2 || segments < 3) return;
  const uint32_t base = static_cast<uint32_t>(m_.data.positions.size());
  for (int i = 0; i <= rings; ++i) {
    const float phi = kPi * i / rings;  // from the top
    for (int j = 0; j <= segments; ++j) {
      const float th = 2 * kPi * j / segments;
      const Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      // Positions are multiplied by the stretch but normals divided by it, as a flattened ball's
      // surface turns towards the short axis.
      Vertex(c + n * r * stretch, glm::normalize(n / stretch));
    }
  }
  auto& idx = m_.data.indices;
  const uint32_t row = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // a and b are neighbours on one row, cc and d lie below them on the next. At the poles a
      // whole row falls on one point, so one triangle of each pair there has practically no area.
      const uint32_t a = base + i * row + j, b = a + 1, cc = a + row, d = cc + 1;
      idx.insert(idx.end(), {a, b, d, a, d, cc});
    }
}

// a and b are the centres of the end balls, so the full length is |b - a| + 2r. The tube needs no
// caps because whole spheres close its ends.
void MeshBuilder::Capsule(const Vec3& a, const Vec3& b, float r, int segments) {
  Cylinder(a, b, r, r, segments, false);
  Sphere(a, r, segments / 2, segments);
  Sphere(b, r, segments / 2, segments);
}

namespace {

using Gen = std::map<std::string, MeshGenerator>;

// `detail` 1 is the close-up figure; 0 the far one (a crowd at the back of the view).
GeneratedMesh StickFigureMesh(int detail) {
  // Each part is modelled around the origin of its own bone, not in figure space: torso and head
  // both sit near zero and would overlap without their bones' transforms. Set the bone before
  // adding the part that belongs to it.
  GeneratedMesh m;
  MeshBuilder b(m);
  using namespace Skeleton;
  const int seg = detail ? 5 : 3;
  b.bone = Bone::Torso;
  b.Cylinder({0, -0.06f, 0}, {0, 0.56f, 0}, 0.12f, 0.1f, seg);
  b.bone = Bone::Head;
  if (detail)
    b.Sphere({0, 0.2f, 0}, 0.2f, 4, 6);
  else
    b.Sphere({0, 0.2f, 0}, 0.2f, 3, 4);
  for (int side = 0; side < 2; ++side) {
    b.bone = side ? Bone::UpperArmR : Bone::UpperArmL;
    // Limb tubes are left open and start slightly above their own origin, so that the pieces reach
    // into one another at the joints.
    b.Cylinder({0, 0.04f, 0}, kElbow - Vec3(0, 0.02f, 0), 0.06f, 0.055f, seg, false);
    b.bone = side ? Bone::ForeArmR : Bone::ForeArmL;
    // The far figure leaves out the forearm's caps, and below it the feet, to save triangles in a
    // crowd.
    b.Cylinder({0, 0.02f, 0}, {0, -0.36f, 0}, 0.055f, 0.06f, seg, detail != 0);
    b.bone = side ? Bone::ThighR : Bone::ThighL;
    b.Cylinder({0, 0.04f, 0}, kKnee - Vec3(0, 0.02f, 0), 0.08f, 0.065f, seg, false);
    b.bone = side ? Bone::ShinR : Bone::ShinL;
    b.Cylinder({0, 0.03f, 0}, {0, -0.45f, 0}, 0.065f, 0.055f, seg, false);
    // The foot is added while the shin is still the current bone, so it moves with the shin.
    if (detail) b.Box({0, -0.47f, 0.05f}, {0.12f, 0.07f, 0.22f});
  }
  return m;
}

GeneratedMesh RoadMesh() {
  // 1 wide, 1 long, surface at y = 0, kerbs striped red and white along both edges.
  GeneratedMesh m;
  MeshBuilder b(m);
  // Centred at -0.1 and 0.2 high, which puts the top exactly at y = 0.
  b.Box({0, -0.1f, 0}, {1.f, 0.2f, 1.f});
  const int stripes = 40;
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < stripes; ++i) {
      b.tint = (i % 2) ? Vec4(1, 1, 1, 1) : Vec4(0.92f, 0.22f, 0.2f, 1);
      // Each stripe is 1/40 = 0.025 long. The first starts at -0.5 and its box is centred half a
      // stripe on, at -0.4875.
      const float z0 = -0.5f + float(i) / stripes;
      b.Box({side * 0.49f, 0.005f, z0 + 0.5f / stripes}, {0.02f, 0.03f, 1.f / stripes});
    }
  }
  // Centre dashes.
  b.tint = Vec4(1, 1, 1, 0.55f);
  // Twenty dashes, one for every two kerb stripes. Each is 0.015 long in a 0.05 step and its top
  // is at 0.004, just above the road so the two surfaces don't coincide.
  for (int i = 0; i < stripes / 2; ++i) {
    const float z0 = -0.5f + float(2 * i) / stripes;
    b.Box({0, 0.002f, z0 + 0.5f / stripes}, {0.012f, 0.004f, 0.6f / stripes});
  }
  return m;
}

GeneratedMesh GatePanelMesh() {
  // Posts at the sides, a translucent panel (the renderer's colour) between them.
  GeneratedMesh m;
  MeshBuilder b(m);
  // The panel has to come before the tint is set, or it would turn white like the posts. It
  // reaches 0.48 to each side, slightly into posts that begin at 0.47.
  b.Box({0, 0.55f, 0}, {0.96f, 0.9f, 0.05f});
  b.tint = Vec4(1, 1, 1, 1);
  b.Box({-0.49f, 0.5f, 0}, {0.04f, 1.f, 0.12f});
  b.Box({0.49f, 0.5f, 0}, {0.04f, 1.f, 0.12f});
  b.Box({0, 1.0f, 0}, {1.02f, 0.04f, 0.12f});
  return m;
}

// A roadside building, 8 x 14 x 8 units with its base at the origin, in one of three styles:
// 0 an office block with a flat roof, a parapet and a roof box; 1 a brick house with a pitched
// roof; 2 a pale tower with a band of dark glass and a stepped top. The colours are the mesh's own.
GeneratedMesh BuildingMesh(int style) {
  // The style indexes the wall colours directly, so it must be 0, 1 or 2.
  GeneratedMesh m;
  MeshBuilder b(m);
  const Vec4 walls[3] = {{0.86f, 0.82f, 0.72f, 1}, {0.72f, 0.38f, 0.3f, 1}, {0.78f, 0.84f, 0.9f, 1}};
  const Vec4 glass{0.22f, 0.32f, 0.46f, 1}, frame{0.95f, 0.95f, 0.93f, 1}, roof{0.36f, 0.36f, 0.4f, 1};
  const float w = 8.f, h = style == 1 ? 9.f : 14.f;
  b.tint = walls[style];
  b.Box({0, h * 0.5f, 0}, {w, h, w});
  // Windows on all four walls, a door on the one facing -Z.
  const float out = w * 0.5f + 0.03f;
  for (int face = 0; face < 4; ++face) {
    // Windows are laid out once for the -Z wall and turned a quarter circle per face; face 0 stays
    // on -Z, where the door goes.
    b.placement = glm::rotate(Mat4(1.f), kPi * 0.5f * face, kUp);
    // A row is added only if it fits under the wall's top. At height 14 the rows start at 2.2,
    // 4.6, 7.0, 9.4 and 11.8; at height 9 only the first three fit.
    for (float y = 2.2f; y + 1.6f < h; y += 2.4f)
      for (float x = -2.7f; x <= 2.8f; x += 1.8f) {
        // Drops the columns at x = -0.9 and 0.9 of the lowest row, whose frames would overlap the
        // door.
        if (face == 0 && y < 3.f && std::abs(x) < 1.f) continue;  // the door's place
        b.tint = frame;
        b.Quad({x - 0.6f, y - 0.05f, -out}, {x - 0.6f, y + 1.45f, -out}, {x + 0.6f, y + 1.45f, -out},
               {x + 0.6f, y - 0.05f, -out});
        b.tint = glass;
        // The glass lies 0.01 further out than its frame, so it shows in front and leaves a 0.1
        // border.
        b.Quad({x - 0.5f, y + 0.05f, -out - 0.01f}, {x - 0.5f, y + 1.35f, -out - 0.01f},
               {x + 0.5f, y + 1.35f, -out - 0.01f}, {x + 0.5f, y + 0.05f, -out - 0.01f});
      }
  }
  // The last face left a 270 degree turn here, which would also turn the door and roof.
  b.placement = Mat4(1.f);
  b.tint = Vec4(0.3f, 0.22f, 0.16f, 1);
  b.Box({0, 1.2f, -w * 0.5f - 0.02f}, {1.4f, 2.4f, 0.08f});
  b.tint = roof;
  if (style == 0) {
    b.Box({0, h + 0.35f, -w * 0.5f + 0.2f}, {w, 0.7f, 0.4f});
    b.Box({0, h + 0.35f, w * 0.5f - 0.2f}, {w, 0.7f, 0.4f});
    b.Box({-w * 0.5f + 0.2f, h + 0.35f, 0}, {0.4f, 0.7f, w});
    b.Box({w * 0.5f - 0.2f, h + 0.35f, 0}, {0.4f, 0.7f, w});
    b.tint = Vec4(0.7f, 0.72f, 0.74f, 1);
    b.Box({1.5f, h + 0.8f, 1.f}, {2.4f, 1.6f, 2.f});
  } else if (style == 1) {
    // The roof overhangs the walls by 0.4. With walls 9 high the ridge is at 12.6.
    const float r = w * 0.5f + 0.4f, top = h + 3.6f;
    b.tint = Vec4(0.55f, 0.2f, 0.16f, 1);
    b.Quad({-r, h, r}, {0, top, r}, {0, top, -r}, {-r, h, -r});
    b.Quad({r, h, -r}, {0, top, -r}, {0, top, r}, {r, h, r});
    b.tint = walls[1];
    // The gables stop 0.3 below the ridge so they stay under the roof's slopes.
    b.Triangle({-w * 0.5f, h, -w * 0.5f}, {0, top - 0.3f, -w * 0.5f}, {w * 0.5f, h, -w * 0.5f});
    b.Triangle({w * 0.5f, h, w * 0.5f}, {0, top - 0.3f, w * 0.5f}, {-w * 0.5f, h, w * 0.5f});
    b.tint = Vec4(0.45f, 0.3f, 0.25f, 1);
    b.Box({2.f, top - 0.6f, 1.5f}, {0.8f, 2.f, 0.8f});  // chimney
  } else {
    b.Box({0, h + 0.6f, 0}, {w - 1.6f, 1.2f, w - 1.6f});
    b.tint = glass;
    b.Box({0, h + 1.6f, 0}, {w - 3.2f, 0.8f, w - 3.2f});
    b.tint = Vec4(0.8f, 0.2f, 0.2f, 1);
    b.Cylinder({0, h + 2.f, 0}, {0, h + 4.f, 0}, 0.08f, 0.05f, 6);  // mast
  }
  return m;
}

// A tree about 5 units tall: a trunk and two or three blobs of leaves (style 0 round, 1 a fir).
GeneratedMesh TreeMesh(int style) {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.tint = Vec4(0.45f, 0.31f, 0.2f, 1);
  b.Cylinder({0, 0, 0}, {0, 2.f, 0}, 0.22f, 0.16f, 7);
  if (style == 0) {
    b.tint = Vec4(0.27f, 0.58f, 0.24f, 1);
    b.Sphere({0, 3.1f, 0}, 1.5f, 4, 7);
    b.tint = Vec4(0.33f, 0.66f, 0.28f, 1);
    b.Sphere({0.6f, 3.9f, 0.3f}, 1.0f, 3, 6);
  } else {
    b.tint = Vec4(0.16f, 0.44f, 0.26f, 1);
    // The second cone starts at 3.0, inside this one, which ends at 4.2, so the two tiers overlap
    // without a gap.
    b.Cylinder({0, 1.4f, 0}, {0, 4.2f, 0}, 1.5f, 0.2f, 8);
    b.tint = Vec4(0.2f, 0.5f, 0.3f, 1);
    b.Cylinder({0, 3.f, 0}, {0, 5.4f, 0}, 1.1f, 0.f, 8);
  }
  return m;
}

// A low grey boulder, about 1.6 units across.
GeneratedMesh RockMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.tint = Vec4(0.56f, 0.56f, 0.58f, 1);
  // The flattened ball is 0.48 in half height around y = 0.35, so its underside sinks to -0.13 and
  // the rock sits in the ground.
  b.Sphere({0, 0.35f, 0}, 0.8f, 4, 6, Vec3(1.f, 0.6f, 0.8f));
  b.tint = Vec4(0.5f, 0.5f, 0.52f, 1);
  b.Sphere({0.6f, 0.25f, 0.3f}, 0.45f, 3, 5, Vec3(1.f, 0.7f, 1.f));
  return m;
}

GeneratedMesh HammerMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.tint = Vec4(0.55f, 0.36f, 0.2f, 1);
  b.Cylinder({0, 0, 0}, {0, 2.f, 0}, 0.08f, 0.08f, 8);
  b.tint = Vec4(0, 0, 0, 0);
  // Turns (x, y) into (-y, x): the ends (1.9, -0.5) and (1.9, 0.5) land at (0.5, 1.9) and (-0.5,
  // 1.9), a level head near the top of the handle.
  b.placement = glm::rotate(Mat4(1.f), kPi / 2, Vec3(0, 0, 1));
  b.Cylinder({1.9f, -0.5f, 0}, {1.9f, 0.5f, 0}, 0.35f, 0.35f, 12);
  return m;
}

GeneratedMesh SawMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.Cylinder({0, 0, -0.03f}, {0, 0, 0.03f}, 0.42f, 0.42f, 24);
  const int teeth = 16;
  for (int i = 0; i < teeth; ++i) {
    // A tooth starts at a0, peaks half a pitch later at a1 and ends another half pitch on, exactly
    // where the next one starts.
    const float a0 = 2 * kPi * i / teeth, a1 = 2 * kPi * (i + 0.5f) / teeth;
    const Vec3 p0{0.42f * std::cos(a0), 0.42f * std::sin(a0), 0}, p1{0.5f * std::cos(a1), 0.5f * std::sin(a1), 0};
    const Vec3 p2{0.42f * std::cos(a1 + kPi / teeth), 0.42f * std::sin(a1 + kPi / teeth), 0};
    // One triangle per side of the blade, wound opposite ways so that each faces outward.
    b.Triangle(p0 + Vec3(0, 0, -0.03f), p2 + Vec3(0, 0, -0.03f), p1 + Vec3(0, 0, -0.03f));
    b.Triangle(p0 + Vec3(0, 0, 0.03f), p1 + Vec3(0, 0, 0.03f), p2 + Vec3(0, 0, 0.03f));
  }
  b.tint = Vec4(0.3f, 0.3f, 0.3f, 1);
  b.Cylinder({0, 0, -0.05f}, {0, 0, 0.05f}, 0.08f, 0.08f, 10);
  return m;
}

GeneratedMesh SpikesMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.tint = Vec4(0.35f, 0.35f, 0.38f, 1);
  b.Box({0, 0.03f, 0}, {1.f, 0.06f, 1.f});
  b.tint = Vec4(0, 0, 0, 0);
  // The centres run from -0.375 to 0.375, the middles of a 4 by 4 grid on the unit plate.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      b.Cylinder({-0.375f + i * 0.25f, 0.06f, -0.375f + j * 0.25f}, {-0.375f + i * 0.25f, 0.4f, -0.375f + j * 0.25f},
                 0.08f, 0.f, 6);
  return m;
}

GeneratedMesh AircraftMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.Capsule({0, 0, -0.8f}, {0, 0, 0.7f}, 0.18f, 10);
  b.Box({0, 0, 0.05f}, {2.2f, 0.05f, 0.45f});       // wings
  b.Box({0, 0.05f, -0.85f}, {0.8f, 0.04f, 0.25f});  // tail plane
  b.Box({0, 0.25f, -0.85f}, {0.04f, 0.4f, 0.25f});  // fin
  b.tint = Vec4(0.2f, 0.3f, 0.4f, 1);
  b.Sphere({0, 0.12f, 0.45f}, 0.12f, 4, 8, {1, 0.8f, 1.6f});  // canopy
  return m;
}

GeneratedMesh MissileMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.Cylinder({0, 0, -0.45f}, {0, 0, 0.3f}, 0.07f, 0.07f, 8);
  b.tint = Vec4(0.9f, 0.2f, 0.15f, 1);
  // Uncapped, as its base sits on the body's front cap.
  b.Cylinder({0, 0, 0.3f}, {0, 0, 0.5f}, 0.07f, 0.f, 8, false);
  b.Box({0, 0, -0.4f}, {0.3f, 0.02f, 0.12f});
  b.Box({0, 0, -0.4f}, {0.02f, 0.3f, 0.12f});
  return m;
}

// The air support aircraft: the body takes the material's colour, glass and engines their own.
GeneratedMesh AirSupportPlaneMesh(int model) {
  GeneratedMesh m;
  MeshBuilder b(m);
  const Vec4 glass(0.15f, 0.25f, 0.35f, 1), metal(0.25f, 0.27f, 0.3f, 1), glow(1.f, 0.55f, 0.15f, 1);
  // Models 0 to 3 have their own case; 4 and any other number get the flying wing. All point their
  // nose along +Z.
  switch (model) {
    case 0:  // propeller plane: straight wings, round nose, tail fin
      b.Capsule({0, 0, -1.3f}, {0, 0, 1.1f}, 0.3f, 12);
      b.Box({0, -0.05f, 0.2f}, {3.4f, 0.08f, 0.6f});
      b.Box({0, 0.05f, -1.3f}, {1.3f, 0.06f, 0.35f});
      b.Box({0, 0.4f, -1.3f}, {0.06f, 0.7f, 0.35f});
      b.tint = glass;
      b.Sphere({0, 0.22f, 0.5f}, 0.2f, 4, 8, {1, 0.8f, 1.8f});
      b.tint = metal;
      b.Cylinder({0, 0, 1.3f}, {0, 0, 1.5f}, 0.16f, 0.05f, 8);
      break;
    case 1:  // helicopter: round cabin, thin tail boom, skids, rotor mast
      b.Sphere({0, 0, 0.3f}, 0.7f, 6, 12, {1, 0.85f, 1.4f});
      b.Cylinder({0, 0.1f, -0.5f}, {0, 0.25f, -2.2f}, 0.22f, 0.08f, 8);
      b.Box({0.15f, 0.45f, -2.2f}, {0.05f, 0.6f, 0.3f});
      b.tint = glass;
      b.Sphere({0, 0.1f, 0.95f}, 0.42f, 4, 8, {1, 0.8f, 0.7f});
      b.tint = metal;
      b.Box({-0.45f, -0.75f, 0.3f}, {0.06f, 0.06f, 1.6f});
      b.Box({0.45f, -0.75f, 0.3f}, {0.06f, 0.06f, 1.6f});
      b.Box({-0.45f, -0.55f, 0.3f}, {0.04f, 0.4f, 0.06f});
      b.Box({0.45f, -0.55f, 0.3f}, {0.04f, 0.4f, 0.06f});
      b.Cylinder({0, 0.55f, 0.3f}, {0, 0.8f, 0.3f}, 0.06f, 0.06f, 6);
      break;
    case 2:  // jet fighter: pointed nose, swept delta wings, twin fins, glowing exhaust
      b.Cylinder({0, 0, -1.4f}, {0, 0, 0.9f}, 0.28f, 0.24f, 10);
      b.Cylinder({0, 0, 0.9f}, {0, 0, 1.8f}, 0.24f, 0.f, 10, false);
      // The wings have no thickness. These two triangles face up and the next two repeat them with
      // reversed corners to face down.
      b.Triangle({0, 0, 0.8f}, {1.6f, 0, -1.1f}, {0, 0, -1.1f});
      b.Triangle({0, 0, 0.8f}, {0, 0, -1.1f}, {-1.6f, 0, -1.1f});
      b.Triangle({0, 0, 0.8f}, {0, 0, -1.1f}, {1.6f, 0, -1.1f});
      b.Triangle({0, 0, 0.8f}, {-1.6f, 0, -1.1f}, {0, 0, -1.1f});
      b.Box({0.3f, 0.4f, -1.1f}, {0.05f, 0.6f, 0.5f});
      b.Box({-0.3f, 0.4f, -1.1f}, {0.05f, 0.6f, 0.5f});
      b.tint = glass;
      b.Sphere({0, 0.22f, 0.7f}, 0.18f, 4, 8, {1, 0.8f, 2.4f});
      b.tint = glow;
      // Placed 0.02 behind the body's rear cap so the glow isn't hidden by it.
      b.Disc({0, 0, -1.42f}, 0.2f, {0, 0, -1}, 10);
      break;
    case 3:  // bomber: long body, wide wings with four engines
      b.Capsule({0, 0, -1.8f}, {0, 0, 1.4f}, 0.36f, 12);
      b.Box({0, 0, 0.1f}, {4.6f, 0.1f, 0.8f});
      b.Box({0, 0.05f, -1.8f}, {1.8f, 0.06f, 0.45f});
      b.Box({0, 0.5f, -1.8f}, {0.06f, 0.9f, 0.45f});
      b.tint = metal;
      for (const float x : {-1.6f, -0.85f, 0.85f, 1.6f})
        b.Cylinder({x, -0.12f, -0.2f}, {x, -0.12f, 0.7f}, 0.16f, 0.13f, 8);
      b.tint = glass;
      b.Sphere({0, 0.18f, 1.3f}, 0.24f, 4, 8, {1, 0.8f, 1.4f});
      break;
    default:  // flying wing: one flat arrowhead, no tail
      // The upper and lower skins meet at the wing tips, where both are at y = 0.
      b.Triangle({0, 0.12f, 1.5f}, {2.4f, 0, -1.2f}, {0, 0.12f, -0.7f});
      b.Triangle({0, 0.12f, 1.5f}, {0, 0.12f, -0.7f}, {-2.4f, 0, -1.2f});
      b.Triangle({0, -0.08f, 1.5f}, {0, -0.08f, -0.7f}, {2.4f, 0, -1.2f});
      b.Triangle({0, -0.08f, 1.5f}, {-2.4f, 0, -1.2f}, {0, -0.08f, -0.7f});
      b.Sphere({0, 0.05f, 0.3f}, 0.4f, 4, 10, {1.2f, 0.45f, 2.4f});
      b.tint = glass;
      b.Sphere({0, 0.2f, 0.7f}, 0.16f, 4, 8, {1.4f, 0.6f, 1.6f});
      b.tint = glow;
      b.Disc({-0.4f, 0, -0.8f}, 0.12f, {0, 0, -1}, 8);
      b.Disc({0.4f, 0, -0.8f}, 0.12f, {0, 0, -1}, 8);
      break;
  }
  return m;
}

GeneratedMesh RotorMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.Box({0, 0, 0}, {1.f, 0.08f, 0.02f});
  b.Box({0, 0, 0}, {0.08f, 1.f, 0.02f});
  return m;
}

GeneratedMesh TruckMesh() {
  GeneratedMesh m;
  MeshBuilder b(m);
  b.Box({0, 1.1f, -0.5f}, {2.f, 1.6f, 2.8f});  // cargo box
  b.tint = Vec4(0.95f, 0.95f, 0.95f, 1);
  b.Box({0, 0.85f, 1.45f}, {1.9f, 1.1f, 1.0f});  // cab
  b.tint = Vec4(0.25f, 0.4f, 0.55f, 1);
  b.Box({0, 1.1f, 1.96f}, {1.6f, 0.45f, 0.02f});  // windscreen
  b.tint = Vec4(0.12f, 0.12f, 0.12f, 1);
  // Radius 0.35 at height 0.35 makes the wheels touch y = 0, and they stand out 0.05 beyond the
  // cargo box.
  for (float z : {-1.3f, 1.3f})
    for (float x : {-1.f, 1.f}) b.Cylinder({x * 1.05f, 0.35f, z}, {x * 0.85f, 0.35f, z}, 0.35f, 0.35f, 12);
  return m;
}

// The table of generators, filled with the built-in ones on first use. It is returned by reference
// so that registration can add to it or replace entries; no mesh is built until one is asked for.
Gen& Generators() {
  static Gen gens = [] {
    Gen g;
    g[GameMeshes::kStickFigure] = [] { return StickFigureMesh(1); };
    g[kStickFigureFar] = [] { return StickFigureMesh(0); };
    g[MeshNames::kBox] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Box(Vec3(0.f), Vec3(1.f));
      return m;
    };
    g[MeshNames::kSphere] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Sphere(Vec3(0.f), 0.5f, 10, 16);
      return m;
    };
    // The ball centres are 1 apart and the radius is 0.5, so the capsule is 2 high, like the
    // cylinder.
    g[MeshNames::kCapsule] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Capsule({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 16);
      return m;
    };
    g[MeshNames::kCylinder] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Cylinder({0, -1, 0}, {0, 1, 0}, 0.5f, 0.5f, 16);
      return m;
    };
    g[MeshNames::kCone] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Cylinder({0, 0, 0}, {0, 1, 0}, 0.5f, 0.f, 12);
      return m;
    };
    // One-sided and facing up; the quad below it faces -Z.
    g[MeshNames::kPlane] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
      return m;
    };
    g[MeshNames::kQuad] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
      return m;
    };
    g[GameMeshes::kCoin] = [] {
      GeneratedMesh m;
      MeshBuilder(m).Cylinder({0, 0, -0.05f}, {0, 0, 0.05f}, 0.5f, 0.5f, 20);
      return m;
    };
    g[GameMeshes::kBullet] = [] {
      GeneratedMesh m;
      // A tracer: a glowing streak trailing back from a white-hot head, long and thick enough to
      // read at the run camera's distance.
      MeshBuilder b(m);
      b.Capsule({0, 0, -0.6f}, {0, 0, 0.05f}, 0.07f, 6);
      b.tint = Vec4(1.f, 1.f, 0.92f, 0.8f);
      b.Sphere({0, 0, 0.08f}, 0.09f, 4, 6, Vec3(1.f, 1.f, 1.6f));
      return m;
    };
    g[GameMeshes::kRoad] = RoadMesh;
    g[GameMeshes::kGatePanel] = GatePanelMesh;
    g[GameMeshes::kHammer] = HammerMesh;
    g[GameMeshes::kSaw] = SawMesh;
    g[GameMeshes::kSpikes] = SpikesMesh;
    g[GameMeshes::kAircraft] = AircraftMesh;
    g[GameMeshes::kMissile] = MissileMesh;
    // The number becomes the last part of the name. It is captured by value because the lambda
    // runs long after the loop variable is gone.
    for (int model = 0; model < 5; ++model)
      g[std::string(GameMeshes::kAirSupportPlane) + std::to_string(model)] = [model] {
        return AirSupportPlaneMesh(model);
      };
    g[GameMeshes::kRotor] = RotorMesh;
    g[GameMeshes::kTruck] = TruckMesh;
    for (int style = 0; style < 3; ++style)
      g[std::string(GameMeshes::kBuilding) + std::to_string(style)] = [style] { return BuildingMesh(style); };
    for (int style = 0; style < 2; ++style)
      g[std::string(GameMeshes::kTree) + std::to_string(style)] = [style] { return TreeMesh(style); };
    g[GameMeshes::kRock] = RockMesh;
    for (int weapon = 0; weapon < WeaponLooks::kWeaponCount; ++weapon) {
      g[GameMeshes::GunModel(weapon)] = [weapon] { return GunModelMesh(weapon); };
      g[GameMeshes::Shot(weapon)] = [weapon] { return ShotMesh(weapon); };
    }
    g[GameMeshes::kFinishLine] = [] {
      GeneratedMesh m;
      MeshBuilder b(m);
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 10; ++col) {
          // Neighbouring cells differ by one in row + col, so the colours alternate both ways; row
          // 0, column 0 is light.
          b.tint = (row + col) % 2 ? Vec4(0.1f, 0.1f, 0.12f, 1) : Vec4(0.97f, 0.97f, 0.97f, 1);
          const float x0 = -0.5f + col * 0.1f, z0 = -0.5f + row * 0.5f;
          b.Quad({x0, 0, z0}, {x0, 0, z0 + 0.5f}, {x0 + 0.1f, 0, z0 + 0.5f}, {x0 + 0.1f, 0, z0});
        }
      return m;
    };
    return g;
  }();
  return gens;
}

// Built meshes by name, each owned through a pointer, so its address holds when other meshes are
// added.
std::map<std::string, std::unique_ptr<GeneratedMesh>>& Cache() {
  static std::map<std::string, std::unique_ptr<GeneratedMesh>> cache;
  return cache;
}

}  // namespace

// Replaces any generator of the same name. Erasing the cached mesh makes the next Get build the
// new one, but it also ends the life of references that Get returned earlier for this name.
void MeshLibrary::Register(const std::string& name, MeshGenerator generator) {
  Generators()[name] = std::move(generator);
  Cache().erase(name);
}

// Asks whether a generator exists, not whether the mesh has been built. It tells a real mesh from
// the box Get falls back to.
bool MeshLibrary::Has(const std::string& name) { return Generators().count(name) != 0; }

// The reference stays valid until the name is registered again.
const GeneratedMesh& MeshLibrary::Get(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return *it->second;
  auto& gens = Generators();
  auto g = gens.find(name);
  // An unknown name gets the box, which is always in the table, so the recursion ends after one
  // step. Nothing is cached under the unknown name, so registering it later takes effect.
  if (g == gens.end()) return Get(MeshNames::kBox);
  auto mesh = std::make_unique<GeneratedMesh>(g->second());
  // Taken before the pointer moves into the cache; the move transfers ownership and leaves the
  // mesh where it is.
  const GeneratedMesh& ref = *mesh;
  cache.emplace(name, std::move(mesh));
  return ref;
}

// Lists the names in sorted order, the map's own, whether or not their meshes have been built.
std::vector<std::string> MeshLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, g] : Generators()) out.push_back(name);
  return out;
}

}  // namespace hc::app
