/*
 * Lists the widgets that can be pressed now and presses one of them by name. TappableElements lays
 * out the scene and keeps a pressable widget only if it is the topmost pointer-taking one at its
 * own centre. TapElement searches that list and sends a press and a release through the router, so
 * the widget's normal handlers run.
 */
#include "platform/ui/UITapTargets.h"

#include "platform/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UIToggle.h"

namespace hc {
namespace {

// Sliders and joysticks give false here, as do plain panels, though all of them can still cover a
// widget below.
bool Pressable(const UIElement& e) {
  if (const auto* b = dynamic_cast<const UIButton*>(&e)) return b->interactable;
  if (const auto* t = dynamic_cast<const UIToggle*>(&e)) return t->interactable;
  return dynamic_cast<const UIDragSurface*>(&e) != nullptr;
}

}  // namespace

std::vector<UITapTarget> TappableElements(const Scene& scene, const Vec2& screenSize) {
  const std::vector<UILayoutItem> items = LayoutUI(scene, screenSize);
  auto blocked = [](const UILayoutItem& item) {
    return item.canvas && (!item.canvas->interactable || item.canvas->alpha <= 0.f);
  };
  std::vector<UITapTarget> out;
  for (size_t i = 0; i < items.size(); ++i) {
    const UILayoutItem& item = items[i];
    if (!item.element->raycastTarget || blocked(item) || !Pressable(*item.element)) continue;
    const Vec2 c = item.rect.center();
    if (!item.rect.Contains(c)) continue;  // shrunk to nothing (a panel growing in)
    // The topmost pointer-taking widget at the centre must be this one.
    const UIElement* top = nullptr;
    // The test before the decrement lets the unsigned index reach 0 without wrapping round.
    for (size_t j = items.size(); j-- > 0;) {
      if (!items[j].element->raycastTarget || blocked(items[j])) continue;
      if (items[j].rect.Contains(c)) {
        top = items[j].element;
        break;
      }
    }
    if (top != item.element) continue;
    // The name is copied but element is a plain pointer, so use the list only while the widgets
    // live.
    out.push_back({item.element->gameObject().name(), item.rect, item.element});
  }
  return out;
}

bool TapElement(UIEventRouter& router, const Scene& scene, std::string_view name) {
  const std::vector<UITapTarget> targets = TappableElements(scene, router.screenSize());
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->name != name) continue;
    const Vec2 c = it->rect.center();
    // An id other than the default 0 leaves a pointer held under 0 alone.
    router.PointerDown(c, 99);
    router.PointerUp(c, 99);
    return true;
  }
  return false;
}

}  // namespace hc
