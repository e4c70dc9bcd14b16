#pragma once
// The game scene's steering: a full-screen drag surface whose every drag sends its movement as a
// fraction of the screen (a full-width drag sums to 1) to the crowd; releasing sends a stop.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Notification.h"

namespace hc {

struct PointerEvent;

class TouchPanel : public Component {
 public:
  // The steering request of one drag event: delta / screen size (0 on an empty screen axis).
  static Vec2 DragToRequest(const Vec2& dragDelta, const Vec2& screenSize);

  void OnDrag(const PointerEvent& e);
  void OnPointerUp(const PointerEvent& e);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Notification<const PointerEvent&>::Token dragToken_ = 0;
  Notification<const PointerEvent&>::Token upToken_ = 0;
};

}  // namespace hc
