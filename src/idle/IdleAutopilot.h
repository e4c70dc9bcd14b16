#pragma once
// The base's autopilot (`--bot` while the base is shown): it walks the avatar by holding the
// on-screen joystick, fills up at the medal pile, the monument's grid or on loose medals, pays
// into the open zones (the grid's building and the bank first), takes every third load to the
// bank, buys what the money covers at the stands, passes a phase when it is offered, and chops
// the next bush plot when nothing else is to do. And the base's part of the run summary.

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace hc {

class Scene;
class UIEventRouter;

class IdleAutopilot {
 public:
  // False (and nothing done) while the base is not shown.
  bool Play(Scene& scene, UIEventRouter& router, float deltaTime);
  void Release(UIEventRouter& router);
  // {"phase", "buildingsOpen", "stack", "currency": {...}}, or null when there is no base.
  static nlohmann::json Summary();

 private:
  bool held_ = false;
  int loads_ = 0;  // loads emptied so far; every third goes to the bank
  bool wasEmpty_ = true;
  Vec2 base_{0.f};
};

}  // namespace hc
