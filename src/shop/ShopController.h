#pragma once
// The shop: three tabs (weapons, soldier looks, aircraft). Weapons are earned by level progress
// (the level-end progress bar stores "Unlocked") and claimed for a rewarded advertisement; owned
// weapons are switched freely. Looks are bought with money through a random unlock whose highlight
// jumps across the looks not owned yet and stops on one. An advertisement also pays a fixed amount
// of money. The aircraft tab shows which aircraft the air support level has reached.
//
// Every item's state is stored by name under "WeaponItem_n" / "CharacterItem_n" ("Locked",
// "Unlocked", "Obtained", "Selected"); exactly one weapon and one look are "Selected". A stored
// text that names no state, a state for a weapon or look the game does not have, or a second
// selection is logged and mended to the authored default, keeping everything else as stored.
//
// The chosen weapon and look reach the crowd at once (ChangeWeaponSet, ChangeCharacterSet) and at
// every run start (the crowd spawns the stored look; the shop hands the weapon over on its first
// frame).

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "shop/ShopItem.h"
#include "ui/UIManager.h"

namespace hc {

class UIText;

class ShopController : public Component, public IShopPanel {
 public:
  static inline Ref<ShopController> instance;

  static constexpr int kWeaponCount = 13;
  static constexpr int kCharacterCount = 6;
  static constexpr int kAirSupportCount = 5;
  static constexpr int kDefaultUnlockPrice = 300;

  // ---- Authored (built by BuildShop).
  Ref<GameObject> panelShop;  // the whole shop screen
  Ref<GameObject> backButton, randomUnlockButton, addMoneyButton;
  std::array<Ref<GameObject>, 3> topButtons, panels;
  Ref<UIText> unlockRandomCostText, addMoneyText;
  std::vector<Ref<ShopItem>> weaponItems, characterItems, airSupportItems;

  // ---- State.
  int selectedTopPanel = -1;
  int selectedWeaponItem = 0;
  int selectedCharacterItem = 0;
  int rewardedWeaponItem = 0;
  int unlockPrice = kDefaultUnlockPrice;
  int rewardMoney = 0;
  bool isRandomSystemActive = false;
  Ref<GameObject> activePreview;

  // ---- Stored states.
  static const char* StatusName(ItemStatus status);
  // The state named `text`, or nothing when it names none.
  static bool ParseStatus(const std::string& text, ItemStatus& out);
  // The state stored under `key`: `fallback` when absent; an unreadable text is logged, replaced
  // by `fallback` in the store and returned as that.
  static ItemStatus ReadStatus(const std::string& key, ItemStatus fallback);
  // The same with one value for an absent key and another for an unreadable one.
  static ItemStatus ReadStatus(const std::string& key, ItemStatus absent, ItemStatus fallback);
  static ItemStatus WeaponStatus(int index);
  static ItemStatus CharacterStatus(int index);
  // The price of the next random unlock for the remote "Random_Unlock_Cost_v2" text ("base*step")
  // and the looks owned: base + step x (owned - 1); 300 (logged) when it has no two pieces.
  static int UnlockPrice(const std::string& costText, int owned);
  // Mends the stored states once: unknown texts, states for items the game lacks, none or several
  // selected. Called by the shop's first frame (and by tests).
  static void RepairStoredStates();

  // ---- Operations.
  void OpenShopPanel() { SelectTopPanel(0); }
  void SelectTopPanel(int index);
  void SelectWeapon(int index, ItemStatus itemStatus);
  void SelectCharacter(int index, ItemStatus itemStatus);
  void ChangeSelectedCharacter(int index);
  void WeaponRewardSystem(int index);
  void WeaponUnlockCallback(int callbackValue);
  void UnlockRandom();
  void RewardMoneyRequest();
  void RewardMoneyCallback(int callbackValue);
  void BacktoMenu() {}
  void SetWeaponItems();
  void SetCharacterItems();
  void SetAirSupportItems();

  // IShopPanel (the start screen's shop button and the level-end special offer).
  void PanelShopOpen(bool isIdle) override;
  void BackFromShop(bool isIdle) override;
  void ChangeSelectedWeapon(int index) override;
  bool isOpen() const;
  std::string ShownScreen() const override;

  // The random unlock's picks so far (the last is where the highlight stopped).
  const std::vector<int>& randomPicks() const { return picks_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine RandomUnlockRoutine();
  void PayUnlock();
  void SetPreview(const Ref<GameObject>& preview);
  int OwnedCharacters() const;
  int EventLevel() const;

  std::vector<int> picks_;
  RoutineHandle unlockRoutine_;
  bool opened_ = false;
};

}  // namespace hc
