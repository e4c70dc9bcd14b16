#pragma once
// The start screen's offer to end the air support cool-down for a rewarded advertisement. The
// button is usable exactly while the cool-down runs; a watched advertisement ends it (the button
// turns live within two frames) and closes the panel. A skipped one changes nothing.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIButton;

class ResetTimerPanel : public Component {
 public:
  Ref<UIButton> resetTimeButton;

  void OnClickResetTime();

 protected:
  void Update() override;
};

}  // namespace hc
