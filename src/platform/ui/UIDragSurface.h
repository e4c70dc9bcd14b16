#pragma once
// A (usually invisible, full-screen) surface that reports drags: pointer down, begin drag, every
// drag movement with its delta in pixels, end drag and pointer up. The run's steering listens here.

#include "platform/Color.h"
#include "platform/Notification.h"
#include "platform/ui/UIElement.h"

namespace hc {

class UIDragSurface : public UIElement {
 public:
  UIDragSurface() { raycastTarget = true; }

  Notification<const PointerEvent&> onPointerDown;
  Notification<const PointerEvent&> onBeginDrag;
  Notification<const PointerEvent&> onDrag;
  Notification<const PointerEvent&> onEndDrag;
  Notification<const PointerEvent&> onPointerUp;
  // Pixels of movement before the drag begins (0: the first movement begins it).
  float threshold = 0.f;
  Color color = Colors::kClear;  // drawn only when not clear

  bool isDragging() const { return dragging_; }

  bool wantsDrag() const override { return true; }
  float dragThreshold() const override { return threshold; }
  void OnPointerDown(const PointerEvent& e) override { onPointerDown.Raise(e); }
  void OnPointerUp(const PointerEvent& e) override { onPointerUp.Raise(e); }
  void OnBeginDrag(const PointerEvent& e) override {
    dragging_ = true;
    onBeginDrag.Raise(e);
  }
  void OnDrag(const PointerEvent& e) override { onDrag.Raise(e); }
  void OnEndDrag(const PointerEvent& e) override {
    dragging_ = false;
    onEndDrag.Raise(e);
  }

 private:
  bool dragging_ = false;
};

}  // namespace hc
