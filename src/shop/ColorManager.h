#pragma once
// The troop and enemy colour lists (same length, index = slot): the authored colours and first
// states, overwritten by what the player bought ("colorListItemFile", a JSON object with
// "troopColorList" and "enemyColorList", each an array of {"id", "colorStatus", "materialColor":
// {"r","g","b","a"}}).
//
// A stored text that does not read (not JSON, a list of the wrong length, a slot that is not an
// object of numbers, a state that names none) keeps the authored slot for each unreadable part,
// with a log line naming the key and the problem; every readable slot is kept.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "shop/ColorItem.h"

namespace hc {

class ColorManager : public Component {
 public:
  static inline Ref<ColorManager> Instance;

  std::vector<ColorItem> troopColorList = AuthoredTroopColors();
  std::vector<ColorItem> enemyColorList = AuthoredEnemyColors();

  static std::vector<ColorItem> AuthoredTroopColors();
  static std::vector<ColorItem> AuthoredEnemyColors();

  void LoadDataFromFile();
  void SaveToFile() const;

  // The stored text of both lists, and its reading onto lists (false when something was mended).
  static std::string ToJson(const std::vector<ColorItem>& troops, const std::vector<ColorItem>& enemies);
  static bool FromJson(const std::string& text, std::vector<ColorItem>& troops, std::vector<ColorItem>& enemies);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hc
