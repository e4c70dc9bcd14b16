/*
 * Counts a click before raising onClick, so handlers already see the new clickCount.
 */
#include "platform/ui/UIButton.h"

namespace hc {

void UIButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  ++clicks_;
  onClick.Raise();
}

}  // namespace hc
