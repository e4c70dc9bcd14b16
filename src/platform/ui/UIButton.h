#pragma once
// A pressable widget: onClick is raised when a pointer that went down on the button is released
// over it and the button is interactable. The front-end tints the button's graphics on the same
// object (pressed darker, disabled greyed). Draws a rounded plate with its label when `color` is
// not clear.

#include <string>

#include "platform/Color.h"
#include "platform/Notification.h"
#include "platform/ui/UIElement.h"

namespace hc {

class UIButton : public UIElement {
 public:
  UIButton() { raycastTarget = true; }
  explicit UIButton(std::string text, Color background = Colors::kClear) : UIButton() {
    label = std::move(text);
    color = background;
  }

  Notification<> onClick;
  // Raised just before any button's onClick (the tap sound).
  static inline Notification<> onAnyClick;
  bool interactable = true;

  // Optional own look.
  std::string label;
  float fontSize = 28.f;
  Color color = Colors::kClear;
  Color labelColor = Colors::kWhite;
  float cornerRadius = 12.f;

  // Raises onClick as a tap would (keyboard shortcuts, tests); does nothing when not interactable.
  void Click();
  int clickCount() const { return clicks_; }

  void OnPointerClick(const PointerEvent&) override { Click(); }

 private:
  int clicks_ = 0;
};

}  // namespace hc
