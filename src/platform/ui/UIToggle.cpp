/*
 * Stores the switch's state, announcing only real changes when asked.
 */
#include "platform/ui/UIToggle.h"

namespace hc {

void UIToggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (notify) onValueChanged.Raise(on);
}

}  // namespace hc
