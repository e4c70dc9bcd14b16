#pragma once
// Adapts the shop panel to the remote settings: money or the idle base's tags as the currency
// icons, and the remote "shop_type" (0 no backdrop and no preview panel, 1 both).

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIPanel;

class ControllerPanelShop : public Component {
 public:
  Ref<GameObject> moneyIcon, moneyIconRw, tagIcon, tagIconRw, previewPanel;
  Ref<UIPanel> panelBg;

 protected:
  void Awake() override;
};

}  // namespace hc
