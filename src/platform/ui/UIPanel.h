#pragma once
// A container with an optional background. Set raycastTarget to keep pointers from reaching what
// lies below (a modal screen over the steering surface).

#include "platform/Color.h"
#include "platform/ui/UIElement.h"

namespace hc {

class UIPanel : public UIElement {
 public:
  UIPanel() = default;
  explicit UIPanel(Color background) : color(background) {}

  Color color = Colors::kClear;
  float cornerRadius = 0.f;
};

}  // namespace hc
