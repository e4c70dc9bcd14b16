#pragma once
// The air support button. On the start screen it shows "READY" or the cool-down left, and a tap
// opens the air support upgrade pop-up (or, while cooling and with the reset offer on, the
// rewarded cool-down reset). When a level starts it moves into the in-game panel: there a tap fires
// the strike when ready; while cooling it is unusable, unless the rewarded option is on, in which
// case it offers a strike for a rewarded advertisement. Firing hides it for the rest of the run.
//
//   face                 timer  rewarded face  "READY"  isLive  isRwOpen  usable
//   start, live          -      -              shown    yes     -         yes
//   start, closed        shown  -              -        -       -         yes
//   in game, live        -      -              shown    yes     -         yes
//   in game, rewarded    -      shown          -        -       yes       yes
//   in game, closed      shown  -              -        -       -         no
//
// Taps in any order are safe: a tap on a hidden, unusable or already fired button does nothing,
// and a rewarded advertisement that comes back after the strike was fired grants nothing twice.

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Transform;
class UIButton;
class UIImage;
class UIText;

class AirSupportButtonController : public Component {
 public:
  // ---- Authored (the interface builds it).
  Ref<UIButton> button;
  Ref<UIText> timerText, statusText;
  Ref<UIImage> timerProgressSlider;  // its fill is the cool-down's progress
  Ref<GameObject> timeIcon;
  Ref<GameObject> rwPanel;
  Ref<GameObject> popUpUpgradePanel, popUpResetTimePanel;
  std::string dayString = "{0}d {1}h";
  std::string daysString = "{0}d {1}h";

  // ---- State.
  bool isInGame = false;
  bool isLive = false;
  bool isRwOpen = false;

  // ---- The controller's calls.
  void SetButtonLive();
  void SetButtonClosed();
  void OpenButton();
  void CloseButton();
  // The level started: the button moves into the in-game panel.
  void SetInGame(Transform* newParent);
  void OpenTimer();
  void CloseTimer();

  // The tap.
  void OnClickButton();

  // "04:00" below an hour, "03:05:00" below a day, "1d 2h" from a day on (`dayFormat` has {0}
  // for the days and {1} for the hours).
  static std::string FormatTime(double seconds, const std::string& dayFormat = "{0}d {1}h");

  bool usable() const;

 protected:
  void Update() override;

 private:
  void Face(bool live, bool rewarded);
  void Fire(bool rewarded);
  bool adPending_ = false;
};

}  // namespace hc
