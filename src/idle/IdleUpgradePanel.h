#pragma once
// What a stand's panel offers and sells. Each row is one upgrade: at its maximum nothing is
// offered; with enough money ("GoldCounter") the money button; otherwise the rewarded button,
// usable once per level end ("Free_Upgrade_wReward" + the upgrade's key). A purchase takes the
// money, raises the shared level and stores both at once, so it is charged once even if the game
// stops right after; OnTagSpent then tells the counters (the money has already changed).

#include <functional>
#include <memory>
#include <string>

#include "idle/NPCUpgrade.h"
#include "platform/Notification.h"

namespace hc {

class Preferences;

struct NPCRowState {
  enum class Face { Max, Money, Rewarded, RewardedUsed };
  Face face = Face::Money;
  int level = 1;
  int price = 0;
  std::string levelText;  // the bare number with one row, "Level n" with two
};

class IdleUpgradePanel {
 public:
  static inline Notification<int> OnTagSpent;
  // A start-soldier (false) or boss (true) upgrade was bought: the assembly area grows.
  static inline Notification<bool> OnAssemblyUpgrade;

  const NPCUpgradeData* activeNpc = nullptr;
  // Called after a rewarded upgrade was granted (the advertisement may come back frames later).
  std::function<void()> onGranted;
  int clickedUpgradeIndex = -1;  // the row waiting for an advertisement

  // Opens the stand (a stand without upgrades opens nothing); false when nothing is shown.
  bool OpenPanel(const NPCUpgradeData& data);
  void ClosePanel() { activeNpc = nullptr; }
  bool IsOpen() const { return activeNpc != nullptr; }
  NPCRowState RowState(int row, const Preferences& prefs) const;
  // The money button of a row; false when it was not offered (nothing changes then).
  bool BuyWithMoney(int row, Preferences& prefs);
  // The rewarded button: asks for an advertisement; the row is upgraded when it was watched.
  bool BuyWithAd(int row, Preferences& prefs);
  // The advertisement's result for the row remembered by BuyWithAd (1: watched).
  void RewardedResult(int result, Preferences& prefs);

 private:
  void AfterUpgrade(const NPCUpgrade& u, Preferences& prefs, bool isRw);
  const NPCUpgrade* Row(int row) const;
  // The stand a pending advertisement belongs to, even if the panel was closed meanwhile.
  const NPCUpgradeData* pendingNpc_ = nullptr;
  // A result arriving after the panel is gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hc
