#pragma once
// The air support upgrade pop-up's level line: the air support level in force, refreshed while the
// pop-up is open (a purchase inside it shows at once).

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIButton;
class UIText;

class PopUpUpgrade : public Component {
 public:
  Ref<UIText> lvlText;
  Ref<UIText> detailText;       // what the level gives: holding time, cool-down, aircraft
  Ref<UIButton> upgradeButton;  // its label: the next step's price, "FREE" (an advertisement) or "MAX"

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace hc
