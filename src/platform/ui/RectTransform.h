#pragma once
// Placement of an interface widget inside its parent's rectangle (the screen for a canvas).
// Coordinates are pixels with the origin at the bottom left and y up. Anchors are normalized
// positions in the parent (0,0 bottom left, 1,1 top right): with both anchors equal the widget has
// the fixed `size`; with different anchors it stretches between them and `size` adds to that.
// `offset` moves the pivot point away from the anchor point. Pixel values are design pixels, scaled
// by the canvas (see UICanvas) and by the object's local scale (x, y), so a tweened scale shrinks
// a panel and everything in it around its pivot.

#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

struct UIRect {
  Vec2 min{0.f}, max{0.f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Half-open, so a rectangle shrunk to nothing contains no point.
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0.f};         // design pixels from the anchor point to the pivot
  Vec2 size{100.f, 100.f};  // design pixels (added to the stretch between different anchors)

  // A fixed-size widget whose pivot sits `offsetPixels` from `anchor` (also used as the pivot).
  RectTransform& Place(const Vec2& anchor, const Vec2& offsetPixels, const Vec2& sizePixels);
  // Fills the parent, inset by `margin` design pixels on every side.
  RectTransform& Stretch(float margin = 0.f);

  // The rectangle in a parent rectangle, with `scale` = design pixels to screen pixels (the
  // canvas factor times the parents' scales). Returns the scale to hand to children.
  UIRect Compute(const UIRect& parent, float parentScale, float* childScale = nullptr) const;
};

}  // namespace hc
