/*
 * Draws shop pictures into an ImGui draw list, picking the drawing from the icon's name.
 * DrawShopIcon reduces the target box to a centre and a half-size, and the helpers place their
 * shapes in units of that half-size, so a picture scales with its box. Soldier looks and weapons
 * come from 3D meshes, which are projected, lit and depth-sorted once per number and then kept in
 * a static cache as flat triangles. A draw list has no depth test here, so later shapes cover
 * earlier ones and the order of the calls matters. The caches have no lock, which ties these
 * functions to one thread.
 */
#include "app/window/ShopIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "app/lib/ProceduralMeshes.h"
#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"
#include "core/WeaponLooks.h"
#include "platform/render/Material.h"

namespace hc::app {
namespace {

// Maps picture units to pixels: (0, 0) is the centre, -1 the left or top edge and 1 the right or
// bottom edge of the fitted square.
ImVec2 At(ImVec2 c, float r, float x, float y) { return {c.x + x * r, c.y + y * r}; }

// Scales the colour by the brightness k and clamps before the cast, so a channel above 1 stays at
// 255 instead of spilling into its neighbour. The result is opaque.
ImU32 Rgb(float r, float g, float b, float k = 1.f) {
  return IM_COL32(static_cast<int>(std::clamp(r * k, 0.f, 1.f) * 255.f),
                  static_cast<int>(std::clamp(g * k, 0.f, 1.f) * 255.f),
                  static_cast<int>(std::clamp(b * k, 0.f, 1.f) * 255.f), 255);
}

// The corner rounding is in picture units too, so it shrinks along with the rectangle.
void Rect(ImDrawList* dl, ImVec2 c, float r, float x0, float y0, float x1, float y1, ImU32 col, float round = 0.f) {
  dl->AddRectFilled(At(c, r, x0, y0), At(c, r, x1, y1), col, round * r);
}

// A soldier look, drawn from its figure mesh standing: triangles projected from a three-quarter
// front view, sorted back to front and lit by one light; the body in the troop colour.
struct FlatTri {
  // Used only for sorting. The direction differs by builder: larger is farther in LookTriangles
  // and nearer in WeaponTriangles.
  float depth;
  ImVec2 p[3];
  ImU32 col;
};

// The returned reference stays valid as further looks are added, because std::map does not move
// its elements.
const std::vector<FlatTri>& LookTriangles(int look) {
  static std::map<int, std::vector<FlatTri>> cache;  // in unit space; placed per draw
  auto it = cache.find(look);
  if (it != cache.end()) return it->second;
  std::vector<FlatTri>& out = cache[look];
  const GeneratedMesh& mesh = MeshLibrary::Get(GameMeshes::SoldierLook(look));
  FigurePose pose = EvaluatePose(AnimPose::Idle, 0.f, 0.f);
  Mat4 bones[kBoneCount];
  // The mesh is posed once, at time zero of the idle pose, so the picture does not animate.
  BoneMatrices(pose, bones);
  const float yaw = 0.55f;  // radians, turned towards the viewer's left
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const Vec3 light = glm::normalize(Vec3(-0.4f, 0.8f, -0.6f));
  const auto& v = mesh.data.positions;
  const auto& idx = mesh.data.indices;
  std::vector<Vec3> world(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // A vertex without a bone entry follows bone 0, and the clamp keeps a stray number inside the
    // bone array.
    const int bone = i < mesh.bone.size() ? static_cast<int>(mesh.bone[i]) : 0;
    const Vec4 p = bones[std::clamp(bone, 0, kBoneCount - 1)] * Vec4(v[i], 1.f);
    // A turn about the vertical axis; the height is untouched, and z is left as the depth.
    world[i] = Vec3(p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy);
  }
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 a = world[idx[t]], b = world[idx[t + 1]], c = world[idx[t + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    // A triangle without area has no direction, and normalizing its zero normal would give NaN.
    if (glm::length(n) < 1e-8f) continue;
    n = glm::normalize(n);
    // Without a tint the alpha is 0, which hands the triangle to the troop colour.
    const Vec4 tint = idx[t] < mesh.tint.size() ? mesh.tint[idx[t]] : Vec4(1, 1, 1, 0);
    // The absolute value lights both sides of a face alike, so the winding does not matter.
    // Brightness runs from 0.55 edge-on to the light up to 1 facing it.
    const float lit = 0.55f + 0.45f * std::abs(glm::dot(n, light));
    FlatTri f;
    f.depth = (a.z + b.z + c.z) / 3.f;
    // Screen: x right, y down; the figure is 2 tall with its feet at 0.
    f.p[0] = {a.x, 1.f - a.y};
    f.p[1] = {b.x, 1.f - b.y};
    f.p[2] = {c.x, 1.f - c.y};
    // The body colour is filled in per draw (alpha 0 marks it); own colours are kept.
    f.col = tint.a > 0.5f ? Rgb(tint.r, tint.g, tint.b, lit) : IM_COL32(static_cast<int>(lit * 255.f), 0, 0, 0);
    out.push_back(f);
  }
  // Farthest first, so that nearer triangles are painted over them.
  std::sort(out.begin(), out.end(), [](const FlatTri& x, const FlatTri& y) { return x.depth > y.depth; });
  return out;
}

bool DrawLook(ImDrawList* dl, int look, ImVec2 c, float r, ImU32) {
  if (look < 0 || look >= GameMeshes::kSoldierLookCount) return false;
  // The troop colour is read on each draw, so a change of colour shows without rebuilding the
  // cached triangles.
  const Color body = Material::Get("Troop", Color::FromBytes(46, 134, 222))->color();
  const float s = r * 0.95f;
  // The shadow goes down first, under the figure. The feet end at 0.95 - 0.06 = 0.89, inside its
  // band from 0.84 to 0.98.
  Rect(dl, c, r, -0.45f, 0.84f, 0.45f, 0.98f, IM_COL32(0, 0, 0, 60), 0.07f);
  for (const FlatTri& f : LookTriangles(look)) {
    ImU32 col = f.col;
    if ((col >> IM_COL32_A_SHIFT) == 0) {
      const float lit = static_cast<float>((col >> IM_COL32_R_SHIFT) & 0xFF) / 255.f;
      col = Rgb(body.r, body.g, body.b, lit);
    }
    dl->AddTriangleFilled({c.x + f.p[0].x * s, c.y + f.p[0].y * s - 0.06f * r},
                          {c.x + f.p[1].x * s, c.y + f.p[1].y * s - 0.06f * r},
                          {c.x + f.p[2].x * s, c.y + f.p[2].y * s - 0.06f * r}, col);
  }
  return true;
}

// A weapon, drawn from the model the soldiers carry: seen from its right side, muzzle to the
// right, a little from above and in front; fitted into the picture.
const std::vector<FlatTri>& WeaponTriangles(int weapon) {
  static std::map<int, std::vector<FlatTri>> cache;  // fitted into -1..1
  auto it = cache.find(weapon);
  if (it != cache.end()) return it->second;
  std::vector<FlatTri>& out = cache[weapon];
  const GeneratedMesh& mesh = MeshLibrary::Get(GameMeshes::GunModel(weapon));
  const float yaw = -0.45f, pitch = 0.35f;  // radians: the front turned towards the viewer, seen from above
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  const Vec3 light = glm::normalize(Vec3(0.5f, 0.8f, -0.3f));
  const auto& v = mesh.data.positions;
  const auto& idx = mesh.data.indices;
  std::vector<Vec3> view(v.size());  // x: to the right, y: down, z: towards the viewer
  // Starts inverted, so the first vertex sets both corners of the bounding box.
  ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (size_t i = 0; i < v.size(); ++i) {
    // The yaw turns the model about its vertical axis; the next line tilts it by the pitch. The
    // turned z becomes screen right, which points the muzzle that way, and the height is negated
    // because the screen's y runs down.
    const float x = v[i].x * cy + v[i].z * sy, z = -v[i].x * sy + v[i].z * cy;
    view[i] = Vec3(z, -(-x * sp + v[i].y * cp), x * cp + v[i].y * sp);
    lo = {std::min(lo.x, view[i].x), std::min(lo.y, view[i].y)};
    hi = {std::max(hi.x, view[i].x), std::max(hi.y, view[i].y)};
  }
  // The longer side is fitted to 1.9 of the 2 units, leaving a margin of 0.05 at each end: a model
  // 3.8 long is halved. The floor of 0.001 prevents a division by zero for a model without extent.
  const float scale = 1.9f / std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
  const ImVec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    // The normal comes from the unturned model, unlike the depth below, so the light is fixed to
    // the weapon and not to the viewer.
    const Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-10f) continue;
    n = glm::normalize(n);
    // A mesh without tints is drawn dark grey.
    const Vec4 tint = idx[t] < mesh.tint.size() ? mesh.tint[idx[t]] : Vec4(0.2f, 0.2f, 0.24f, 1);
    const float lit = 0.5f + 0.5f * std::abs(glm::dot(n, light));
    FlatTri f;
    f.depth = (view[idx[t]].z + view[idx[t + 1]].z + view[idx[t + 2]].z) / 3.f;
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = view[idx[t + static_cast<size_t>(k)]];
      f.p[k] = {(p.x - mid.x) * scale, (p.y - mid.y) * scale};
    }
    f.col = Rgb(tint.r, tint.g, tint.b, lit);
    out.push_back(f);
  }
  // Far faces first.
  std::sort(out.begin(), out.end(), [](const FlatTri& x, const FlatTri& y) { return x.depth < y.depth; });
  return out;
}

bool DrawWeapon(ImDrawList* dl, int weapon, ImVec2 c, float r) {
  if (!WeaponLooks::IsWeapon(weapon)) return false;
  for (const FlatTri& f : WeaponTriangles(weapon))
    dl->AddTriangleFilled({c.x + f.p[0].x * r, c.y + f.p[0].y * r}, {c.x + f.p[1].x * r, c.y + f.p[1].y * r},
                          {c.x + f.p[2].x * r, c.y + f.p[2].y * r}, f.col);
  return true;
}

// An aircraft from above, nose up; larger and sharper with each model.
bool DrawAircraft(ImDrawList* dl, int n, ImVec2 c, float r) {
  // The picture exists for 0 to 4; other numbers draw nothing and report false.
  if (n < 0 || n > 4) return false;
  const ImU32 body = n == 4 ? IM_COL32(60, 64, 80, 255) : IM_COL32(150, 170, 190, 255);
  const ImU32 accent = n == 0 ? IM_COL32(250, 146, 44, 255) : IM_COL32(232, 78, 66, 255);
  // Number 0 has a shape of its own and returns here, so the sizes below start from 1.
  if (n == 0) {  // helicopter
    Rect(dl, c, r, -0.16f, -0.5f, 0.16f, 0.3f, body, 0.16f);
    Rect(dl, c, r, -0.05f, 0.3f, 0.05f, 0.8f, body);
    dl->AddLine(At(c, r, -0.8f, -0.3f), At(c, r, 0.8f, 0.1f), IM_COL32(40, 40, 50, 255), r * 0.07f);
    dl->AddLine(At(c, r, -0.8f, 0.1f), At(c, r, 0.8f, -0.3f), IM_COL32(40, 40, 50, 255), r * 0.07f);
    dl->AddCircleFilled(At(c, r, 0.f, -0.1f), r * 0.08f, accent, 10);
    return true;
  }
  // From 1 to 4 the half-span grows from 0.7 to 1.0 and the sweep from 0.1 to 0.4, so the largest
  // wing just reaches the edge of the picture.
  const float span = 0.6f + 0.1f * static_cast<float>(n);
  const float sweep = 0.1f * static_cast<float>(n);
  Rect(dl, c, r, -0.1f, -0.8f, 0.1f, 0.7f, body, 0.1f);
  // The outline runs clockwise from the wing root. Its trailing edge is one straight line from tip
  // to tip, which keeps the shape convex as the fill call requires.
  const ImVec2 wing[] = {At(c, r, -0.08f, -0.2f),      At(c, r, 0.08f, -0.2f),        At(c, r, span, 0.15f + sweep),
                         At(c, r, span, 0.3f + sweep), At(c, r, -span, 0.3f + sweep), At(c, r, -span, 0.15f + sweep)};
  dl->AddConvexPolyFilled(wing, 6, body);
  const ImVec2 tail[] = {At(c, r, 0.f, 0.5f), At(c, r, 0.32f, 0.78f), At(c, r, -0.32f, 0.78f)};
  dl->AddConvexPolyFilled(tail, 3, body);
  dl->AddCircleFilled(At(c, r, 0.f, -0.5f), r * 0.07f, IM_COL32(120, 200, 255, 255), 10);
  // A bar just ahead of the nose, which begins at -0.8.
  if (n == 1) dl->AddLine(At(c, r, -0.25f, -0.82f), At(c, r, 0.25f, -0.82f), IM_COL32(40, 40, 50, 255), r * 0.06f);
  // The two dots move back with the sweep, so they stay on the wing.
  if (n == 3)
    for (float x : {-0.4f, 0.4f}) dl->AddCircleFilled(At(c, r, x, 0.1f + sweep), r * 0.08f, accent, 10);
  if (n >= 2) Rect(dl, c, r, -0.04f, 0.62f, 0.04f, 0.74f, accent);
  return true;
}

}  // namespace

bool DrawShopIcon(ImDrawList* dl, const std::string& icon, ImVec2 a, ImVec2 b, ImU32 col) {
  const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  // Half of the shorter side, so the picture keeps its proportions in a box that is not square.
  const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  // Reads the number after a prefix, or gives -1 unless one or more digits and nothing else
  // follow. "Weapon12" goes 0, 1, 12; "Weapon" alone and "Weapon1a" both give -1.
  const auto number = [&icon](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (icon.size() <= n || icon.compare(0, n, prefix) != 0) return -1;
    int v = 0;
    for (size_t i = n; i < icon.size(); ++i) {
      if (icon[i] < '0' || icon[i] > '9') return -1;
      v = v * 10 + (icon[i] - '0');
    }
    return v;
  };
  // Once a prefix and number match, the drawing's own answer is final: an unknown weapon number
  // gives false without trying the other names.
  if (const int n = number("Weapon"); n >= 0) return DrawWeapon(dl, n, c, r);
  if (const int n = number("Look"); n >= 0) return DrawLook(dl, n, c, r, col);
  if (const int n = number("Aircraft"); n >= 0) return DrawAircraft(dl, n, c, r);
  if (icon == "Lock") {
    // With y running down, the angles from pi to twice pi trace the upper half of the circle. The
    // shackle's ends meet the top of the body at -0.15.
    dl->PathArcTo(At(c, r, 0.f, -0.15f), r * 0.32f, 3.14159f, 2.f * 3.14159f, 12);
    dl->PathStroke(col, 0, r * 0.14f);
    Rect(dl, c, r, -0.45f, -0.15f, 0.45f, 0.6f, col, 0.1f);
    dl->AddCircleFilled(At(c, r, 0.f, 0.17f), r * 0.1f, IM_COL32(30, 34, 48, 255), 10);
    return true;
  }
  if (icon == "Check") {
    const ImVec2 pts[] = {At(c, r, -0.55f, 0.f), At(c, r, -0.15f, 0.4f), At(c, r, 0.6f, -0.45f)};
    // A dark rim, so the white check reads on the palest swatch too.
    dl->AddPolyline(pts, 3, IM_COL32(20, 24, 40, 230), 0, r * 0.44f);
    dl->AddPolyline(pts, 3, col, 0, r * 0.2f);
    return true;
  }
  if (icon == "Palette") {
    dl->AddCircleFilled(c, r * 0.82f, IM_COL32(255, 255, 255, 235), 28);
    const ImU32 dots[] = {IM_COL32(232, 78, 66, 255), IM_COL32(255, 204, 64, 255), IM_COL32(72, 196, 96, 255),
                          IM_COL32(62, 140, 238, 255), IM_COL32(150, 96, 226, 255)};
    for (int k = 0; k < 5; ++k) {
      // The dots sit at angles from -2.4 to 2.0 in steps of 1.1 radians, on a circle of half the
      // picture's half-size.
      const float ang = -2.4f + 1.1f * static_cast<float>(k);
      dl->AddCircleFilled(At(c, r, 0.5f * std::cos(ang), 0.5f * std::sin(ang)), r * 0.17f, dots[k], 14);
    }
    dl->AddCircleFilled(At(c, r, 0.25f, 0.35f), r * 0.16f, IM_COL32(60, 60, 80, 255), 12);
    return true;
  }
  return false;
}

}  // namespace hc::app
