#pragma once
// One colour slot of the colour screen, with a troop half and an enemy half. A locked half shows
// its price and is bought with money; a bought one is selected for free; the selected one wears a
// check. Choosing raises the notices the colour screen applies.

#include <array>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class UIImage;
class UIText;

class ColorButton : public Component {
 public:
  static inline Notification<const Color&, int> OnCharacterColorChange;
  static inline Notification<const Color&> OnEnemyColorChange;
  static inline Notification<> OnColorButtonSelection;

  // One half: what it shows for each state.
  struct Side {
    Ref<UIImage> splash, outerRing, innerCircle;
    Ref<UIText> text;
    Ref<GameObject> moneyImage, tagImage;
    Ref<GameObject> lockedStatus, unlockedStatus, selectedStatus;
  };

  int itemID = 0;
  int itemIDForTroop = 0, itemIDForEnemy = 0;
  Side troop, enemy;
  int itemCost = 300;

  void SetButton();
  void TroopButton();
  void EnemyButton();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Choose(bool isTroop);
  Notification<>::Token selectionToken_ = 0;
};

}  // namespace hc
