/*
 * Hides the reject button at once and shows it from a routine; a repeated call stops the earlier
 * wait first.
 */
#include "shop/ColorPopUp.h"

#include "platform/GameObject.h"

namespace hc {

void ColorPopUp::StartRejectDelay(float seconds) {
  if (GameObject* b = rejectButton.Get()) b->SetActive(false);
  StopRoutine(delay_);
  delay_ = StartRoutine(ShowLater(seconds));
}

Routine ColorPopUp::ShowLater(float seconds) {
  co_await WaitRealtime(seconds);
  if (GameObject* b = rejectButton.Get()) b->SetActive(true);
}

}  // namespace hc
