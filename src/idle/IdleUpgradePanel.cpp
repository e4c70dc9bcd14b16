/*
 * Works out what each row of the open stand offers and carries out the purchase. Both buy methods
 * ask RowState again before acting, so a press on an outdated button changes nothing. A money
 * purchase finishes in one call; a rewarded one only remembers stand and row, and RewardedResult
 * completes it later. Both end in AfterUpgrade, which passes the new level on to the other
 * systems, and then save.
 */
#include "idle/IdleUpgradePanel.h"

#include <algorithm>

#include "airsupport/AirSupportController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "platform/Preferences.h"
#include "services/ControllerAds.h"

namespace hc {

bool IdleUpgradePanel::OpenPanel(const NPCUpgradeData& data) {
  if (data.npcUpgrades.empty()) return false;
  activeNpc = &data;
  return true;
}

const NPCUpgrade* IdleUpgradePanel::Row(int row) const {
  if (!activeNpc || row < 0 || row >= static_cast<int>(activeNpc->npcUpgrades.size())) return nullptr;
  return &activeNpc->npcUpgrades[static_cast<size_t>(row)];
}

NPCRowState IdleUpgradePanel::RowState(int row, const Preferences& prefs) const {
  NPCRowState s;
  const NPCUpgrade* u = Row(row);
  if (!u) return s;
  s.level = u->GetUpgradeLevel(prefs);
  s.price = u->GetUpgradePrice(prefs);
  s.levelText = activeNpc->npcUpgrades.size() == 1 ? std::to_string(s.level) : "Level " + std::to_string(s.level);
  // The order decides the face: the maximum wins over the price, and money wins over the
  // advertisement. At a price of 100, a balance of 100 shows Money; 99 shows Rewarded, or
  // RewardedUsed once the row's free key is 1.
  if (u->IsMaxLevel(prefs))
    s.face = NPCRowState::Face::Max;
  else if (prefs.GetInt(PrefConstants::GoldCounter, 0) >= s.price)
    s.face = NPCRowState::Face::Money;
  else if (prefs.GetInt(PrefConstants::FreeUpgradeReward(u->upgradeString), 0) == 1)
    s.face = NPCRowState::Face::RewardedUsed;
  else
    s.face = NPCRowState::Face::Rewarded;
  return s;
}

// Has to run after Upgrade, because the logged level and the one given to the air support are read
// back from the preferences. It does not save; the callers do so afterwards, which also covers the
// levels raised here.
void IdleUpgradePanel::AfterUpgrade(const NPCUpgrade& u, Preferences& prefs, bool isRw) {
  if (!u.eventName.empty())
    EventManager::Log(isRw ? u.eventName + "_RW" : u.eventName, GameManager::ShownLevel(),
                      {{"upgrade_level", u.GetUpgradeLevel(prefs)}});
  if (u.upgradeString == PrefConstants::UpgradeLevel(0)) OnAssemblyUpgrade.Raise(false);
  if (u.upgradeString == PrefConstants::UpgradeLevel(2)) OnAssemblyUpgrade.Raise(true);
  if (u.upgradeString == PrefConstants::UpgradeLevel(4))
    prefs.SetInt(PrefConstants::DamagePowerLevel, prefs.GetInt(PrefConstants::DamagePowerLevel, 0) + 1);
  if (u.upgradeString == PrefConstants::UpgradeLevel(3))
    prefs.SetInt(PrefConstants::FireRateLevel, prefs.GetInt(PrefConstants::FireRateLevel, 0) + 1);
  if (u.upgradeString == PrefConstants::UpgradeLevel(5))
    if (AirSupportController* air = AirSupportController::Instance.Get())
      air->AirSupportUpgraded(u.GetUpgradeLevel(prefs), isRw);
}

bool IdleUpgradePanel::BuyWithMoney(int row, Preferences& prefs) {
  const NPCUpgrade* u = Row(row);
  // The row is tested on its own because RowState answers a missing row with its default face,
  // which is Money.
  if (!u || RowState(row, prefs).face != NPCRowState::Face::Money) return false;
  // Taken before Upgrade raises the level, so the amount charged is the one RowState compared with
  // the balance.
  const int price = u->GetUpgradePrice(prefs);
  const int money = prefs.GetInt(PrefConstants::GoldCounter, 0);
  prefs.SetInt(PrefConstants::GoldCounter, money - price);
  u->Upgrade(prefs);
  AfterUpgrade(*u, prefs, false);
  prefs.Save();  // paid for: money and level survive a crash together
  OnTagSpent.Raise(-price);
  return true;
}

bool IdleUpgradePanel::BuyWithAd(int row, Preferences& prefs) {
  if (!Row(row) || RowState(row, prefs).face != NPCRowState::Face::Rewarded) return false;
  clickedUpgradeIndex = row;
  // Kept apart from activeNpc, which ClosePanel clears while the advertisement may still be
  // running.
  pendingNpc_ = activeNpc;
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds,
                         [this, alive = std::weak_ptr<int>(alive_), &prefs](int result) {
                           if (alive.lock()) RewardedResult(result, prefs);
                         });
  return true;
}

void IdleUpgradePanel::RewardedResult(int result, Preferences& prefs) {
  const NPCUpgradeData* npc = pendingNpc_;
  const int row = clickedUpgradeIndex;
  // Cleared before any check, so a repeated result finds no stand and grants nothing.
  pendingNpc_ = nullptr;
  clickedUpgradeIndex = -1;
  if (result != 1 || !npc || row < 0 || row >= static_cast<int>(npc->npcUpgrades.size())) return;
  const NPCUpgrade& u = npc->npcUpgrades[static_cast<size_t>(row)];
  const std::string freeKey = PrefConstants::FreeUpgradeReward(u.upgradeString);
  // Checked again because the row may have changed since the request, for example by reaching its
  // maximum through a money purchase.
  if (prefs.GetInt(freeKey, 0) == 1 || u.IsMaxLevel(prefs)) return;  // granted once per level end
  u.Upgrade(prefs);
  prefs.SetInt(freeKey, 1);
  AfterUpgrade(u, prefs, true);
  prefs.Save();
  if (onGranted) onGranted();
}

}  // namespace hc
