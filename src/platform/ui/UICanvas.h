#pragma once
// Root of a tree of interface widgets, drawn over the 3D view. Canvases draw in increasing
// `sortOrder` (ties: creation order); inside a canvas, parents before children and siblings in
// order, so the last drawn is on top. Design pixels scale to the screen by the reference size:
// scale = (width / reference.x)^(1 - match) * (height / reference.y)^match, or with `fitInside`
// the smaller of width / reference.x and height / reference.y, so a layout made for the reference
// size always fits on screen (a narrow window shrinks it, a wide one centres it).

#include <vector>

#include "platform/Component.h"
#include "platform/Listed.h"
#include "platform/ui/RectTransform.h"

namespace hc {

class Scene;
class UIElement;

class UICanvas : public Component {
 public:
  int sortOrder = 0;
  Vec2 referenceSize{1280.f, 720.f};
  float matchWidthOrHeight = 1.f;  // 0: scale by width, 1: by height
  bool fitInside = false;
  // Whole-canvas opacity (fades) and pointer blocking.
  float alpha = 1.f;
  bool interactable = true;

  float ScaleFactor(const Vec2& screen) const;

 private:
  Listed<UICanvas> listed_{this};  // the layout visits every one each frame
};

// One widget with its rectangle on screen, in draw order.
struct UILayoutItem {
  UIElement* element = nullptr;
  UICanvas* canvas = nullptr;
  UIRect rect;
  float scale = 1.f;  // design pixels to screen pixels for this widget
  int depth = 0;      // position in draw order
};

// Lays out every active widget of the scene for a screen size, in draw order (last = topmost).
std::vector<UILayoutItem> LayoutUI(const Scene& scene, const Vec2& screenSize);

// True while a laid-out panel asks for the world's labels to stay hidden (a menu over the run).
bool HidesWorldLabels(const std::vector<UILayoutItem>& layout);

}  // namespace hc
