#pragma once
// A filled shape: a (rounded) rectangle or a circle, optionally with one of the front-end's drawn
// icons, filled partly for progress bars and timers (`fillAmount` 0..1).

#include <string>

#include "platform/Color.h"
#include "platform/ui/UIElement.h"

namespace hc {

enum class FillMethod { Horizontal, Vertical, Radial };
enum class ImageShape { Rectangle, Circle };

class UIImage : public UIElement {
 public:
  UIImage() = default;
  explicit UIImage(Color c) : color(c) {}

  Color color = Colors::kWhite;
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0.f;  // design pixels
  float fillAmount = 1.f;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Front-end drawn picture in the rectangle ("Coin", "Medal", "Gun", "Plane", "Lock", "Play",
  // "Settings", "Star", "Check"); empty or unknown draws only the shape.
  std::string icon;
  Color iconColor = Colors::kWhite;

  void SetFillAmount(float v) { fillAmount = Clamp01(v); }
};

}  // namespace hc
