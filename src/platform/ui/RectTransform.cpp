/*
 * Turns anchors, pivot, offset and size into a pixel rectangle inside a given parent; Place and
 * Stretch are shortcuts that fill those fields.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace hc {

RectTransform& RectTransform::Place(const Vec2& anchor, const Vec2& offsetPixels, const Vec2& sizePixels) {
  anchorMin = anchorMax = pivot = anchor;
  offset = offsetPixels;
  size = sizePixels;
  return *this;
}

RectTransform& RectTransform::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  offset = {0, 0};
  // The size adds to the parent's, so this takes one margin off each side: at scale 1 in a 200
  // wide parent, margin 10 gives 180, from 10 to 190.
  size = {-2 * margin, -2 * margin};
  return *this;
}

UIRect RectTransform::Compute(const UIRect& parent, float parentScale, float* childScale) const {
  const Vec3 ls = transform().localScale();
  const Vec2 own{ls.x, ls.y};
  const Vec2 psize = parent.size();
  const Vec2 stretch = (anchorMax - anchorMin) * psize;
  const Vec2 sz = (stretch + size * parentScale) * own;
  const Vec2 anchorPoint = parent.min + (anchorMin + (anchorMax - anchorMin) * pivot) * psize;
  const Vec2 pivotPoint = anchorPoint + offset * parentScale;
  UIRect r;
  r.min = pivotPoint - pivot * sz;
  r.max = r.min + sz;
  // A negative size (a shrink beyond zero) collapses instead of flipping.
  if (r.max.x < r.min.x) r.max.x = r.min.x = (r.min.x + r.max.x) * 0.5f;
  if (r.max.y < r.min.y) r.max.y = r.min.y = (r.min.y + r.max.y) * 0.5f;
  // Children get one uniform factor from the smaller local scale, with negatives clamped to 0: a
  // local scale of (2, 0.5) halves parentScale.
  if (childScale) *childScale = parentScale * std::max(0.f, std::min(own.x, own.y));
  return r;
}

}  // namespace hc
