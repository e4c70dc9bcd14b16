#pragma once
// One slot of a colour list (troops or enemies): its number, whether it is bought and in use, and
// its colour. Stored inside "colorListItemFile" as {"id", "colorStatus", "materialColor"}.

#include "platform/Color.h"

namespace hc {

enum class ColorStatus { Locked = 0, Unlocked = 1, Selected = 2 };

struct ColorItem {
  int id = 0;
  ColorStatus colorStatus = ColorStatus::Locked;
  Color materialColor = Colors::kWhite;
};

}  // namespace hc
