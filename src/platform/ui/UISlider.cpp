/*
 * Maps a pointer's x to a value and reports changes.
 */
#include "platform/ui/UISlider.h"

#include <algorithm>
#include <cmath>

namespace hc {

void UISlider::SetValue(float v, bool notify) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through clamp unchanged and differ from everything, so it would be stored and
  // raised.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Raise(v);
}

float UISlider::normalizedValue() const {
  return maxValue == minValue ? 0.f : Clamp01((value_ - minValue) / (maxValue - minValue));
}

void UISlider::FromPointer(const PointerEvent& e) {
  if (!interactable) return;
  const float w = e.rect.size().x;
  const float t = w > 0 ? Clamp01((e.position.x - e.rect.min.x) / w) : 0.f;
  // Also works reversed: from 10 to 0, t = 0.25 gives 7.5.
  SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace hc
