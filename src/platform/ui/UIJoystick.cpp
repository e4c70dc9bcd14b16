/*
 * Turns a held pointer into a stick direction and a handle offset. A press lays the stick out,
 * places the base by mode and runs Follow; drags repeat Follow while held_ is set. Release and
 * disabling both go through Reset.
 */
#include "platform/ui/UIJoystick.h"

#include <algorithm>
#include <cmath>

namespace hc {
namespace {
float Snap(float v, float other) {
  if (v == 0) return 0;
  const float mag = std::sqrt(v * v + other * other);
  // Within 22.5 degrees of the other axis the snapped axis reads zero.
  return std::abs(v) >= mag * 0.38268343f ? (v > 0 ? 1.f : -1.f) : 0.f;
}
}  // namespace

void UIJoystick::SetLayout(const UIRect& rect, float scale) {
  areaCenter_ = rect.center();
  screenRadius_ = std::max(1.f, radius * scale);
  if (!held_) base_ = areaCenter_;
}

void UIJoystick::Reset() {
  direction_ = Vec2(0.f);
  handle_ = Vec2(0.f);
  held_ = false;
  base_ = areaCenter_;
}

void UIJoystick::OnPointerDown(const PointerEvent& e) {
  SetLayout(e.rect, e.scale);
  held_ = true;
  base_ = mode == JoystickMode::Fixed ? areaCenter_ : e.position;
  Follow(e.position);
  onPointerDown.Raise();
}

void UIJoystick::OnDrag(const PointerEvent& e) {
  if (held_) Follow(e.position);
}

void UIJoystick::OnPointerUp(const PointerEvent&) {
  const bool was = held_;
  // Reset clears held_, so its old value is saved to tell a real release.
  Reset();
  if (was) onPointerUp.Raise();
}

void UIJoystick::Follow(const Vec2& pointer) {
  const float range = std::max(1e-3f, screenRadius_ * std::max(1e-3f, handleRange));
  Vec2 d = (pointer - base_) / range;
  const float mag = glm::length(d);
  if (mag > 1.f) {
    // Shifts the base by the excess only: at mag 1.5 it moves a third of the offset, leaving the
    // pointer exactly one range away.
    if (mode == JoystickMode::Dynamic) base_ += (pointer - base_) * ((mag - 1.f) / mag);
    d /= mag;
  }
  if (axes == JoystickAxes::Horizontal) d.y = 0;
  if (axes == JoystickAxes::Vertical) d.x = 0;
  handle_ = d * range;
  if (glm::length(d) < deadZone) d = Vec2(0.f);
  Vec2 out = d;
  if (snapX) out.x = Snap(d.x, d.y);
  if (snapY) out.y = Snap(d.y, d.x);
  direction_ = out;
}

}  // namespace hc
