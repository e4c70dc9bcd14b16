#pragma once
// The level-end claim panel's icons: with the idle base's level end on, the reward is paid in tags,
// so the tag icons show on both claim buttons (the plain one and the one paid for by a rewarded
// advertisement) and the money icons hide; with it off, the other way round. Chosen once, when the
// panel is created.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class ControllerDynamicClaim : public Component {
 public:
  // ---- Authored.
  Ref<GameObject> moneyIcon, tagIcon;      // the plain claim button's icons
  Ref<GameObject> moneyRWIcon, tagRWIcon;  // the advertisement claim button's icons

  // The remote switch "idle_is_active" as the session reads it (the scene's remote settings
  // manager, else the remote settings store, else off).
  static bool IdleLevelEndActive();

 protected:
  void Awake() override;
};

}  // namespace hc
