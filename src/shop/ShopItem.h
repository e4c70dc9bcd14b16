#pragma once
// One tile of the shop: a weapon, a soldier look or an aircraft. It shows its status (locked,
// earned, owned, selected) through which of its parts are visible, and a tap on it asks the shop
// to act (ShopController decides what the tap does).

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIButton;
class UIImage;
class UIText;

// The stored states of a shop item ("WeaponItem_n", "CharacterItem_n"); stored by name.
enum class ItemStatus { Locked = 0, Unlocked = 1, Obtained = 2, Selected = 3 };

class ShopItem : public Component {
 public:
  enum class ItemType { Weapon = 0, Character = 1, Air_Support = 2 };

  // ---- Authored.
  ItemType itemType = ItemType::Weapon;
  Ref<GameObject> previewObject;
  Ref<GameObject> selectBorder, unlockBG, lockedBG, itemIcon, itemLockedIcon;
  Ref<UIText> statusText, costText;
  Ref<UIButton> button;  // the tile's face; its tap is OnPointerDown
  int itemIndex = 0;

  // ---- State.
  ItemStatus itemStatus = ItemStatus::Locked;

  // Shows `status` and keeps it.
  void SetDefaultStatus(ItemStatus status);
  // Air support tiles: tile j needs air support level 4j + 1 (below it the tile reads "Level 5 /
  // Air Support / Needed" on three lines, from it "Owned"); `icon` and `lockedIcon` name the drawn
  // pictures of the aircraft.
  void CheckItem(int upgradeLevel, const std::string& icon, const std::string& lockedIcon);
  void OnPointerDown();

  // The level an air support tile needs.
  static int AirSupportLevelNeeded(int index) { return 4 * index + 1; }

 protected:
  void Awake() override;
};

}  // namespace hc
