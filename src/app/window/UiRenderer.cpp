/*
 * Turns the world labels and the laid-out widgets into commands on ImGui's background draw list,
 * which lies under ImGui's own windows. Both passes need an ImGui frame already begun, and what is
 * added later covers what was added earlier, so the order of calls is the order of depth. Labels
 * are projected from the scene with the camera's matrices, while widgets arrive as rectangles with
 * y up and are flipped through one small helper. The two passes share the font loaded at the start
 * and the same outlined text routine.
 */
#include "app/window/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/window/GameFont.h"
#include "app/window/UiIcons.h"
#include "platform/Listed.h"
#include "platform/Scene.h"
#include "platform/render/WorldLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIJoystick.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"

namespace hc::app {
namespace {

// World labels further from the eye than this fade out, gone at the end.
constexpr float kLabelFadeStart = 48.f;
constexpr float kLabelFadeEnd = 62.f;

float SmoothStep(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3.f - 2.f * t);
}

// Clamping comes after the multiplication by alpha, so a colour or a fade outside 0..1 cannot
// spill over when packed into bytes.
ImU32 Col(const Color& c, float alpha = 1.f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a * alpha)));
}

// Flips between the layout's y-up pixels and ImGui's y-down ones; h must be the height the layout
// was made for.
struct Screen {
  float h;
  ImVec2 P(const Vec2& p) const { return {p.x, h - p.y}; }
  // Rectangle in ImGui coordinates: top left, bottom right.
  void R(const UIRect& r, ImVec2& a, ImVec2& b) const {
    // The rectangle's upper edge is its max.y, so that one becomes the top. With h = 720, a
    // rectangle from y 100 to 150 runs from 570 to 620 here.
    a = {r.min.x, h - r.max.y};
    b = {r.max.x, h - r.min.y};
  }
};

// ImGui has no outlined text, so the outline is eight copies of the string shifted around the
// position, with the coloured text laid over them last. The shift is a pixel at least and grows
// with the size: 36 gives 2 pixels. A translucent outline gets denser where the copies overlap.
void OutlinedText(ImDrawList* dl, ImFont* font, float size, ImVec2 pos, ImU32 color, ImU32 outline,
                  const std::string& text, bool withOutline) {
  if (withOutline) {
    const float o = std::max(1.f, size / 18.f);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx || dy) dl->AddText(font, size, ImVec2(pos.x + dx * o, pos.y + dy * o), outline, text.c_str());
  }
  dl->AddText(font, size, pos, color, text.c_str());
}

// Splits the text at its newlines and centres the block of lines vertically; the alignment applies
// to each line by itself. Nothing is wrapped or clipped, so long text runs past the rectangle. Two
// lines at size 20 take 22 pixels each, so in a rectangle 100 high the block starts 28 below the
// top.
void TextInRect(ImDrawList* dl, ImFont* font, float size, ImVec2 a, ImVec2 b, TextAlign align, ImU32 color,
                ImU32 outline, const std::string& text, bool withOutline) {
  if (size < 1.f) return;  // shrunk to nothing (ImGui would read a size of 0 as its default)
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  if (lines.empty()) return;
  const float lineH = size * 1.1f;
  float y = (a.y + b.y) * 0.5f - lineH * lines.size() * 0.5f;
  for (const std::string& line : lines) {
    const ImVec2 sz = font->CalcTextSizeA(size, 1e9f, 0.f, line.c_str());
    float x = a.x;
    if (align == TextAlign::Center) x = (a.x + b.x - sz.x) * 0.5f;
    if (align == TextAlign::Right) x = b.x - sz.x;
    // Whole pixel positions keep the glyphs sharp and stop them shimmering as the layout moves by
    // fractions.
    OutlinedText(dl, font, size, ImVec2(std::round(x), std::round(y + (lineH - sz.y) * 0.5f)), color, outline, line,
                 withOutline);
    y += lineH;
  }
}

// Symbols scale with r, half the shorter side, so they keep their proportions in a rectangle of
// any shape. DrawInterfaceIcon gets the name first and wins if it knows it; a name that neither
// place knows draws nothing.
void Icon(ImDrawList* dl, const std::string& icon, ImVec2 a, ImVec2 b, ImU32 col) {
  const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  if (DrawInterfaceIcon(dl, icon, a, b, col)) return;
  if (icon == "Coin") {
    dl->AddCircle(c, r * 0.72f, IM_COL32(0, 0, 0, 60), 24, r * 0.12f);
    dl->AddRectFilled(ImVec2(c.x - r * 0.12f, c.y - r * 0.42f), ImVec2(c.x + r * 0.12f, c.y + r * 0.42f), col,
                      r * 0.1f);
  } else if (icon == "Play") {
    dl->AddTriangleFilled(ImVec2(c.x - r * 0.35f, c.y - r * 0.5f), ImVec2(c.x + r * 0.55f, c.y),
                          ImVec2(c.x - r * 0.35f, c.y + r * 0.5f), col);
  } else if (icon == "Star" || icon == "Medal") {
    ImVec2 pts[10];
    for (int i = 0; i < 10; ++i) {
      // Starts at -90 degrees, which points up with y down, and steps by 36 degrees. Even points
      // lie on the outer radius and odd ones on the inner.
      const float ang = -1.5707963f + i * 0.6283185f;
      const float rr = (i % 2 ? 0.4f : 0.85f) * r;
      pts[i] = ImVec2(c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr);
    }
    dl->AddConvexPolyFilled(pts, 10, col);  // close enough for a small star
  } else if (icon == "Check") {
    const ImVec2 pts[] = {{c.x - r * 0.5f, c.y}, {c.x - r * 0.1f, c.y + r * 0.4f}, {c.x + r * 0.55f, c.y - r * 0.45f}};
    dl->AddPolyline(pts, 3, col, 0, r * 0.22f);
  } else if (icon == "Lock") {
    dl->AddRectFilled(ImVec2(c.x - r * 0.5f, c.y - r * 0.05f), ImVec2(c.x + r * 0.5f, c.y + r * 0.6f), col, r * 0.1f);
    // From pi to two pi the arc passes over the top, because y grows downwards; that makes the
    // shackle stand above the body.
    dl->PathArcTo(ImVec2(c.x, c.y - r * 0.05f), r * 0.32f, 3.14159f, 6.28318f, 12);
    dl->PathStroke(col, 0, r * 0.14f);
  } else if (icon == "Settings") {
    for (int i = 0; i < 8; ++i) {
      const float ang = i * 0.785398f;
      dl->AddLine(c, ImVec2(c.x + std::cos(ang) * r * 0.8f, c.y + std::sin(ang) * r * 0.8f), col, r * 0.25f);
    }
    dl->AddCircleFilled(c, r * 0.55f, col, 20);
    // A translucent dark disc on top suggests the hole; the background does not show through.
    dl->AddCircleFilled(c, r * 0.22f, IM_COL32(0, 0, 0, 120), 16);
  } else if (icon == "Plane") {
    dl->AddRectFilled(ImVec2(c.x - r * 0.1f, c.y - r * 0.8f), ImVec2(c.x + r * 0.1f, c.y + r * 0.8f), col, r * 0.1f);
    dl->AddTriangleFilled(ImVec2(c.x, c.y - r * 0.3f), ImVec2(c.x + r * 0.85f, c.y + r * 0.15f),
                          ImVec2(c.x - r * 0.85f, c.y + r * 0.15f), col);
    dl->AddRectFilled(ImVec2(c.x - r * 0.35f, c.y + r * 0.55f), ImVec2(c.x + r * 0.35f, c.y + r * 0.7f), col);
  } else if (icon == "Gun") {
    dl->AddRectFilled(ImVec2(c.x - r * 0.7f, c.y - r * 0.3f), ImVec2(c.x + r * 0.75f, c.y), col, r * 0.05f);
    dl->AddRectFilled(ImVec2(c.x - r * 0.6f, c.y - r * 0.05f), ImVec2(c.x - r * 0.25f, c.y + r * 0.55f), col,
                      r * 0.05f);
  }
}

// Draws the part of an image that fillAmount leaves visible, nothing at zero. The circle branch is
// taken for a circular shape or for a radial fill, so a radial fill of a rectangle comes out as a
// disc within its shorter side.
void Fill(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 col, float rounding, const UIImage& img) {
  const float f = Clamp01(img.fillAmount);
  if (f <= 0.f) return;
  if (img.shape == ImageShape::Circle || img.fillMethod == FillMethod::Radial) {
    const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
    if (f >= 1.f || img.fillMethod != FillMethod::Radial) {
      dl->AddCircleFilled(c, r, col, 40);
    } else {
      dl->PathLineTo(c);
      // The centre was put in first, so the arc closes into a wedge. It starts at the top and runs
      // clockwise on screen: an amount of 0.25 ends at the right.
      dl->PathArcTo(c, r, -1.5707963f, -1.5707963f + 6.2831853f * f, 40);
      dl->PathFillConvex(col);
    }
    return;
  }
  ImVec2 fb = b, fa = a;
  if (img.fillMethod == FillMethod::Horizontal) fb.x = a.x + (b.x - a.x) * f;
  // A vertical fill rises from the bottom, so the top edge is the one that moves: between y 100
  // and 200, an amount of 0.25 starts at 175.
  if (img.fillMethod == FillMethod::Vertical) fa.y = b.y - (b.y - a.y) * f;
  // Limits the corners by the filled part rather than the whole rectangle, as a nearly empty bar
  // is narrower than its full corner radius.
  rounding = std::min(rounding, std::min(fb.x - fa.x, fb.y - fa.y) * 0.5f);
  dl->AddRectFilled(fa, fb, col, std::max(0.f, rounding));
}

}  // namespace

// Needs the ImGui context, and must run before the first frame, when the font atlas is built. The
// font is rasterised at 48 pixels and scaled from there to the size a text asks for.
void UiRenderer::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  font_ = AddGameFont(*io.Fonts, 48.f);
  io.Fonts->AddFontDefault();  // the developer overlay's
}

void UiRenderer::DrawLabels(Scene& scene, const ViewSetup& view, int width, int height) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  // Label sizes are meant for a screen 720 high: size 24 becomes 36 at a height of 1080.
  const float uiScale = height / 720.f;
  const Mat4 vp = view.projection * view.view;
  for (WorldLabel* l : Listed<WorldLabel>::InScene(scene)) {
    if (!l->enabled() || l->text.empty()) continue;
    const Vec4 clip = vp * Vec4(l->worldPosition(), 1.f);
    // Points at or behind the eye have no usable projection; dividing by their w would mirror them
    // into view or blow up.
    if (clip.w <= 0.01f) continue;
    const Vec3 ndc = Vec3(clip) / clip.w;
    // The margin of 0.2 keeps a label whose centre has just left the screen, since its text may
    // still reach in.
    if (ndc.x < -1.2f || ndc.x > 1.2f || ndc.y < -1.2f || ndc.y > 1.2f || ndc.z > 1.f) continue;
    // Far labels fade out: a gate's text reads from a few seconds away, while the labels of the
    // road's later straights (seen past the buildings) would only clutter the view.
    const float fade = 1.f - SmoothStep(kLabelFadeStart, kLabelFadeEnd, glm::length(l->worldPosition() - view.eye));
    if (fade <= 0.01f) continue;
    // Maps -1..1 to pixels and turns y over: (0.5, 0.5) on 1280 by 720 lands at (960, 180).
    const ImVec2 p{(ndc.x * 0.5f + 0.5f) * width, (1.f - (ndc.y * 0.5f + 0.5f)) * height};
    float size = l->size * uiScale;
    // The size falls with depth and is unchanged at 20: a depth of 40 halves it. The clamp stops
    // the shrinking past about 67 and the growth nearer than about 6.7.
    if (l->scaleWithDistance) size *= std::clamp(20.f / clip.w, 0.3f, 3.f);
    const ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0.f, l->text.c_str());
    const ImVec2 pos{std::round(p.x - ts.x * 0.5f), std::round(p.y - ts.y * 0.5f)};
    if (l->background.a > 0.f) {
      const float pad = size * 0.3f;
      dl->AddRectFilled(ImVec2(pos.x - pad, pos.y - pad * 0.4f), ImVec2(pos.x + ts.x + pad, pos.y + ts.y + pad * 0.4f),
                        Col(l->background, fade), size * 0.35f);
    }
    OutlinedText(dl, font, size, pos, Col(l->color, fade), Col(l->outlineColor, fade), l->text, l->outline);
  }
}

// Walks the layout in order, so later items cover earlier ones. The casts are tried one after
// another and the first match draws the element.
void UiRenderer::DrawWidgets(const std::vector<UILayoutItem>& layout, int height) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const Screen s{static_cast<float>(height)};
  for (const UILayoutItem& item : layout) {
    UIElement* e = item.element;
    const float alpha = item.canvas ? Clamp01(item.canvas->alpha) : 1.f;
    if (alpha <= 0.f) continue;
    ImVec2 a, b;
    s.R(item.rect, a, b);
    const float k = item.scale;
    // Graphics on a button's object take its pressed and disabled look.
    float tint = 1.f;
    // The button is looked up on the element's own object, so a panel or image placed beside it
    // there darkens with it, and a graphic on a child object does not.
    if (const auto* button = e->gameObject().GetComponent<UIButton>()) {
      if (!button->interactable)
        tint = 0.6f;
      else if (button->isPressed())
        tint = 0.82f;
    }
    auto tinted = [&](Color c) {
      c.r *= tint, c.g *= tint, c.b *= tint;
      return Col(c, alpha);
    };
    if (auto* panel = dynamic_cast<UIPanel*>(e)) {
      const float radius = panel->cornerRadius * k;
      if (panel->shadowOffset > 0.f && panel->color.a > 0.f) {
        const float d = panel->shadowOffset * k;
        dl->AddRectFilled(ImVec2(a.x, a.y + d), ImVec2(b.x, b.y + d), Col(Color(0, 0, 0, 0.3f), alpha), radius);
      }
      if (panel->color.a > 0.f) dl->AddRectFilled(a, b, tinted(panel->color), radius);
      if (panel->outlineWidth > 0.f && panel->outlineColor.a > 0.f) {
        // ImGui centres a stroke on its path, so the path is moved in by half the width to keep
        // the outline inside the rectangle. A width of 4 moves it by 2 and takes 2 off the radius.
        const float w = panel->outlineWidth * k, h = w * 0.5f;
        dl->AddRect(ImVec2(a.x + h, a.y + h), ImVec2(b.x - h, b.y - h), Col(panel->outlineColor, alpha),
                    std::max(0.f, radius - h), 0, w);
      }
    } else if (auto* img = dynamic_cast<UIImage*>(e)) {
      if (img->color.a > 0.f) Fill(dl, a, b, tinted(img->color), img->cornerRadius * k, *img);
      if (!img->icon.empty()) Icon(dl, img->icon, a, b, Col(img->iconColor, alpha));
    } else if (auto* text = dynamic_cast<UIText*>(e)) {
      TextInRect(dl, font, text->fontSize * k, a, b, text->align, Col(text->color, alpha),
                 Col(text->outlineColor, alpha), text->text, text->outline);
    } else if (auto* button = dynamic_cast<UIButton*>(e)) {
      if (button->color.a > 0.f) {
        const float r = button->cornerRadius * k;
        const float drop = 5.f * k;
        dl->AddRectFilled(ImVec2(a.x, a.y + drop), ImVec2(b.x, b.y + drop), Col(Color(0, 0, 0, 0.25f), alpha), r);
        // The face sinks by three fifths of the shadow's drop: 3 of 5 pixels at scale 1, leaving 2
        // of shadow showing. The label below uses the same offset to move with it.
        const float press = button->isPressed() ? drop * 0.6f : 0.f;
        dl->AddRectFilled(ImVec2(a.x, a.y + press), ImVec2(b.x, b.y + press), tinted(button->color), r);
        if (!button->label.empty())
          TextInRect(dl, font, button->fontSize * k, ImVec2(a.x, a.y + press), ImVec2(b.x, b.y + press),
                     TextAlign::Center, Col(button->labelColor, alpha), Col(Color(0, 0, 0, 0.35f), alpha),
                     button->label, true);
      }
    } else if (auto* toggle = dynamic_cast<UIToggle*>(e)) {
      const float hgt = b.y - a.y;
      dl->AddRectFilled(a, b, Col(toggle->isOn() ? toggle->onColor : toggle->offColor, alpha), hgt * 0.5f);
      const float r = hgt * 0.42f;
      const float cx = toggle->isOn() ? b.x - hgt * 0.5f : a.x + hgt * 0.5f;
      dl->AddCircleFilled(ImVec2(cx, (a.y + b.y) * 0.5f), r, Col(toggle->knobColor, alpha), 24);
    } else if (auto* slider = dynamic_cast<UISlider*>(e)) {
      const float hgt = b.y - a.y, cy = (a.y + b.y) * 0.5f, th = hgt * 0.35f;
      dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(b.x, cy + th * 0.5f), Col(slider->trackColor, alpha),
                        th * 0.5f);
      const float x = a.x + (b.x - a.x) * slider->normalizedValue();
      dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(x, cy + th * 0.5f), Col(slider->fillColor, alpha),
                        th * 0.5f);
      dl->AddCircleFilled(ImVec2(x, cy), hgt * 0.45f, Col(slider->handleColor, alpha), 24);
    } else if (auto* stick = dynamic_cast<UIJoystick*>(e)) {
      // Comes before the idle check so that a hidden stick still learns its place on the screen,
      // and before the radius and positions are read for drawing.
      stick->SetLayout(item.rect, item.scale);
      if (stick->hideWhenIdle && !stick->isHeld()) continue;
      const float r = stick->screenRadius();
      dl->AddCircleFilled(s.P(stick->basePosition()), r, Col(stick->baseColor, alpha), 40);
      dl->AddCircle(s.P(stick->basePosition()), r, Col(Color(1, 1, 1, 0.5f), alpha), 40, 2.f * k);
      dl->AddCircleFilled(s.P(stick->handlePosition()), r * 0.45f, Col(stick->handleColor, alpha), 32);
    } else if (auto* drag = dynamic_cast<UIDragSurface*>(e)) {
      if (drag->color.a > 0.f) dl->AddRectFilled(a, b, Col(drag->color, alpha));
    }
  }
}

}  // namespace hc::app
