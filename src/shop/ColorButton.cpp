/*
 * Shows one colour slot and carries out its purchase or selection. SetButton redraws both halves
 * from the ColorManager's lists and the stored selected ids; Choose pays for a locked colour,
 * raises the colour notice, stores the new state and then raises OnColorButtonSelection. Enabled
 * slots answer that notice with SetButton, which is how the slot chosen before loses its check.
 */
#include "shop/ColorButton.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "shop/ColorManager.h"
#include "shop/UIColorWheelPanel.h"
#include "ui/UIManager.h"

namespace hc {
namespace {

// The three comparisons exclude one another, so at most one of the status objects is shown.
void Face(const ColorButton::Side& side, ColorStatus status) {
  ShowIfAlive(side.lockedStatus, status == ColorStatus::Locked);
  ShowIfAlive(side.unlockedStatus, status == ColorStatus::Unlocked);
  ShowIfAlive(side.selectedStatus, status == ColorStatus::Selected);
}

bool IdleEconomy() {
  const RemoteConfigManager* r = RemoteConfigManager::Instance.Get();
  // Without remote settings the slot shows the money image, not the tag.
  return r && r->isIdleLevelEndActive;
}

}  // namespace

void ColorButton::Awake() {
  const bool idle = IdleEconomy();
  for (Side* s : {&troop, &enemy}) {
    ShowIfAlive(s->moneyImage, !idle);
    ShowIfAlive(s->tagImage, idle);
  }
}

void ColorButton::OnEnable() {
  // The handler goes through a Ref and looks it up at each notice, so it does nothing once the
  // component is gone.
  Ref<ColorButton> self(this);
  selectionToken_ = OnColorButtonSelection.Subscribe([self] {
    if (ColorButton* b = self.Get()) b->SetButton();
  });
}

void ColorButton::OnDisable() { OnColorButtonSelection.Unsubscribe(selectionToken_); }

void ColorButton::SetButton() {
  ColorManager* colors = ColorManager::Instance.Get();
  UIColorWheelPanel* wheel = UIColorWheelPanel::Instance.Get();
  if (!colors) return;
  // A negative itemID becomes a huge size_t and fails the range check below. The slot has to exist
  // in both lists, or neither half is redrawn.
  const size_t s = static_cast<size_t>(itemID);
  if (s >= colors->troopColorList.size() || s >= colors->enemyColorList.size()) return;
  // With no wheel, or a price list too short for this slot, the present itemCost stays.
  if (wheel && s < wheel->colorPriceList.size()) itemCost = wheel->colorPriceList[s];
  const Color troopColor = colors->troopColorList[s].materialColor;
  const Color enemyColor = colors->enemyColorList[s].materialColor;
  if (UIImage* img = troop.splash.Get()) img->color = troopColor;
  if (UIImage* img = enemy.splash.Get()) img->color = enemyColor;
  for (Side* side : {&troop, &enemy})
    if (UIText* t = side->text.Get()) t->SetText(std::to_string(itemCost));
  Preferences& prefs = Engine::Get().prefs();
  bool changed = false;
  const auto refresh = [&](ColorItem& item, const Side& side, const std::string& key) {
    // If slot 2 is marked selected while the preference names 5, slot 2 drops to unlocked and
    // stays bought. The fallback 0 agrees with the authored lists, where slot 0 starts selected.
    if (item.colorStatus == ColorStatus::Selected && prefs.GetInt(key, 0) != itemID) {
      item.colorStatus = ColorStatus::Unlocked;  // another slot was chosen since
      changed = true;
    }
    Face(side, item.colorStatus);
  };
  refresh(colors->troopColorList[s], troop, PrefConstants::SelectedColorIDForTroop);
  refresh(colors->enemyColorList[s], enemy, PrefConstants::SelectedColorIDForEnemy);
  if (changed) colors->SaveToFile();
}

void ColorButton::TroopButton() { Choose(true); }
void ColorButton::EnemyButton() { Choose(false); }

void ColorButton::Choose(bool isTroop) {
  ColorManager* colors = ColorManager::Instance.Get();
  if (!colors) return;
  std::vector<ColorItem>& list = isTroop ? colors->troopColorList : colors->enemyColorList;
  const size_t s = static_cast<size_t>(itemID);
  if (s >= list.size()) return;
  Preferences& prefs = Engine::Get().prefs();
  if (list[s].colorStatus == ColorStatus::Locked) {
    // A locked colour that costs more than the money held ends here, before any notice or stored
    // change.
    if (prefs.GetInt(PrefConstants::GoldCounter, 0) < itemCost) return;
    if (UIManager* ui = UIManager::Instance.Get())
      ui->UpdateGoldText(true, -itemCost, true, isTroop ? "troop_color_purchase" : "enemy_color_purchase", 0);
    const GameManager* gm = GameManager::Instance.Get();
    EventManager::Log(isTroop ? "color_troops_purchased" : "color_enemy_purchased", (gm ? gm->activeLevel : 0) + 1,
                      {{"color_id", itemID}});
  }
  const Color c = list[s].materialColor;
  if (isTroop)
    OnCharacterColorChange.Raise(c, itemID);
  else
    OnEnemyColorChange.Raise(c);
  Face(isTroop ? troop : enemy, ColorStatus::Selected);
  list[s].colorStatus = ColorStatus::Selected;
  colors->SaveToFile();
  // Has to be stored before the selection notice: the other slots compare their id with it, and
  // with the old value the former choice would keep its check.
  prefs.SetInt(isTroop ? PrefConstants::SelectedColorIDForTroop : PrefConstants::SelectedColorIDForEnemy, itemID);
  prefs.Save();
  colors->LoadDataFromFile();
  OnColorButtonSelection.Raise();
  // Redraws this slot even when it is disabled and so not subscribed to the notice.
  SetButton();
}

}  // namespace hc
