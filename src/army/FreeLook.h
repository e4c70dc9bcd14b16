#pragma once
// Developer fly-through camera: WASD / arrows and Q, E move along the object's own axes, shift moves
// fast, the mouse wheel zooms along the view.

#include "platform/Component.h"

namespace hc {

class FreeLook : public Component {
 public:
  float movementSpeed = 10.f;
  float fastMovementSpeed = 100.f;
  float freeLookSensitivity = 3.f;
  float zoomSensitivity = 10.f;
  float fastZoomSensitivity = 50.f;

 protected:
  void Update() override;
};

}  // namespace hc
