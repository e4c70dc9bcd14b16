/*
 * Keeps the shop's item states as texts in the preferences and treats those texts as the truth: a
 * choice writes the new states there, then SetWeaponItems or SetCharacterItems reads them back to
 * refresh the tiles, the selected index and, for weapons, the crowd. RepairStoredStates runs first
 * on Start, so these passes find one selection in each family. Advertisements and the random
 * unlock finish later, so the advertisement callbacks hold a Ref to the shop, and
 * isRandomSystemActive turns away taps on tabs and items, and closing, while the highlight runs.
 * PanelShopOpen refreshes every tile before it selects the weapons tab.
 */
#include "shop/ShopController.h"

#include <algorithm>

#include "airsupport/AirSupportController.h"
#include "airsupport/AirSupportRemotes.h"
#include "army/CameraMovement.h"
#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "core/TextParse.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "shop/ColorManager.h"
#include "shop/ShopLooks.h"
#include "shop/UIColorWheelPanel.h"

namespace hc {
namespace {

Preferences& Prefs() { return Engine::Get().prefs(); }

const RemoteConfigManager& Remote() { return RemoteConfigManager::Current(); }

// What a weapon or look is when nothing readable is stored: the first-run defaults (the starting
// weapons and look owned), else locked weapons and looks still to be found by the random unlock.
ItemStatus WeaponDefault(int n) { return n <= 2 ? ItemStatus::Obtained : ItemStatus::Locked; }
// Looks have no locked stage by default: those after the first start as Unlocked, which makes them
// candidates for RandomUnlockRoutine.
ItemStatus CharacterDefault(int n) { return n == 0 ? ItemStatus::Obtained : ItemStatus::Unlocked; }

// Selected implies owned, so counts of owned items must take both states.
bool Owned(ItemStatus s) { return s == ItemStatus::Obtained || s == ItemStatus::Selected; }

// Stored keys beyond the game's items ("WeaponItem_20") are looked for this far.
constexpr int kStrayKeyScan = 64;

// The tab buttons rise when open (design pixels above their place on the card's edge).
constexpr float kTabRest = 0.f;
constexpr float kTabRaised = 12.f;
// Moves the tab from wherever it stands now, so a tab caught halfway turns back without a jump. A
// tab that is gone or has no RectTransform is skipped.
void SlideTab(const Ref<GameObject>& tab, float y) {
  GameObject* go = tab.Get();
  if (!go) return;
  auto* rect = go->GetComponent<RectTransform>();
  if (!rect) return;
  Tween::Float([rect] { return rect->offset.y; }, [rect](float v) { rect->offset.y = v; }, y, 1.f, rect)
      .SetUpdate(true);
}

}  // namespace

// ---- Stored states ---------------------------------------------------------------------------------

const char* ShopController::StatusName(ItemStatus status) {
  switch (status) {
    case ItemStatus::Locked:
      return "Locked";
    case ItemStatus::Unlocked:
      return "Unlocked";
    case ItemStatus::Obtained:
      return "Obtained";
    case ItemStatus::Selected:
      return "Selected";
  }
  // Reached for a value outside the cases above, which is then named as locked.
  return "Locked";
}

// Compares against StatusName, so reading and writing share one spelling of each state. The match
// is exact, case included, and `out` is left untouched when nothing matches.
bool ShopController::ParseStatus(const std::string& text, ItemStatus& out) {
  for (ItemStatus s : {ItemStatus::Locked, ItemStatus::Unlocked, ItemStatus::Obtained, ItemStatus::Selected}) {
    if (text == StatusName(s)) {
      out = s;
      return true;
    }
  }
  return false;
}

ItemStatus ShopController::ReadStatus(const std::string& key, ItemStatus fallback) {
  return ReadStatus(key, fallback, fallback);
}

// An absent key is answered without writing anything; an unreadable one is overwritten and saved
// at once, so its warning is not repeated on the next read. For weapon 1, no key gives Locked,
// while a key holding "abc" gives Obtained and stores it.
ItemStatus ShopController::ReadStatus(const std::string& key, ItemStatus absent, ItemStatus fallback) {
  Preferences& prefs = Prefs();
  if (!prefs.HasKey(key)) return absent;
  const std::string text = prefs.GetString(key, "");
  ItemStatus s = fallback;
  if (ParseStatus(text, s)) return s;
  Log::Warning("Shop: preference \"" + key + "\" holds \"" + text + "\", which names no item state; it is \"" +
               StatusName(fallback) + "\" again");
  prefs.SetString(key, StatusName(fallback));
  prefs.Save();
  return fallback;
}

ItemStatus ShopController::WeaponStatus(int index) {
  // A weapon nobody has stored anything for is locked (the first run stores the starting three).
  return ReadStatus(PrefConstants::WeaponItem(index), ItemStatus::Locked, WeaponDefault(index));
}

ItemStatus ShopController::CharacterStatus(int index) {
  return ReadStatus(PrefConstants::CharacterItem(index), ItemStatus::Unlocked, CharacterDefault(index));
}

// With "300*100" the first purchase, made with one look owned, costs 300 + 100 x 0 = 300, and with
// three owned it costs 300 + 100 x 2 = 500. Pieces after the second are ignored, and a piece that
// does not read as a number counts as 0.
int ShopController::UnlockPrice(const std::string& costText, int owned) {
  const std::vector<std::string> pieces = TextParse::Split(costText, '*');
  if (pieces.size() < 2) {
    Log::Error("Shop: remote setting \"Random_Unlock_Cost_v2\" is \"" + costText +
               "\", not a base and a step joined by \"*\"; the random unlock costs " +
               std::to_string(kDefaultUnlockPrice));
    return kDefaultUnlockPrice;
  }
  const int base = TextParse::Int(TextParse::Trim(pieces[0])).value_or(0);
  const int step = TextParse::Int(TextParse::Trim(pieces[1])).value_or(0);
  return base + step * (owned - 1);
}

// Takes each family through the same steps in a fixed order: first-run states, stray keys, surplus
// selections, then a missing selection. The last step relies on the earlier ones, since it picks
// among states already mended.
void ShopController::RepairStoredStates() {
  Preferences& prefs = Prefs();
  // One row for each family; the key and status functions are plain pointers, so the loop below
  // needs no weapon or look cases except in the first-run step.
  struct Family {
    const char* what;
    int count;
    std::string (*key)(int);
    ItemStatus (*status)(int);
  };
  const Family families[] = {{"weapon", kWeaponCount, PrefConstants::WeaponItem, WeaponStatus},
                             {"look", kCharacterCount, PrefConstants::CharacterItem, CharacterStatus}};
  bool changed = false;
  for (const Family& f : families) {
    bool any = false;
    // One stored key is enough to tell that this is not a first run, so the scan stops there.
    for (int n = 0; n < f.count && !any; ++n) any = prefs.HasKey(f.key(n));
    if (!any) {
      // Nothing stored yet (the first run writes these too): the starting weapons and look.
      prefs.SetString(f.key(0), StatusName(ItemStatus::Selected));
      // Weapons 1 and 2 are stored as Obtained. Looks get nothing beyond slot 0, because an absent
      // look already reads as Unlocked.
      for (int n = 1; n < f.count; ++n)
        if (f.status == WeaponStatus && WeaponDefault(n) == ItemStatus::Obtained)
          prefs.SetString(f.key(n), StatusName(ItemStatus::Obtained));
      changed = true;
    }
    // States stored for items this game does not have (a newer or an edited store).
    for (int n = f.count; n < kStrayKeyScan; ++n) {
      const std::string key = f.key(n);
      if (!prefs.HasKey(key)) continue;
      Log::Warning("Shop: preference \"" + key + "\" is for a " + f.what + " the game does not have (it has " +
                   std::to_string(f.count) + "); ignored");
      prefs.DeleteKey(key);
      changed = true;
    }
    int selected = -1;
    for (int n = 0; n < f.count; ++n) {
      const std::string key = f.key(n);
      // Reading the status also mends it: ReadStatus replaces an unreadable text and saves by
      // itself, so `changed` need not record that.
      const ItemStatus s = f.status(n);
      if (s != ItemStatus::Selected) continue;
      // The lowest index wins. If weapons 2 and 5 are both stored as Selected, 2 keeps the
      // selection and 5 becomes Obtained, so the player still owns it.
      if (selected < 0) {
        selected = n;
      } else {
        Log::Warning("Shop: preference \"" + key + "\" is a second selected " + f.what + "; it is \"Obtained\"");
        prefs.SetString(key, StatusName(ItemStatus::Obtained));
        changed = true;
      }
    }
    if (selected < 0) {
      // No selection readable: the first owned item (the starting one when none is).
      int pick = 0;
      for (int n = 0; n < f.count; ++n) {
        if (Owned(f.status(n))) {
          pick = n;
          break;
        }
      }
      Log::Warning(std::string("Shop: no ") + f.what + " is stored as selected; \"" + f.key(pick) + "\" is");
      prefs.SetString(f.key(pick), StatusName(ItemStatus::Selected));
      changed = true;
    }
  }
  // One save covers the changes made for both families; a store that was in order is not written.
  if (changed) prefs.Save();
}

// ---- Life cycle --------------------------------------------------------------------------------------

void ShopController::Awake() {
  // The newest one serves (a reloaded scene builds its own before the old one is gone).
  instance = this;
}

// Clears the shared reference only while it still points here, so an old shop destroyed late does
// not unregister the newer one.
void ShopController::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void ShopController::Start() {
  // Must come before the three passes below, which take the selection from the stored states and
  // would keep the old index if none were selected.
  RepairStoredStates();
  SetWeaponItems();
  SetCharacterItems();
  SetAirSupportItems();
  // The screen starts hidden, but the passes above have already run, so the crowd holds the stored
  // weapon without the shop being opened.
  for (int i = 0; i < 3; ++i) ShowIfAlive(panels[static_cast<size_t>(i)], false);
  ShowIfAlive(panelShop, false);
}

// Levels are counted from 0 in the game and from 1 in the events: activeLevel 4 is reported as 5.
// Without a game manager the level is 1.
int ShopController::EventLevel() const {
  const GameManager* gm = GameManager::Instance.Get();
  return (gm ? gm->activeLevel : 0) + 1;
}

int ShopController::OwnedCharacters() const {
  int owned = 0;
  for (int n = 0; n < kCharacterCount; ++n) owned += Owned(CharacterStatus(n)) ? 1 : 0;
  return owned;
}

// ---- Tiles -------------------------------------------------------------------------------------------

namespace {
// Puts the weapon in the hands of the soldiers not yet holding it, without telling anyone.
void ShowHeldWeapon(CharacterParent& crowd, int weapon) {
  // The range is checked for each soldier because each has its own gun list; one without a model
  // for this weapon keeps what it holds.
  for (const Ref<CharacterController>& ref : crowd.charList) {
    CharacterController* c = ref.Get();
    if (!c || weapon < 0 || weapon >= static_cast<int>(c->guns.size())) continue;
    if (c->guns[static_cast<size_t>(weapon)].gunObject.Get() && !c->ShowsModel(weapon)) c->SetDefaultGun(weapon);
  }
}
}  // namespace

// Goes through the tiles by stored state and does not save; a caller that needs SelectedWeaponItem
// on disk must save afterwards.
void ShopController::SetWeaponItems() {
  Preferences& prefs = Prefs();
  for (size_t n = 0; n < weaponItems.size(); ++n) {
    const ItemStatus s = WeaponStatus(static_cast<int>(n));
    if (s == ItemStatus::Selected) {
      selectedWeaponItem = static_cast<int>(n);
      // The index is also stored as a number beside the state texts, and is rewritten from them on
      // each pass, so the texts decide if the two differ.
      prefs.SetInt(PrefConstants::SelectedWeaponItem, selectedWeaponItem);
      // The crowd carries the first weapon unless told otherwise ("level_starting_gun" is for a
      // run that starts with another). Either way the soldiers beside the tiles hold the one in use.
      if (CharacterParent* crowd = CharacterParent::instance.Get()) {
        if (crowd->activeGunIndex != selectedWeaponItem)
          crowd->ChangeWeaponSet(selectedWeaponItem);
        else
          ShowHeldWeapon(*crowd, selectedWeaponItem);
      }
    }
    if (ShopItem* item = weaponItems[n].Get()) item->SetDefaultStatus(s);
  }
}

// Counts the owned looks in the same pass that refreshes the tiles, so the next price follows the
// states just read. It must run after each change of a look's state, or the button would show the
// old price.
void ShopController::SetCharacterItems() {
  Preferences& prefs = Prefs();
  int owned = 0;
  for (size_t n = 0; n < characterItems.size(); ++n) {
    const ItemStatus s = CharacterStatus(static_cast<int>(n));
    if (Owned(s)) ++owned;
    if (s == ItemStatus::Selected) {
      selectedCharacterItem = static_cast<int>(n);
      prefs.SetInt(PrefConstants::SelectedCharacterItem, selectedCharacterItem);
    }
    if (ShopItem* item = characterItems[n].Get()) item->SetDefaultStatus(s);
  }
  // With every look owned there is nothing left to buy, so both buttons go. This method only hides
  // them; RandomUnlockRoutine shows them again.
  if (owned >= static_cast<int>(characterItems.size())) {
    ShowIfAlive(addMoneyButton, false);
    ShowIfAlive(randomUnlockButton, false);
  }
  unlockPrice = UnlockPrice(Remote().randomUnlockCostV2, owned);
  rewardMoney = Remote().shopRewardMoney;
  if (UIText* t = unlockRandomCostText.Get()) t->SetText(std::to_string(unlockPrice));
  if (UIText* t = addMoneyText.Get()) t->SetText("+ " + std::to_string(rewardMoney));
}

void ShopController::SetAirSupportItems() {
  const bool active = Engine::Get().remoteSettings().GetBool(AirSupportKeys::kActive, false);
  // The aircraft tab stays hidden unless the remote setting turns it on; an absent setting counts
  // as off.
  ShowIfAlive(topButtons[2], active);
  const int level = Prefs().GetInt(PrefConstants::UpgradeLevel(5), 1);
  // The lambda gathers the live tiles into a temporary vector, which the range-for keeps alive for
  // the whole loop.
  for (ShopItem* item : [&] {
         std::vector<ShopItem*> v;
         for (const Ref<ShopItem>& r : airSupportItems)
           if (r) v.push_back(r.Get());
         return v;
       }())
    item->CheckItem(level, ShopLooks::AircraftIcon(item->itemIndex), ShopLooks::AircraftIcon(item->itemIndex));
}

// One preview is shown at a time. The old one is hidden only when it is a different object, so
// choosing the same item again does not switch it off and on; a null preview leaves none shown.
void ShopController::SetPreview(const Ref<GameObject>& preview) {
  if (activePreview && activePreview.Get() != preview.Get()) ShowIfAlive(activePreview, false);
  activePreview = preview;
  ShowIfAlive(activePreview, true);
}

// ---- Tabs --------------------------------------------------------------------------------------------

void ShopController::SelectTopPanel(int index) {
  // Opening the tab already open does nothing, which also keeps it from being logged twice.
  // Changing tabs during the random unlock is refused, since it would hide the running highlight.
  if (isRandomSystemActive || index == selectedTopPanel || index < 0 || index > 2) return;
  // -1 means that no tab is open yet, so there is nothing to lower or hide.
  if (selectedTopPanel >= 0) {
    SlideTab(topButtons[static_cast<size_t>(selectedTopPanel)], kTabRest);
    ShowIfAlive(panels[static_cast<size_t>(selectedTopPanel)], false);
  }
  selectedTopPanel = index;
  SlideTab(topButtons[static_cast<size_t>(index)], kTabRaised);
  ShowIfAlive(panels[static_cast<size_t>(index)], true);
  // Gives null for an index outside the list or a tile that is gone, which SetPreview takes as no
  // preview. This also covers an aircraft model index with no tile.
  const auto previewOf = [](const std::vector<Ref<ShopItem>>& items, int i) -> Ref<GameObject> {
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[static_cast<size_t>(i)]) return nullptr;
    return items[static_cast<size_t>(i)]->previewObject;
  };
  if (index == 0) SetPreview(previewOf(weaponItems, selectedWeaponItem));
  if (index == 1) SetPreview(previewOf(characterItems, selectedCharacterItem));
  if (index == 2) {
    SetPreview(previewOf(airSupportItems,
                         AirSupportController::ModelIndexForLevel(Prefs().GetInt(PrefConstants::UpgradeLevel(5), 1))));
  }
  EventManager::Log("shop_tab_type", EventLevel(), {{"index=" + std::to_string(index), 1}});
}

// ---- Weapons -----------------------------------------------------------------------------------------

void ShopController::SelectWeapon(int index, ItemStatus itemStatus) {
  // An owned weapon is switched to at once and an Unlocked one goes through an advertisement. Taps
  // on Locked weapons or on the one in use do nothing.
  if (isRandomSystemActive) return;
  if (itemStatus == ItemStatus::Obtained && index != selectedWeaponItem)
    ChangeSelectedWeapon(index);
  else if (itemStatus == ItemStatus::Unlocked)
    WeaponRewardSystem(index);
}

// Grants the weapon as well as selecting it, whatever its state was; WeaponUnlockCallback relies
// on this to turn Unlocked into Selected. Going from weapon 0 to 4 stores 0 as Obtained and 4 as
// Selected.
void ShopController::ChangeSelectedWeapon(int index) {
  if (index < 0 || index >= kWeaponCount) {
    Log::Warning("Shop: weapon " + std::to_string(index) + " does not exist; the selection stays");
    return;
  }
  Preferences& prefs = Prefs();
  // selectedWeaponItem must still hold the old weapon here; SetWeaponItems moves it to the new one
  // further down.
  if (selectedWeaponItem != index)
    prefs.SetString(PrefConstants::WeaponItem(selectedWeaponItem), StatusName(ItemStatus::Obtained));
  prefs.SetString(PrefConstants::WeaponItem(index), StatusName(ItemStatus::Selected));
  prefs.Save();
  if (index < static_cast<int>(weaponItems.size()) && weaponItems[static_cast<size_t>(index)])
    SetPreview(weaponItems[static_cast<size_t>(index)]->previewObject);
  SetWeaponItems();
  // A second save, because SetWeaponItems has written SelectedWeaponItem since the first.
  prefs.Save();
}

void ShopController::WeaponRewardSystem(int index) {
  // Remembered here because the advertisement's callback brings back only a result value, not the
  // weapon.
  rewardedWeaponItem = index;
  // The shop may be destroyed while the advertisement runs; the callback then finds the Ref empty
  // and does nothing.
  Ref<ShopController> self(this);
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int val) {
    if (ShopController* shop = self.Get()) shop->WeaponUnlockCallback(val);
  });
}

void ShopController::WeaponUnlockCallback(int callbackValue) {
  Log::Info("Weaponcallback : " + std::to_string(callbackValue));
  // Only the value 1 grants the weapon; with any other the stored states stay as they are.
  if (callbackValue == 1) ChangeSelectedWeapon(rewardedWeaponItem);
  EventManager::Log("RW_Shop_success", EventLevel(), {{"Gun_ID", rewardedWeaponItem}});
}

// ---- Looks -------------------------------------------------------------------------------------------

void ShopController::SelectCharacter(int index, ItemStatus itemStatus) {
  // Tapping a look still Unlocked does nothing: looks are obtained through the random unlock, not
  // chosen for purchase.
  if (itemStatus == ItemStatus::Obtained && !isRandomSystemActive && index != selectedCharacterItem)
    ChangeSelectedCharacter(index);
}

void ShopController::ChangeSelectedCharacter(int index) {
  if (index < 0 || index >= kCharacterCount) return;
  Preferences& prefs = Prefs();
  // As with weapons, the old look is stored as Obtained before SetCharacterItems moves the index.
  if (selectedCharacterItem != index)
    prefs.SetString(PrefConstants::CharacterItem(selectedCharacterItem), StatusName(ItemStatus::Obtained));
  prefs.SetString(PrefConstants::CharacterItem(index), StatusName(ItemStatus::Selected));
  if (index < static_cast<int>(characterItems.size()) && characterItems[static_cast<size_t>(index)])
    SetPreview(characterItems[static_cast<size_t>(index)]->previewObject);
  SetCharacterItems();
  prefs.Save();
  if (CharacterParent* crowd = CharacterParent::instance.Get()) {
    // Takes no index, so the new look is stored, saved and set in selectedCharacterItem before the
    // crowd is told to change.
    crowd->ChangeCharacterSet();
    // The new soldiers carry the chosen weapon too.
    if (selectedWeaponItem != 0) crowd->ChangeWeaponSet(selectedWeaponItem);
  }
  if (Remote().isColorWheelActive) {
    // The lists are reloaded before the wheel takes its colours from them.
    if (ColorManager* colors = ColorManager::Instance.Get()) colors->LoadDataFromFile();
    if (UIColorWheelPanel* wheel = UIColorWheelPanel::Instance.Get()) wheel->SetSelectedColors();
  }
}

void ShopController::UnlockRandom() {
  if (isRandomSystemActive) return;
  EventManager::Log("unlock_skin_tapped", EventLevel());
  // The gold is checked here but taken by PayUnlock once the pick is settled. The tap is logged
  // before this check, so taps without enough money are counted too.
  if (Prefs().GetInt(PrefConstants::GoldCounter, 0) < unlockPrice) return;
  // Set before the routine starts, so a second tap cannot start another unlock against the same
  // gold.
  isRandomSystemActive = true;
  ShowIfAlive(randomUnlockButton, false);
  ShowIfAlive(addMoneyButton, false);
  unlockRoutine_ = StartRoutine(RandomUnlockRoutine());
}

// Must run before ChangeSelectedCharacter, which sets unlockPrice for the next purchase. With
// "300*100" and one look owned, 300 is paid and the price then becomes 400; in the other order 400
// would be taken.
void ShopController::PayUnlock() {
  if (UIManager* ui = UIManager::Instance.Get())
    ui->UpdateGoldText(true, -unlockPrice, true, "shop_unlock_character_item", EventLevel());
}

Routine ShopController::RandomUnlockRoutine() {
  const auto border = [this](int index) -> Ref<GameObject> {
    if (index < 0 || index >= static_cast<int>(characterItems.size()) || !characterItems[static_cast<size_t>(index)])
      return nullptr;
    return characterItems[static_cast<size_t>(index)]->selectBorder;
  };
  picks_.clear();
  // The current look's border is hidden so that the jumping highlight is the only one seen.
  ShowIfAlive(border(selectedCharacterItem), false);
  std::vector<int> candidates;
  for (int n = 0; n < static_cast<int>(characterItems.size()); ++n)
    if (CharacterStatus(n) == ItemStatus::Unlocked) candidates.push_back(n);
  // Fewer than two candidates are settled here, as the loop below needs two different looks to
  // jump between and would never leave its inner while with one. A single candidate is bought at
  // once; with none, nothing is paid and the border returns.
  if (candidates.size() < 2) {
    if (candidates.size() == 1) {
      picks_.push_back(candidates[0]);
      PayUnlock();
      ChangeSelectedCharacter(candidates[0]);
    } else {
      ShowIfAlive(border(selectedCharacterItem), true);
    }
    isRandomSystemActive = false;
    co_return;
  }
  // No look yet: border(-1) is null, and the first draw can accept any candidate.
  int pick = -1;
  // Ten jumps, each to a different look from the one before, though earlier looks may come up
  // again. The tenth is the one bought.
  for (int k = 1; k <= 10; ++k) {
    ShowIfAlive(border(pick), false);
    int next = pick;
    while (next == pick) next = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    pick = next;
    picks_.push_back(pick);
    ShowIfAlive(border(pick), true);
    // The pauses grow from 0.15 s to 0.6 s, so the highlight slows down before it stops; together
    // they last 3.75 s.
    co_await Wait(0.1f + 0.05f * static_cast<float>(k));
  }
  PayUnlock();
  ShowIfAlive(randomUnlockButton, true);
  ShowIfAlive(addMoneyButton, true);
  ChangeSelectedCharacter(pick);
  // Cleared last, after payment and selection are stored, so no tap gets in between.
  // ChangeSelectedCharacter does not test the flag and can be called while it is set.
  isRandomSystemActive = false;
}

// ---- Free money --------------------------------------------------------------------------------------

void ShopController::RewardMoneyRequest() {
  if (isRandomSystemActive) return;
  EventManager::Log("shop_free_money_RW", EventLevel());
  Ref<ShopController> self(this);
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int val) {
    if (ShopController* shop = self.Get()) shop->RewardMoneyCallback(val);
  });
}

// Pays the rewardMoney held when the advertisement ends, and only for the result 1.
void ShopController::RewardMoneyCallback(int callbackValue) {
  if (callbackValue != 1) return;
  if (UIManager* ui = UIManager::Instance.Get())
    ui->UpdateGoldText(true, rewardMoney, true, "Shop_Reward_Money", EventLevel());
}

// ---- Opening and closing -----------------------------------------------------------------------------

bool ShopController::isOpen() const {
  // Tests the whole hierarchy, so the shop also counts as closed when a parent of its panel is
  // hidden.
  const GameObject* p = panelShop.Get();
  return p && p->activeInHierarchy();
}

std::string ShopController::ShownScreen() const {
  // The colour wheel and its offer are asked first, so either is reported even while the shop
  // panel is open. An empty text means none of the three is shown.
  if (const UIColorWheelPanel* wheel = UIColorWheelPanel::Instance.Get()) {
    if (wheel->isOpen()) return "colorWheel";
    if (wheel->isOfferOpen()) return "colorOffer";
  }
  return isOpen() ? "shop" : "";
}

void ShopController::PanelShopOpen(bool isIdle) {
  if (isOpen()) return;
  const GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->isPlaying) return;  // the shop is a start-screen matter
  UIManager* ui = UIManager::Instance.Get();
  if (ui) ui->SetMainPanelStatus(false);
  ShowIfAlive(panelShop, true);
  // Each opening starts on the weapons tab.
  if (selectedTopPanel >= 0) ShowIfAlive(panels[static_cast<size_t>(selectedTopPanel)], false);
  if (selectedTopPanel >= 0) SlideTab(topButtons[static_cast<size_t>(selectedTopPanel)], kTabRest);
  // Without this reset, a shop closed on the weapons tab would reopen with its panel hidden,
  // because SelectTopPanel(0) returns early when 0 is already selected.
  selectedTopPanel = -1;
  // The states are read again at each opening, since level progress may have unlocked a weapon
  // meanwhile. This comes before OpenShopPanel, which takes the preview from selectedWeaponItem.
  SetWeaponItems();
  SetCharacterItems();
  SetAirSupportItems();
  OpenShopPanel();
  if (!isIdle) {
    if (CameraMovement* cam = gameObject().scene().FindObjectOfType<CameraMovement>()) {
      // Beside the crowd, so the soldiers show the chosen look and weapon at the right of the tiles.
      if (GameObject* target = cam->characterT.Get()) {
        const Transform& t = target->transform();
        // Places the camera 6.5 behind the target, 4.5 to its left and 3.2 up. For a target at the
        // origin with forward (0, 0, 1) and right (1, 0, 0) this gives (-4.5, 3.2, -6.5).
        cam->shopTargetPos = t.position() - t.forward() * 6.5f + Vec3(0.f, 3.2f, 0.f) - t.right() * 4.5f;
      }
      cam->SetShopPos(true);
    }
  }
  opened_ = true;
}

void ShopController::BackFromShop(bool isIdle) {
  // Closing waits for the random unlock to end, so the player sees which look was bought. A call
  // while the shop is closed leaves the main panel and camera alone.
  if (isRandomSystemActive || !isOpen()) return;
  ShowIfAlive(panelShop, false);
  if (UIManager* ui = UIManager::Instance.Get()) ui->SetMainPanelStatus(true);
  if (!isIdle)
    if (CameraMovement* cam = gameObject().scene().FindObjectOfType<CameraMovement>()) cam->SetShopPos(false);
  // What was chosen is on the crowd already; make sure the weapon is, whatever happened meanwhile.
  if (CharacterParent* crowd = CharacterParent::instance.Get(); crowd && crowd->activeGunIndex != selectedWeaponItem)
    crowd->ChangeWeaponSet(selectedWeaponItem);
}

}  // namespace hc
