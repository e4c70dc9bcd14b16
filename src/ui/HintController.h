#pragma once
// A tip under the fail panel's title: one line from `hintTextList`, chosen by the level played so a
// player who keeps failing a level reads the tips in turn.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIText;

class HintController : public Component {
 public:
  // ---- Authored.
  std::vector<std::string> hintTextList{
      "Pick the gate that grows your crowd the most",  "Upgrade SOLDIERS to start every level with more",
      "FIRE RATE and DAMAGE make every soldier count", "BOSS soldiers take many hits before they fall",
      "INCOME adds to the reward of every level",
  };
  Ref<UIText> hintText;
  Ref<GameObject> hintParent;

  // Shows tip number `index` (wrapping around the list).
  void ShowHint(int index);
  void HideHint();

 protected:
  void OnEnable() override;

 private:
  int shown_ = 0;
};

}  // namespace hc
