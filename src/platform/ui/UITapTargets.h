#pragma once
// The interface elements a player can press right now, by the name of their scene object: every
// active, interactable button, toggle and drag surface whose rectangle's centre is not covered by
// another widget that takes the pointer (so a button under a dimmed pop-up is not listed). Scripted
// input and the monkey tester both press elements through this list, the way a finger would: a
// press and a release at the rectangle's centre, through the event router.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UICanvas.h"

namespace hc {

class Scene;
class UIElement;
class UIEventRouter;

struct UITapTarget {
  std::string name;  // the scene object's name
  UIRect rect;       // screen pixels, origin bottom left
  UIElement* element = nullptr;
};

// In draw order (the last is the topmost).
std::vector<UITapTarget> TappableElements(const Scene& scene, const Vec2& screenSize);
// Presses the first listed element named `name` (topmost wins when names repeat); false when no
// element of that name can be pressed.
bool TapElement(UIEventRouter& router, const Scene& scene, std::string_view name);

}  // namespace hc
