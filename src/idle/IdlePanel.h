#pragma once
// The stand's panel in the base's interface: it opens when the avatar walks onto a working stand
// and closes when it walks off. One or two rows, each an upgrade with its level, its description
// and one of three faces: the price on the money button, "FREE" on the rewarded button (greyed
// once used until the next level end; "NO AD" and greyed while no advertisement can be shown),
// or "MAX". The rows are refreshed after every purchase and
// whenever money lands while the panel is open.

#include <array>

#include "idle/IdleUpgradePanel.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class NPCController;
class UIButton;
class UIText;

class IdlePanel : public Component {
 public:
  static constexpr int kRows = 2;
  struct Row {
    Ref<GameObject> root;
    Ref<UIText> description, level;
    Ref<UIButton> upgradeButton, rwButton;
    Ref<GameObject> maxButton;
  };

  Ref<GameObject> panel;
  Ref<UIText> title;
  std::array<Row, kRows> rows;
  IdleUpgradePanel upgrades;  // what the rows offer and sell

  void OpenPanel(NPCController& stand);
  void ClosePanel();
  bool IsOpen() const { return upgrades.IsOpen(); }
  const NPCController* ActiveStand() const { return stand_.Get(); }
  void Refresh();
  // The rows' buttons (bound once; each reads the row's current state).
  void OnClickUpgrade(int row);
  void OnClickRewarded(int row);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<NPCController> stand_;
  uint64_t openToken_ = 0, leaveToken_ = 0, earnedToken_ = 0;
};

}  // namespace hc
