#pragma once
// The enemies' colour as the player chose it: every enemy created takes it as its living colour.
// Stored under "selectedEnemyColor" as {"color": {"r","g","b","a"}}; an unreadable text is logged
// and the enemies keep their authored red.

#include "platform/Color.h"

namespace hc {

class ColorSO {
 public:
  Color color = DefaultColor();

  static Color DefaultColor();
  // Reads the stored colour (nothing stored or unreadable: the default).
  void Load();
  void Save() const;
};

}  // namespace hc
