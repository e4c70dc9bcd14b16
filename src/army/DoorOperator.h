#pragma once
// Glyphs and arithmetic of the gates' panels: the text a panel shows and the change of the
// head-count when the crowd runs through it.

#include <array>
#include <string>

#include "level/LevelData.h"

namespace hc {

class DoorOperator {
 public:
  // Indexed by DoorType: "+", "-", "x", "÷".
  static constexpr std::array<const char*, 4> operators{"+", "-", "x", "\xC3\xB7"};

  // The glyph followed by the value's shortest decimal text (x2, ÷3, +10); empty for a type outside
  // the table.
  static std::string GetDoorText(DoorType doorType, float value);

  // truncate(new) - truncate(old) with new = old (+, -, x, ÷) operand, both truncated towards zero.
  // A type outside the four gives -truncate(old). A result that is not a finite number (a divide by
  // 0) changes nothing.
  static int GetResultDiff(DoorType doorType, float oldValue, float operateValue);

  // True when the panel's operation cannot be computed (a divide by 0, a value that is not finite);
  // callers log the content error once.
  static bool IsInvalid(DoorType doorType, float operateValue);
};

}  // namespace hc
