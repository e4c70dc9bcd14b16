#pragma once
// A pressure plate. The first soldier (tag "Player") to step on it presses it: buttonEvent is raised
// (the level item's template wires it to the operation it drives: open a pit, start a fire wall, drop
// the spikes, tip a boiler, open a merge gate), the plate's collider goes off, the plate sinks to
// local height -0.332 in 0.3 s and the analytics event "push_button_tapped" is sent. Later soldiers
// change nothing.

#include "platform/Component.h"
#include "platform/Notification.h"

namespace hc {

class PlatformButton : public Component {
 public:
  bool isActivated = false;
  Notification<> buttonEvent;

  static constexpr float kPressedHeight = -0.332f;
  static constexpr float kPressSeconds = 0.3f;

  // A collider entering the plate (tests call it directly): a soldier presses it.
  void HandleTrigger(GameObject& other);
  // Presses the plate (once).
  void Press();

 protected:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hc
