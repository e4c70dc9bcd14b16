#pragma once
// On-screen joystick. Its rectangle is the touch area; the base is a circle of `radius` design
// pixels, at the area's centre (Fixed), where the pointer went down (Floating), or following the
// pointer once it leaves the base (Dynamic). direction() is the handle's offset from the base over
// radius * handleRange, within the unit circle, y up; below deadZone it reads zero. Snapping turns
// an axis into -1, 0 or 1. Releasing the pointer or Reset() returns the handle to the centre.

#include "platform/Color.h"
#include "platform/Notification.h"
#include "platform/ui/UIElement.h"

namespace hc {

enum class JoystickMode { Fixed, Floating, Dynamic };
enum class JoystickAxes { Both, Horizontal, Vertical };

class UIJoystick : public UIElement {
 public:
  UIJoystick() { raycastTarget = true; }

  Notification<> onPointerDown;
  Notification<> onPointerUp;
  JoystickMode mode = JoystickMode::Floating;
  JoystickAxes axes = JoystickAxes::Both;
  float radius = 90.f;      // design pixels
  float handleRange = 1.f;  // fraction of the radius the handle travels for full deflection
  float deadZone = 0.f;     // magnitude below which direction() is zero
  bool snapX = false, snapY = false;
  // Hide the base while untouched (floating sticks usually do).
  bool hideWhenIdle = false;
  Color baseColor{0, 0, 0, 0.25f};
  Color handleColor{1, 1, 1, 0.85f};

  Vec2 direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }
  bool isHeld() const { return held_; }
  void Reset();

  // Drawing state, in screen pixels.
  Vec2 basePosition() const { return base_; }
  Vec2 handlePosition() const { return base_ + handle_; }
  float screenRadius() const { return screenRadius_; }
  // The base position when idle, once known (the area's centre).
  bool hasLayout() const { return screenRadius_ > 0; }

  bool wantsDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  // Called by the router and the front-end each layout so the idle base sits in the area.
  void SetLayout(const UIRect& rect, float scale);

 protected:
  void OnDisable() override { Reset(); }

 private:
  void Follow(const Vec2& pointer);
  Vec2 direction_{0.f};
  Vec2 base_{0.f};
  Vec2 handle_{0.f};
  Vec2 areaCenter_{0.f};
  float screenRadius_ = 0.f;
  bool held_ = false;
};

}  // namespace hc
