#pragma once
// The base's interface: the money and medal counters, the one-time info panel, the on-screen
// joystick and the play button back to the run. Every button is safe to press at any moment and
// in any order.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class UIText;

class IdleUIController : public Component {
 public:
  Ref<UIText> tagCurrencyText;
  Ref<UIText> medalCurrencyText;
  Ref<UIText> phaseText;
  Ref<GameObject> infoPanel;
  bool leaving = false;

  void OnClickPlay();
  void OnClickGotIt();
  void AddTagCurrency(int amount);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine InfoPanelCheck();
  void ShowMoney();
  void ShowPhase();
  uint64_t stackToken_ = 0, earnedToken_ = 0, spentToken_ = 0, mapToken_ = 0;
};

}  // namespace hc
