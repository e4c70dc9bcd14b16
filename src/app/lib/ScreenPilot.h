#pragma once
// The autopilot's hand for the screens between runs: on a level's end it presses the way on the
// way a player in a hurry does (claim without an advertisement, CONTINUE, NO THANKS, RETRY, "Not
// now"), after the screen has shown for a moment; in the base it reached from a run it goes back to
// the next run after a visit. It presses only what a player can press.

#include <string>

namespace hc {
class Scene;
class UIEventRouter;
}  // namespace hc

namespace hc::app {

class ScreenPilot {
 public:
  // How long a screen shows before the pilot presses on.
  static constexpr double kDwellSeconds = 1.5;
  // How long the pilot stays in the base it crossed into before it presses PLAY.
  static constexpr double kBaseVisitSeconds = 60.0;

  // The element to press on `screen` (a UIManager::CurrentScreen name) after `seconds` on it, or
  // an empty name to wait. `fromRun`: the base was reached from a run.
  static std::string WayOn(const std::string& screen, double seconds, bool fromRun);

  // One frame: presses on when the shown screen's time is up. True while a screen between runs is
  // shown (the run's steering has nothing to do then).
  bool Play(Scene& scene, UIEventRouter& router, float deltaTime);

 private:
  std::string screen_;
  double seconds_ = 0;
  bool sawRun_ = false;
};

}  // namespace hc::app
