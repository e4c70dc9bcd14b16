/*
 * Draws the interface's small icons from filled shapes and thick lines, choosing the drawing by
 * name. DrawInterfaceIcon compares the name with its own icons first; a match paints its layers
 * from back to front and returns true. A name that matches none goes on to DrawShopIcon, whose
 * answer becomes the result, so one call covers both sets. Positions and line widths scale with
 * the box, and most shades are derived from the caller's colour.
 */
#include "app/window/UiIcons.h"

#include <algorithm>
#include <cmath>

#include "app/window/ShopIcons.h"

namespace hc::app {
namespace {

constexpr float kPi = 3.14159265f;

// Multiplies the colour channels and leaves the alpha alone unless one of 0 to 255 is passed; a
// channel of 200 at 0.62 becomes 124. The clamp matters for factors above 1.
ImU32 Shade(ImU32 col, float k, int alpha = -1) {
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(col);
  c.x = std::clamp(c.x * k, 0.f, 1.f);
  c.y = std::clamp(c.y * k, 0.f, 1.f);
  c.z = std::clamp(c.z * k, 0.f, 1.f);
  if (alpha >= 0) c.w = alpha / 255.f;
  return ImGui::ColorConvertFloat4ToU32(c);
}

// Centre-based units with y down, so negative y is up; values slightly past 1 leave the fitted
// square.
ImVec2 At(ImVec2 c, float r, float x, float y) { return {c.x + x * r, c.y + y * r}; }

// A stick figure: head, body, arms and legs, `w` thick.
void Figure(ImDrawList* dl, ImVec2 c, float r, ImU32 col, float w) {
  // The head ends at -0.34 and the body starts at -0.32, so the two touch once the line has its
  // width. That width is in pixels, unlike the positions, so callers scale it by the half-size
  // themselves.
  dl->AddCircleFilled(At(c, r, 0, -0.6f), r * 0.26f, col, 20);
  dl->AddLine(At(c, r, 0, -0.32f), At(c, r, 0, 0.3f), col, w);
  dl->AddLine(At(c, r, -0.42f, -0.05f), At(c, r, 0.42f, -0.05f), col, w);
  dl->AddLine(At(c, r, 0, 0.28f), At(c, r, -0.32f, 0.85f), col, w);
  dl->AddLine(At(c, r, 0, 0.28f), At(c, r, 0.32f, 0.85f), col, w);
}

}  // namespace

bool DrawInterfaceIcon(ImDrawList* dl, const std::string& icon, ImVec2 a, ImVec2 b, ImU32 col) {
  const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  // A box of 64 by 48 gives 24, and the icon is centred in the longer direction.
  const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  const ImU32 dark = Shade(col, 0.62f);
  const ImU32 shadow = IM_COL32(0, 0, 0, 70);
  if (icon == "GoldCoin") {
    dl->AddCircleFilled(At(c, r, 0.f, 0.08f), r * 0.86f, shadow, 32);
    // The rim is a darker disc behind a smaller face raised by 0.05. It shows 0.17 below the face
    // but only 0.07 above, which makes the coin look thick.
    dl->AddCircleFilled(c, r * 0.86f, dark, 32);
    dl->AddCircleFilled(At(c, r, 0.f, -0.05f), r * 0.74f, col, 32);
    dl->AddCircle(At(c, r, 0.f, -0.05f), r * 0.52f, Shade(col, 0.8f), 28, r * 0.09f);
    dl->AddRectFilled(At(c, r, -0.1f, -0.36f), At(c, r, 0.1f, 0.26f), Shade(col, 0.78f), r * 0.06f);
    dl->AddCircleFilled(At(c, r, -0.34f, -0.38f), r * 0.1f, IM_COL32(255, 255, 255, 150), 12);
    return true;
  }
  if (icon == "Soldier") {
    // The same figure, shifted right and down, serves as the shadow and has to be drawn first.
    Figure(dl, At(c, r, 0.04f, 0.05f), r, shadow, r * 0.2f);
    Figure(dl, c, r, col, r * 0.2f);
    return true;
  }
  if (icon == "Boss") {
    // Shrinking and lowering the figure brings the top of its head from -0.86 to about -0.64,
    // which leaves room for the crown. The limbs are thicker than the soldier's, 0.3 against 0.2.
    Figure(dl, At(c, r, 0, 0.12f), r * 0.88f, col, r * 0.3f);
    // A crown over the head.
    const ImVec2 crown[] = {At(c, r, -0.34f, -0.74f), At(c, r, -0.34f, -1.0f), At(c, r, -0.14f, -0.84f),
                            At(c, r, 0.f, -1.04f),    At(c, r, 0.14f, -0.84f), At(c, r, 0.34f, -1.0f),
                            At(c, r, 0.34f, -0.74f)};
    dl->AddConvexPolyFilled(crown, 7, IM_COL32(255, 214, 74, 255));
    return true;
  }
  if (icon == "Income") {
    for (int i = 0; i < 3; ++i) {
      // The bars stack upwards at 0.55, 0.31 and 0.07, each overlapping the one drawn before it.
      // The dark copy reaches 0.06 lower than the bright one and shows as its edge.
      const float y = 0.55f - i * 0.24f;
      dl->AddRectFilled(At(c, r, -0.62f, y - 0.16f), At(c, r, 0.2f, y + 0.1f), dark, r * 0.12f);
      dl->AddRectFilled(At(c, r, -0.62f, y - 0.2f), At(c, r, 0.2f, y + 0.04f), col, r * 0.12f);
    }
    dl->AddTriangleFilled(At(c, r, 0.56f, -0.82f), At(c, r, 0.9f, -0.32f), At(c, r, 0.22f, -0.32f), col);
    // The shaft starts at -0.34, just inside the arrowhead that ends at -0.32, so no gap shows.
    dl->AddRectFilled(At(c, r, 0.46f, -0.34f), At(c, r, 0.66f, 0.62f), col, r * 0.05f);
    return true;
  }
  if (icon == "FireRate") {
    for (int i = 0; i < 3; ++i) {
      const float x = -0.5f + i * 0.5f;
      dl->AddRectFilled(At(c, r, x - 0.15f, -0.3f), At(c, r, x + 0.15f, 0.75f), col, r * 0.06f);
      // The radius equals half the bar's width, which rounds the tip without a step.
      dl->AddCircleFilled(At(c, r, x, -0.3f), r * 0.15f, col, 12);
      dl->AddRectFilled(At(c, r, x - 0.15f, 0.5f), At(c, r, x + 0.15f, 0.75f), dark, r * 0.04f);
    }
    return true;
  }
  if (icon == "Damage") {
    ImVec2 pts[16];
    for (int i = 0; i < 16; ++i) {
      // Starts at the top and goes round in steps of 22.5 degrees. Even points lie at 0.92 and odd
      // ones at 0.42, which gives eight spikes.
      const float ang = -kPi / 2 + i * kPi / 8;
      const float rr = (i % 2 ? 0.42f : 0.92f) * r;
      pts[i] = ImVec2(c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr);
    }
    // A star is not convex, so it is filled as a fan of triangles from the centre; the modulo
    // joins the last point to the first.
    for (int i = 0; i < 16; ++i) dl->AddTriangleFilled(c, pts[i], pts[(i + 1) % 16], col);
    dl->AddCircleFilled(c, r * 0.3f, IM_COL32(255, 255, 255, 110), 16);
    return true;
  }
  if (icon == "Clock") {
    dl->AddCircleFilled(c, r * 0.9f, dark, 32);
    dl->AddCircleFilled(c, r * 0.74f, col, 32);
    // The hands point to twelve and three; the small disc drawn last covers their joint.
    dl->AddLine(c, At(c, r, 0.f, -0.52f), dark, r * 0.14f);
    dl->AddLine(c, At(c, r, 0.36f, 0.f), dark, r * 0.14f);
    dl->AddCircleFilled(c, r * 0.1f, dark, 12);
    return true;
  }
  if (icon == "Video") {
    dl->AddRectFilled(At(c, r, -0.85f, -0.5f), At(c, r, 0.4f, 0.5f), col, r * 0.18f);
    // The lens begins at 0.35, inside the body that ends at 0.4, so the two join.
    dl->AddTriangleFilled(At(c, r, 0.35f, 0.f), At(c, r, 0.9f, -0.45f), At(c, r, 0.9f, 0.45f), col);
    dl->AddTriangleFilled(At(c, r, -0.4f, -0.26f), At(c, r, -0.4f, 0.26f), At(c, r, 0.04f, 0.f),
                          IM_COL32(0, 0, 0, 110));
    return true;
  }
  if (icon == "Sound") {
    dl->AddRectFilled(At(c, r, -0.8f, -0.25f), At(c, r, -0.4f, 0.25f), col);
    dl->AddTriangleFilled(At(c, r, -0.5f, 0.f), At(c, r, 0.05f, -0.7f), At(c, r, 0.05f, 0.7f), col);
    for (int i = 1; i <= 2; ++i) {
      // The two waves have radii 0.53 and 0.81 and open to the right, 0.8 radians to either side.
      // PathStroke empties the path, so the second does not connect to the first.
      dl->PathArcTo(At(c, r, 0.05f, 0.f), r * (0.25f + 0.28f * i), -0.8f, 0.8f, 12);
      dl->PathStroke(col, 0, r * 0.12f);
    }
    return true;
  }
  if (icon == "Vibration") {
    dl->AddRectFilled(At(c, r, -0.32f, -0.8f), At(c, r, 0.32f, 0.8f), col, r * 0.14f);
    dl->AddRectFilled(At(c, r, -0.22f, -0.62f), At(c, r, 0.22f, 0.5f), IM_COL32(0, 0, 0, 90), r * 0.06f);
    // Mirrors the lines to both sides; the outer ones are shorter, as if the shaking died away.
    for (int s : {-1, 1}) {
      dl->AddLine(At(c, r, s * 0.5f, -0.4f), At(c, r, s * 0.5f, 0.4f), col, r * 0.1f);
      dl->AddLine(At(c, r, s * 0.72f, -0.25f), At(c, r, s * 0.72f, 0.25f), col, r * 0.1f);
    }
    return true;
  }
  if (icon == "Shop") {
    dl->AddLine(At(c, r, -0.9f, -0.6f), At(c, r, -0.65f, -0.6f), col, r * 0.12f);
    const ImVec2 basket[] = {At(c, r, -0.62f, -0.4f), At(c, r, 0.85f, -0.4f), At(c, r, 0.6f, 0.3f),
                             At(c, r, -0.42f, 0.3f)};
    dl->AddConvexPolyFilled(basket, 4, col);
    dl->AddCircleFilled(At(c, r, -0.3f, 0.6f), r * 0.16f, col, 12);
    dl->AddCircleFilled(At(c, r, 0.45f, 0.6f), r * 0.16f, col, 12);
    return true;
  }
  if (icon == "Close") {
    dl->AddLine(At(c, r, -0.5f, -0.5f), At(c, r, 0.5f, 0.5f), col, r * 0.24f);
    dl->AddLine(At(c, r, 0.5f, -0.5f), At(c, r, -0.5f, 0.5f), col, r * 0.24f);
    return true;
  }
  if (icon == "Needle") {
    // Points down at the bar.
    dl->AddTriangleFilled(At(c, r, -0.62f, -0.7f), At(c, r, 0.62f, -0.7f), At(c, r, 0.f, 0.9f), IM_COL32(0, 0, 0, 120));
    dl->AddTriangleFilled(At(c, r, -0.52f, -0.8f), At(c, r, 0.52f, -0.8f), At(c, r, 0.f, 0.72f), col);
    return true;
  }
  if (icon == "Hand") {
    // A pointing finger tapping.
    dl->AddRectFilled(At(c, r, -0.14f, -0.85f), At(c, r, 0.14f, 0.1f), col, r * 0.14f);
    dl->AddRectFilled(At(c, r, -0.5f, -0.1f), At(c, r, 0.55f, 0.75f), col, r * 0.3f);
    // The arc is centred on the fingertip and spans the angles around straight up, 1.5 times pi.
    dl->PathArcTo(At(c, r, 0.f, -0.85f), r * 0.38f, kPi * 1.15f, kPi * 1.85f, 10);
    dl->PathStroke(col, 0, r * 0.08f);
    return true;
  }
  if (icon == "Skull") {
    dl->AddCircleFilled(At(c, r, 0.f, -0.12f), r * 0.58f, col, 28);
    // The jaw starts at 0.2, inside the round head that reaches down to 0.46, so they read as one
    // shape. The sockets and nose keep a fixed dark colour whatever colour the caller passes.
    dl->AddRectFilled(At(c, r, -0.3f, 0.2f), At(c, r, 0.3f, 0.62f), col, r * 0.1f);
    dl->AddCircleFilled(At(c, r, -0.22f, -0.12f), r * 0.16f, IM_COL32(40, 20, 20, 255), 12);
    dl->AddCircleFilled(At(c, r, 0.22f, -0.12f), r * 0.16f, IM_COL32(40, 20, 20, 255), 12);
    dl->AddTriangleFilled(At(c, r, 0.f, 0.05f), At(c, r, -0.08f, 0.2f), At(c, r, 0.08f, 0.2f),
                          IM_COL32(40, 20, 20, 255));
    return true;
  }
  // Passes on the box and colour unchanged; a name that is unknown there too comes back as false
  // with nothing drawn.
  return DrawShopIcon(dl, icon, a, b, col);
}

}  // namespace hc::app
