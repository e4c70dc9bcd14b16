#pragma once
// The success panel's pop-in: on the panel's first frame every listed item shrinks to nothing, then
// the items grow back to full size one after the other (0.4 s each, out-back), kStepWait apart.
// Waits and tweens run on real time, so the panel also comes in while the game is paused.

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class SuccessPanelAnimations : public Component {
 public:
  static constexpr float kStepWait = 0.125f;
  static constexpr float kPopDuration = 0.4f;

  // ---- Authored: the panel's items in display order.
  std::vector<Ref<GameObject>> transformsToAnimate;

  // The pop-in is running.
  bool isAnimating() const { return routine_.IsRunning(); }

 protected:
  void Start() override;

 private:
  Routine PopIn();
  RoutineHandle routine_;
};

}  // namespace hc
