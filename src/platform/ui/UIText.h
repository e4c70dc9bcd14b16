#pragma once
// A line (or lines, split at '\n') of text in its rectangle.

#include <string>

#include "platform/Color.h"
#include "platform/ui/UIElement.h"

namespace hc {

enum class TextAlign { Left, Center, Right };

class UIText : public UIElement {
 public:
  UIText() = default;
  explicit UIText(std::string t, float size = 28.f, Color c = Colors::kWhite)
      : text(std::move(t)), fontSize(size), color(c) {}

  std::string text;
  float fontSize = 28.f;  // design pixels
  Color color = Colors::kWhite;
  TextAlign align = TextAlign::Center;
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.8f};

  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace hc
