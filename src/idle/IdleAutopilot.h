#pragma once
// The base's autopilot (`--bot` while the base is shown): it walks the avatar by holding the
// on-screen joystick, fills up at the medal pile or on loose medals, pays into the cheapest open
// zone, and chops the next bush plot when no zone is open. And the base's part of the run summary.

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
  bool bankTurn_ = false;  // this load goes to the bank
  Vec2 base_{0.f};
};

}  // namespace hc
