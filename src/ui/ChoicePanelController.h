#pragma once
// The fail screen's choice while the idle base's level end is on: retry the level (a fresh start:
// one soldier, no bosses) or go back to the base (the camera turns to the base behind a fade to
// black). Wired at creation only with the idle base's level end on; otherwise the panel never opens.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIButton;

class ChoicePanelController : public Component {
 public:
  // ---- Authored.
  Ref<UIButton> retryButton, backTownButton;

  void Retry();
  void BackTown();

 protected:
  void Awake() override;
};

}  // namespace hc
