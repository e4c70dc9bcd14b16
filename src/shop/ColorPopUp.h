#pragma once
// The colour screen's advertisement offer: its reject button shows only after the remote
// "Get_button_delay", so the offer is seen before it can be dismissed.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class ColorPopUp : public Component {
 public:
  Ref<GameObject> rejectButton;

  // Hides the reject button and shows it after the delay.
  void StartRejectDelay(float seconds);

 private:
  Routine ShowLater(float seconds);
  RoutineHandle delay_;
};

}  // namespace hc
