#pragma once
// The developer's free camera (F2): WASD to move, Q/E down and up, arrows to turn, Shift for speed.

#include "app/window/GlRenderer.h"
#include "platform/Input.h"

namespace hc::app {

struct FlyCamera {
  bool active = false;
  Vec3 position{0, 10, -10};
  float yaw = 0, pitch = 30;

  // Takes over from the view last drawn.
  void Begin(const ViewSetup& from);
  void Update(const Input& in, float dt);
  ViewSetup View(int w, int h) const;
};

}  // namespace hc::app
