#pragma once
// Base of every interface widget. The event router (UIEventRouter) hands pointer events to the
// topmost widget under the pointer whose `raycastTarget` is set; widgets that react override the
// hooks. A widget that is a raycast target but reacts to nothing (a panel's background) still
// swallows the pointer, so what lies below it gets nothing.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

namespace hc {

class UICanvas;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0.f};       // pixels, origin bottom left
  Vec2 delta{0.f};          // movement since the previous event of this pointer
  Vec2 pressPosition{0.f};  // where the pointer went down
  Vec2 screenSize{0.f};
  UIRect rect;        // the widget's rectangle on screen when the event was delivered
  float scale = 1.f;  // design pixels to screen pixels for the widget
};

class UIElement : public Component {
 public:
  // Receives the pointer (and blocks what lies below).
  bool raycastTarget = false;

  // Interactive widgets that want to follow a held pointer (drag surfaces, sliders, joysticks).
  virtual bool wantsDrag() const { return false; }
  // Pixels the pointer must move before a drag begins.
  virtual float dragThreshold() const { return 0.f; }

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the widget it went down on, without a drag in between.
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

  // Pressed by a pointer right now (for the pressed look).
  bool isPressed() const { return pressCount_ > 0; }

 private:
  friend class UIEventRouter;
  int pressCount_ = 0;
};

}  // namespace hc
