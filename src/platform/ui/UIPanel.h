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
  // A rim drawn inside the edge (design pixels; 0 draws none).
  Color outlineColor = Colors::kClear;
  float outlineWidth = 0.f;
  // A soft shadow under the panel (design pixels down; 0 draws none).
  float shadowOffset = 0.f;
  // A screen over the run (the shop, the colour wheel): while it shows, the world's labels (gate
  // numbers, the head-count) are not drawn, as they would read through the bars along its top.
  bool hidesWorldLabels = false;
};

}  // namespace hc
