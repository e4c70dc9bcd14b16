/*
 * Runs the colour screen: it opens it, asks for advertisements first if too few were watched,
 * previews a troop next to an enemy, and applies and saves the chosen colours. TurnOn leads either
 * to the offer or to ActivateColorPanel, and TurnOff undoes what the latter moved or created. Taps
 * on swatches arrive through ColorButton's two notices, subscribed only while the component is
 * enabled. Reminders set up a wait that Update runs down before it calls TurnOn. Watch counts, the
 * unlock and the reminders already shown are kept in the preferences.
 */
#include "shop/UIColorWheelPanel.h"

#include <algorithm>

#include "army/CameraMovement.h"
#include "combat/PoolController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "core/StringConstants.h"
#include "core/TextParse.h"
#include "enemies/Enemy.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/Material.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "shop/ColorButton.h"
#include "shop/ColorManager.h"
#include "shop/ColorPanel.h"
#include "shop/ColorPopUp.h"
#include "shop/ShopController.h"
#include "ui/UIManager.h"

namespace hc {
namespace {

Preferences& Prefs() { return Engine::Get().prefs(); }

const RemoteConfigManager& Remote() { return RemoteConfigManager::Current(); }

// False for an empty reference, and also when the object is on but a parent is hidden.
bool Up(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

void UIColorWheelPanel::Awake() {
  // The newest one serves (a reloaded scene builds its own before the old one is gone).
  Instance = this;
  enemyColorSO.Load();
  // The idle setting picks which of the two reward icons shows, never both.
  const bool idle = Remote().isIdleLevelEndActive;
  ShowIfAlive(moneyRwIcon, !idle);
  ShowIfAlive(tagRwIcon, idle);
}

void UIColorWheelPanel::OnDestroy() {
  // A newer panel may already have taken Instance, and clearing it then would cut off the live
  // one.
  if (Instance.Get() == this) Instance = nullptr;
}

void UIColorWheelPanel::OnEnable() {
  Ref<UIColorWheelPanel> self(this);
  troopToken_ = ColorButton::OnCharacterColorChange.Subscribe([self](const Color& c, int id) {
    if (UIColorWheelPanel* w = self.Get()) w->ChangeCharacterColor(c, id);
  });
  enemyToken_ = ColorButton::OnEnemyColorChange.Subscribe([self](const Color& c) {
    if (UIColorWheelPanel* w = self.Get()) w->ChangeEnemyColor(c);
  });
  ReadRemotes();
}

void UIColorWheelPanel::ReadRemotes() {
  // Called from both OnEnable and Start, so it must give the same result when repeated: the price
  // list is cleared before it is filled.
  rewardMoney = Remote().shopRewardMoney;
  if (UIText* t = rewardMoneyText.Get()) t->SetText("+" + std::to_string(rewardMoney));
  colorPriceList.clear();
  // Prices are matched to slots by position, so reading stops at the first bad piece: skipping it
  // would move the later prices one slot forward. "100*200*x*400" gives 100 and 200 only.
  for (const std::string& piece : TextParse::Split(Remote().colorPrices, '*')) {
    if (auto v = TextParse::Int(TextParse::Trim(piece))) {
      colorPriceList.push_back(*v);
    } else {
      Log::Warning("Colours: remote setting \"stickman_coloring_prices\" has \"" + piece +
                   "\", not a price; the colours from there on cost 300");
      break;
    }
  }
}

void UIColorWheelPanel::OnDisable() {
  // The tokens come from OnEnable; without this, enabling the panel again would handle each colour
  // change twice.
  ColorButton::OnCharacterColorChange.Unsubscribe(troopToken_);
  ColorButton::OnEnemyColorChange.Unsubscribe(enemyToken_);
}

void UIColorWheelPanel::Start() {
  ReadRemotes();  // the remote settings may have come after this screen was enabled
  // Loading comes first because SetSelectedColors picks its colours from the manager's lists.
  if (ColorManager* colors = ColorManager::Instance.Get()) colors->LoadDataFromFile();
  SetSelectedColors();
}

int UIColorWheelPanel::EventLevel() const {
  const GameManager* gm = GameManager::Instance.Get();
  // activeLevel counts from 0 and events from 1, so level 0 is logged as 1, as is a missing
  // manager.
  return (gm ? gm->activeLevel : 0) + 1;
}

bool UIColorWheelPanel::isOpen() const { return Up(colorChangePanel); }
bool UIColorWheelPanel::isOfferOpen() const { return Up(rwPanel); }

// ---- Opening -------------------------------------------------------------------------------------------

void UIColorWheelPanel::ShowProgress() {
  const int count = Prefs().GetInt(PrefConstants::ColorWheelAdWatchCount, 0);
  if (UIText* t = rwText.Get()) t->SetText(std::to_string(count) + "/" + std::to_string(Remote().rwCountForColorWheel));
}

void UIColorWheelPanel::TurnOn(bool buttonClicked) {
  const GameManager* gm = GameManager::Instance.Get();
  // Opening moves the camera and hides the main panel, so it is refused during a run, and also
  // when the screen is already up.
  if ((gm && gm->isPlaying) || isOpen()) return;
  const int count = Prefs().GetInt(PrefConstants::ColorWheelAdWatchCount, 0);
  // With two advertisements required, counts 0 and 1 lead to the offer and count 2 straight to the
  // colours.
  if (count < Remote().rwCountForColorWheel) {
    ShowProgress();
    ShowIfAlive(rwPanel, true);
    if (ColorPopUp* p = popUp.Get()) p->StartRejectDelay(Remote().getButtonDelay);
    ShowIfAlive(colorChangePanel, false);
  } else {
    ActivateColorPanel();
  }
  if (buttonClicked) EventManager::Log("color_icon_tapped", EventLevel());
}

void UIColorWheelPanel::RewardedButton() {
  EventManager::Log("color_rw_tapped", EventLevel());
  Ref<UIColorWheelPanel> self(this);
  // The answer may come much later, when the scene has changed, hence the Ref in place of a bare
  // `this`.
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int val) {
    if (UIColorWheelPanel* w = self.Get()) w->PanelUnlockCallback(val);
  });
}

void UIColorWheelPanel::PanelUnlockCallback(int val) {
  // Only a result of 1 counts as watched; any other leaves the count and the offer as they are.
  if (val != 1) return;
  Preferences& prefs = Prefs();
  // The new count is saved before anything else happens, so progress such as "1/2" survives the
  // game being closed between two advertisements.
  const int count = prefs.GetInt(PrefConstants::ColorWheelAdWatchCount, 0) + 1;
  prefs.SetInt(PrefConstants::ColorWheelAdWatchCount, count);
  prefs.Save();
  ShowProgress();
  if (count >= Remote().rwCountForColorWheel) {
    ActivateColorPanel();
    prefs.SetInt(PrefConstants::ColorPanelUnlocked, 1);
    prefs.Save();
    EventManager::Log("color_unlocked", EventLevel());
  }
}

void UIColorWheelPanel::ActivateColorPanel() {
  // Colours are shown and worn on the default look.
  if (ShopController* shop = ShopController::instance.Get(); shop && shop->selectedCharacterItem != 0)
    shop->ChangeSelectedCharacter(0);
  Scene& scene = gameObject().scene();
  // Removes the enemy of an earlier opening, so there is at most one preview enemy.
  if (enemyComp) scene.Destroy(&enemyComp->gameObject());
  enemyComp = nullptr;
  // Used when no follower exists; otherwise the enemy is placed relative to the follower.
  Vec3 place(3.f, 0.f, 0.f);
  const std::vector<GameObject*> followers = scene.FindGameObjectsWithTag(StringConstants::Follower);
  followerObj = followers.empty() ? nullptr : followers.front();
  if (GameObject* follower = followerObj.Get()) {
    // Kept so that TurnOff can put the follower back. It steps 3 to its left and the enemy stands
    // 3 to its right, which leaves them 6 apart around the old spot.
    followerObjStartPos = follower->transform().position();
    follower->transform().SetPosition(followerObjStartPos - follower->transform().right() * 3.f);
    place = followerObjStartPos + follower->transform().right() * 3.f;
  }
  if (GameObject* e = scene.Instantiate(PoolController::kEnemyTemplates[0])) {
    e->transform().SetPosition(place);
    if (GameObject* follower = followerObj.Get()) e->transform().SetRotation(follower->transform().rotation());
    e->SetActive(true);
    if (Enemy* enemy = e->GetComponent<Enemy>()) {
      // This enemy is destroyed by TurnOff or the next opening, so it is kept out of pooling.
      enemy->DisablePooling();
      enemy->SetIdleAnim();
      enemy->ChangeColorOfEnemy(enemyColorSO.color);
      enemyComp = enemy;
    }
  }
  if (UIManager* ui = UIManager::Instance.Get()) ui->SetMainPanelStatus(false);
  ShowIfAlive(rwPanel, false);
  ShowIfAlive(colorChangePanel, true);
  if (ColorPanel* panel = colorPanel.Get()) panel->SetColorButtons();
  ShowIfAlive(closeButton, true);
  if (CameraMovement* cam = scene.FindObjectOfType<CameraMovement>()) {
    if (GameObject* target = cam->characterT.Get()) {
      const Transform& t = target->transform();
      // The camera goes 8 behind the character, 3.5 up and 5 to its left. This must be set before
      // SetColorWheelPos(true) below.
      cam->colorWheelTargetPos = t.position() - t.forward() * 8.f + Vec3(0.f, 3.5f, 0.f) - t.right() * 5.f;
    }
    cam->SetColorWheelPos(true);
  }
}

void UIColorWheelPanel::TurnOff() {
  Scene& scene = gameObject().scene();
  if (enemyComp) scene.Destroy(&enemyComp->gameObject());
  enemyComp = nullptr;
  if (GameObject* follower = followerObj.Get()) follower->transform().SetPosition(followerObjStartPos);
  followerObj = nullptr;
  // Read before the panels are hidden; afterwards isOpen() would be false and the camera would
  // stay at the colour position.
  const bool wasOpen = isOpen();
  if (UIManager* ui = UIManager::Instance.Get()) ui->SetMainPanelStatus(true);
  ShowIfAlive(rwPanel, false);
  ShowIfAlive(colorChangePanel, false);
  ShowIfAlive(closeButton, false);
  if (wasOpen)
    if (CameraMovement* cam = scene.FindObjectOfType<CameraMovement>()) cam->SetColorWheelPos(false);
  if (UIManager* ui = UIManager::Instance.Get()) ui->BackFromShop(false);
}

void UIColorWheelPanel::TurnOffOfferPopup() { ShowIfAlive(rwPanel, false); }

void UIColorWheelPanel::RewardMoneyRequest() {
  EventManager::Log("color_screen_free_money_RW", EventLevel());
  Ref<UIColorWheelPanel> self(this);
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int val) {
    if (UIColorWheelPanel* w = self.Get()) w->RewardMoneyCallback(val);
  });
}

void UIColorWheelPanel::RewardMoneyCallback(int val) {
  if (val != 1) return;
  if (UIManager* ui = UIManager::Instance.Get())
    ui->UpdateGoldText(true, rewardMoney, true, "Color_Screen_Reward_Money", EventLevel());
}

// ---- Reminders -----------------------------------------------------------------------------------------

void UIColorWheelPanel::ShowColorFeatureReminder() {
  const std::vector<int>& levels = Remote().colorWheelReminderLevels;
  if (levels.empty()) return;
  Preferences& prefs = Prefs();
  const int L = EventLevel();
  const std::string shown = prefs.GetString(PrefConstants::ColorReminderShownLevels, "");
  // An old user is one who has passed all reminder levels without a reminder on record. It is
  // assumed here and then disproved step by step.
  bool oldUser = true;
  if (prefs.GetInt(PrefConstants::ColorPanelReminderShownOnce, 0) == 1 || !shown.empty()) oldUser = false;
  // With reminders at 3 and 8, a player at level 5 still has 8 ahead and is marked as not old for
  // good, though no reminder was shown. A player at level 9 has none ahead and gets a single late
  // reminder.
  if (oldUser && std::any_of(levels.begin(), levels.end(), [L](int r) { return L < r; })) {
    prefs.SetInt(PrefConstants::ColorPanelReminderShownOnce, 1);
    prefs.Save();
    oldUser = false;
  }
  const bool unlocked = prefs.GetInt(PrefConstants::ColorPanelUnlocked, 0) == 1;
  if (unlocked) oldUser = false;
  if (oldUser) {
    StopReminderPopupWait();
    StartReminder(true, L);
    return;
  }
  if (std::find(levels.begin(), levels.end(), L) == levels.end() || unlocked) return;
  // The record is a list such as "3,8"; a level found in it isn't reminded again when it is
  // replayed.
  for (const std::string& piece : TextParse::Split(shown, ','))
    if (TextParse::Int(TextParse::Trim(piece)) == L) return;
  StopReminderPopupWait();
  StartReminder(false, L);
}

void UIColorWheelPanel::StopReminderPopupWait() {
  reminder_.waiting = false;
  // The session calls this as the run starts: an offer a reminder put up steps aside too, so the
  // first touch of the run steers.
  const GameManager* gm = GameManager::Instance.Get();
  // ShowColorFeatureReminder calls this too, and outside a run an offer already on screen must
  // stay.
  if (gm && gm->isPlaying) TurnOffOfferPopup();
}

void UIColorWheelPanel::StartReminder(bool oldUser, int level) {
  reminder_ = {true, oldUser, level, kReminderSettleSeconds};
}

// The reminder's wait, frame by frame: the start screen settles first (the loading screen gone,
// the player had a look, so the offer never lands under the finger that starts the run), then an
// advertisement must be ready; a run started meanwhile ends the wait unseen.
void UIColorWheelPanel::Update() {
  if (!reminder_.waiting) return;
  // Unscaled time, so the wait goes on even when the game's time is slowed or stopped.
  reminder_.settle -= Engine::Get().time().unscaledDeltaTime();
  if (reminder_.settle > 0.f || !ControllerAds::IsRewardedVideoAvailable()) return;
  // Cleared before the run check, so one reminder leads to at most one opening.
  reminder_.waiting = false;
  const GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->isPlaying) return;
  TurnOn(false);
  Preferences& prefs = Prefs();
  // Recorded only now and not in StartReminder: a wait cut short by a run leaves no trace, and the
  // level can be reminded again.
  if (reminder_.oldUser) {
    prefs.SetInt(PrefConstants::ColorPanelReminderShownOnce, 1);
  } else {
    const std::string shown = prefs.GetString(PrefConstants::ColorReminderShownLevels, "");
    const std::string level = std::to_string(reminder_.level);
    prefs.SetString(PrefConstants::ColorReminderShownLevels, shown.empty() ? level : shown + "," + level);
  }
  prefs.Save();
}

// ---- Applying colours ----------------------------------------------------------------------------------

void UIColorWheelPanel::SetSelectedColors() {
  ColorManager* colors = ColorManager::Instance.Get();
  if (!colors) return;
  Preferences& prefs = Prefs();
  // Guards the list access below against a stored number out of range: 9 with eight colours gives
  // 0, as does -1. An empty list also gives 0, which is why each list is checked for emptiness
  // before it is indexed.
  const auto slot = [](int stored, size_t size, const std::string& key) {
    if (stored >= 0 && static_cast<size_t>(stored) < size) return stored;
    Log::Warning("Colours: preference \"" + key + "\" is " + std::to_string(stored) +
                 ", no colour slot; slot 0 is used");
    return 0;
  };
  const int troop = slot(prefs.GetInt(PrefConstants::SelectedColorIDForTroop, 0), colors->troopColorList.size(),
                         PrefConstants::SelectedColorIDForTroop);
  const int enemy = slot(prefs.GetInt(PrefConstants::SelectedColorIDForEnemy, 0), colors->enemyColorList.size(),
                         PrefConstants::SelectedColorIDForEnemy);
  if (!colors->troopColorList.empty())
    ChangeCharacterColor(colors->troopColorList[static_cast<size_t>(troop)].materialColor, troop);
  if (!colors->enemyColorList.empty())
    ChangeEnemyColor(colors->enemyColorList[static_cast<size_t>(enemy)].materialColor);
}

void UIColorWheelPanel::ChangeCharacterColor(const Color& color, int) {
  // The colour is set on the material found by name, not on single troops, so no list of them is
  // needed.
  Material::Get(kTroopMaterial)->SetColor(color);
}

void UIColorWheelPanel::ChangeEnemyColor(const Color& color) {
  // RegisterShop's callback reads this field for enemies, so it is updated and saved first; the
  // preview enemy already exists and has to be recoloured directly.
  enemyColorSO.color = color;
  enemyColorSO.Save();
  if (Enemy* e = enemyComp.Get()) e->ChangeColorOfEnemy(color);
}

}  // namespace hc
