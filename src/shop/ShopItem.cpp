/*
 * Shows one shop tile's state by switching its plates, icons and border on or off, and passes taps
 * on to the shop. Weapon and character tiles are drawn by SetDefaultStatus, which also keeps the
 * status that OnPointerDown sends along. Air support tiles are drawn by CheckItem from an upgrade
 * level, and their itemStatus plays no part. Awake ties the button to OnPointerDown, so the button
 * must be set before the tile wakes.
 */
#include "shop/ShopItem.h"

#include "platform/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "shop/ShopController.h"

namespace hc {

void ShopItem::Awake() {
  if (UIButton* b = button.Get()) {
    Ref<ShopItem> self(this);
    // The handler holds a Ref and looks the tile up at each tap, so a tap that comes after the
    // tile is gone does nothing.
    b->onClick.Subscribe([self] {
      if (ShopItem* item = self.Get()) item->OnPointerDown();
    });
  }
}

void ShopItem::SetDefaultStatus(ItemStatus status) {
  itemStatus = status;
  switch (status) {
    case ItemStatus::Locked:
      ShowIfAlive(lockedBG, true);
      ShowIfAlive(itemLockedIcon, true);
      ShowIfAlive(itemIcon, false);
      ShowIfAlive(unlockBG, false);
      ShowIfAlive(selectBorder, false);
      break;
    case ItemStatus::Unlocked:
      if (itemType == ItemType::Character) {
        // A look not bought yet shows like a locked one: the random unlock finds it.
        ShowIfAlive(lockedBG, true);
        ShowIfAlive(itemLockedIcon, true);
        ShowIfAlive(itemIcon, false);
        ShowIfAlive(unlockBG, false);
      } else {
        ShowIfAlive(unlockBG, true);
        ShowIfAlive(itemIcon, true);
        ShowIfAlive(itemLockedIcon, false);
        ShowIfAlive(lockedBG, false);
      }
      ShowIfAlive(selectBorder, false);
      break;
    case ItemStatus::Obtained:
      ShowIfAlive(itemIcon, true);
      ShowIfAlive(itemLockedIcon, false);
      ShowIfAlive(lockedBG, false);
      ShowIfAlive(unlockBG, false);
      ShowIfAlive(selectBorder, false);
      break;
    case ItemStatus::Selected:
      ShowIfAlive(itemIcon, true);
      ShowIfAlive(itemLockedIcon, false);
      ShowIfAlive(selectBorder, true);
      ShowIfAlive(lockedBG, false);
      ShowIfAlive(unlockBG, false);
      break;
  }
  // Air support is left out because CheckItem writes that tile's text itself.
  if (UIText* t = statusText.Get(); t && itemType != ItemType::Air_Support) {
    switch (status) {
      case ItemStatus::Locked:
        t->SetText(itemType == ItemType::Weapon ? "LEVEL UP" : "?");
        break;
      case ItemStatus::Unlocked:
        t->SetText(itemType == ItemType::Weapon ? "FREE" : "?");
        break;
      case ItemStatus::Obtained:
        t->SetText("OWNED");
        break;
      case ItemStatus::Selected:
        t->SetText("IN USE");
        break;
    }
  }
}

void ShopItem::CheckItem(int upgradeLevel, const std::string& icon, const std::string& lockedIcon) {
  if (itemType != ItemType::Air_Support) return;
  if (GameObject* g = itemIcon.Get())
    if (auto* img = g->GetComponent<UIImage>()) img->icon = icon;
  if (GameObject* g = itemLockedIcon.Get())
    if (auto* img = g->GetComponent<UIImage>()) img->icon = lockedIcon;
  // Tile 2 needs level 4 * 2 + 1 = 9: at level 8 it keeps the padlock and reads "Level 9", at
  // level 9 it turns to "Owned".
  const int needed = AirSupportLevelNeeded(itemIndex);
  const bool owned = upgradeLevel >= needed;
  ShowIfAlive(lockedBG, !owned);
  ShowIfAlive(itemLockedIcon, !owned);
  ShowIfAlive(itemIcon, owned);
  ShowIfAlive(unlockBG, false);
  ShowIfAlive(selectBorder, false);
  if (UIText* t = statusText.Get())
    t->SetText(owned ? std::string("Owned") : "Level " + std::to_string(needed) + "\nAir Support\nNeeded");
}

void ShopItem::OnPointerDown() {
  ShopController* shop = ShopController::instance.Get();
  if (!shop) return;
  switch (itemType) {
    case ItemType::Weapon:
      shop->SelectWeapon(itemIndex, itemStatus);
      break;
    case ItemType::Character:
      shop->SelectCharacter(itemIndex, itemStatus);
      break;
    // Ownership of an aircraft follows from the upgrade level alone, so there is nothing to select
    // and the tap is dropped.
    case ItemType::Air_Support:
      break;
  }
}

}  // namespace hc
