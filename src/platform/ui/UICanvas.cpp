/*
 * Flattens the scene's canvases into one list of widgets in draw order. LayoutUI sorts the enabled
 * canvases, gets each one's scale and starts LayoutObject at its object, which recurses through
 * the children, passing down rectangle and scale. HidesWorldLabels then reads such a finished
 * list.
 */
#include "platform/ui/UICanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Listed.h"
#include "platform/Scene.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIPanel.h"

namespace hc {

float UICanvas::ScaleFactor(const Vec2& screen) const {
  // A zero or negative size would break the divisions below, so the scale stays 1.
  if (referenceSize.x <= 0 || referenceSize.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  if (fitInside) return std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
  const float m = Clamp01(matchWidthOrHeight);
  // With a 1280 x 720 reference, a 5120 x 720 screen and m = 0.5 this gives 2 * 1 = 2.
  return std::pow(screen.x / referenceSize.x, 1.f - m) * std::pow(screen.y / referenceSize.y, m);
}

namespace {

void LayoutObject(GameObject& go, UICanvas* canvas, const UIRect& parent, float scale, std::vector<UILayoutItem>& out) {
  if (!go.activeInHierarchy()) return;
  UIRect rect = parent;
  float childScale = scale;
  // Without a RectTransform the object passes its parent's rectangle and scale on unchanged.
  if (auto* rt = go.GetComponent<RectTransform>()) rect = rt->Compute(parent, scale, &childScale);
  for (const auto& c : go.components()) {
    auto* e = dynamic_cast<UIElement*>(c.get());
    // A disabled widget drops out alone; its children are still laid out.
    if (!e || !e->enabled()) continue;
    out.push_back({e, canvas, rect, childScale, static_cast<int>(out.size())});
  }
  for (Transform* child : go.transform().children()) {
    // A nested canvas is a tree of its own.
    if (child->gameObject().GetComponent<UICanvas>()) continue;
    LayoutObject(child->gameObject(), canvas, rect, childScale, out);
  }
}

}  // namespace

std::vector<UILayoutItem> LayoutUI(const Scene& scene, const Vec2& screenSize) {
  std::vector<UICanvas*> canvases = Listed<UICanvas>::InScene(scene);
  std::erase_if(canvases, [](UICanvas* c) { return !c->enabled(); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const UICanvas* a, const UICanvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UILayoutItem> out;
  const UIRect screen{{0, 0}, screenSize};
  for (UICanvas* canvas : canvases) {
    const float s = canvas->ScaleFactor(screenSize);
    LayoutObject(canvas->gameObject(), canvas, screen, s, out);
  }
  return out;
}

bool HidesWorldLabels(const std::vector<UILayoutItem>& layout) {
  // A panel on a fully faded canvas does not count.
  return std::any_of(layout.begin(), layout.end(), [](const UILayoutItem& item) {
    const auto* panel = dynamic_cast<const UIPanel*>(item.element);
    return panel && panel->hidesWorldLabels && (!item.canvas || item.canvas->alpha > 0.f);
  });
}

}  // namespace hc
