#pragma once
// An on/off switch: a click flips it and raises onValueChanged with the new value.

#include "platform/Color.h"
#include "platform/Notification.h"
#include "platform/ui/UIElement.h"

namespace hc {

class UIToggle : public UIElement {
 public:
  UIToggle() { raycastTarget = true; }
  explicit UIToggle(bool on) : UIToggle() { isOn_ = on; }

  Notification<bool> onValueChanged;
  bool interactable = true;
  Color onColor = Color::FromBytes(76, 217, 100);
  Color offColor = Color::FromBytes(176, 176, 176);
  Color knobColor = Colors::kWhite;

  bool isOn() const { return isOn_; }
  // Sets the value; raises onValueChanged only when it changes and `notify` is set.
  void SetIsOn(bool on, bool notify = true);

  void OnPointerClick(const PointerEvent&) override {
    if (interactable) SetIsOn(!isOn_);
  }

 private:
  bool isOn_ = false;
};

}  // namespace hc
