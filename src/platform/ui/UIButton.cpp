/*
 * Counts each accepted click, then raises onAnyClick before onClick.
 */
#include "platform/ui/UIButton.h"

namespace hc {

void UIButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  ++clicks_;
  onAnyClick.Raise();
  onClick.Raise();
}

}  // namespace hc
