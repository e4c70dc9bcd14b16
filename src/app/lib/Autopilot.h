#pragma once
// A player for the headless runner (--bot). It looks at the road ahead the way a person does (gate
// panels and their labels, hazards, the road's edges), picks a lane and steers there through the
// same drag input a person uses: pointer down, move and up on the run overlay's touch surface,
// through the UI event router. It never changes the game's state itself.

#include <string>
#include <vector>

#include "app/lib/ScreenPilot.h"
#include "idle/IdleAutopilot.h"
#include "platform/Math.h"

namespace hc {
class Scene;
class UIEventRouter;
}  // namespace hc

namespace hc::app {

// What the player sees, in the crowd's frame: x to the right of the road's middle, z ahead of the
// crowd's frame.
struct RoadView {
  struct Panel {
    float x = 0;
    std::string kind;  // "Add", "Subtract", "Multiply", "Divide" (the panel's name before "_")
    float value = 0;
  };
  struct Gate {
    float z = 0;
    std::vector<Panel> panels;
  };
  struct Hazard {
    float x = 0, z = 0;      // the middle across the road; the near end along it
    float halfWidth = 1.5f;  // half its width across the road
  };
  float crowdX = 0;
  float crowdHalfWidth = 1.5f;  // how far the soldiers stand out from the crowd's middle
  int headCount = 1;
  float minX = -4, maxX = 4;  // how far the crowd may steer
  std::vector<Gate> gates;
  std::vector<Hazard> hazards;
  struct Button {
    float x = 0, z = 0;
  };
  std::vector<Button> buttons;  // floor buttons not yet pressed (they set off pits, fire walls...)
};

class Autopilot {
 public:
  // How far ahead the player looks.
  static constexpr float kLookAhead = 30.f;

  // The head-count a panel leaves (an unknown kind leaves it as it is).
  static float PanelResult(const RoadView::Panel& panel, int headCount);
  // The lane to steer to: the best panel of the nearest gate ahead, or a floor button that comes
  // before it (a button sets a level system off on the enemies), moved off any hazard that stands
  // in it before that gate (the whole crowd clear of it); with neither ahead, the clearest lane
  // near the middle.
  static float ChooseLane(const RoadView& view);
  // Reads the running game scene (gates, hazards and edges ahead of the crowd); false without a
  // crowd on the road.
  static bool Look(const Scene& scene, RoadView& view);

  // One frame of play: look, choose and move the held pointer towards the lane. Call before the
  // engine steps the frame.
  void Play(Scene& scene, UIEventRouter& router, float deltaTime);
  // Lets go of the pointer.
  void Release(UIEventRouter& router);

  float lastTarget() const { return lastTarget_; }

  // Presses on through the screens between runs (off while a script presses them itself).
  bool pressOn = true;

 private:
  ScreenPilot screens_;
  IdleAutopilot idle_;  // plays while the idle base is shown
  bool held_ = false;
  Vec2 pointer_{0.f};
  float lastTarget_ = 0;
};

}  // namespace hc::app
