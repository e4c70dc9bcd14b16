/*
 * Shows one stand's upgrades and hands the clicks to IdleUpgradePanel, which keeps the active
 * offer and carries out the purchase. Stand events open and close the panel while the component is
 * enabled. Refresh redraws the rows from the active offer and the stored preferences, and
 * purchases, earned tags and granted advertisements all lead back to it.
 */
#include "idle/IdlePanel.h"

#include <string>

#include "idle/CurrencyConverter.h"
#include "idle/NPCController.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"

namespace hc {

void IdlePanel::OnEnable() {
  Ref<IdlePanel> self(this);
  // A rewarded upgrade lands when the advertisement comes back, maybe frames later.
  upgrades.onGranted = [self] {
    // The player may have walked off the stand while the advertisement ran, so the panel has to be
    // open still.
    if (IdlePanel* p = self.Get(); p && p->IsOpen()) p->Refresh();
  };
  openToken_ = NPCController::OnPlayerInteraction.Subscribe([self](NPCController& stand) {
    if (IdlePanel* p = self.Get()) p->OpenPanel(stand);
  });
  leaveToken_ = NPCController::OnPlayerLeave.Subscribe([self](NPCController& stand) {
    // Only the stand on show may close the panel. If the avatar steps from stand A to stand B and
    // A's leave arrives after B's interaction, it is ignored and B's panel stays.
    if (IdlePanel* p = self.Get(); p && p->stand_.Get() == &stand) p->ClosePanel();
  });
  earnedToken_ = CurrencyConverter::OnTagCurrencyEarned.Subscribe([self](int) {
    if (IdlePanel* p = self.Get(); p && p->IsOpen()) p->Refresh();
  });
  // Starts closed, whatever state the panel object was authored in.
  ClosePanel();
}

void IdlePanel::OnDisable() {
  NPCController::OnPlayerInteraction.Unsubscribe(openToken_);
  NPCController::OnPlayerLeave.Unsubscribe(leaveToken_);
  CurrencyConverter::OnTagCurrencyEarned.Unsubscribe(earnedToken_);
  ClosePanel();
}

void IdlePanel::OpenPanel(NPCController& stand) {
  if (!upgrades.OpenPanel(stand.upgradeData)) return;  // a stand without upgrades opens nothing
  stand_ = Ref<NPCController>(&stand);
  if (UIText* t = title.Get()) t->SetText(stand.upgradeData.title);
  if (GameObject* p = panel.Get()) p->SetActive(true);
  Refresh();
}

void IdlePanel::ClosePanel() {
  upgrades.ClosePanel();
  stand_ = Ref<NPCController>();
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

void IdlePanel::Refresh() {
  const NPCUpgradeData* data = upgrades.activeNpc;
  if (!data) return;
  const Preferences& prefs = Engine::Get().prefs();
  using Face = NPCRowState::Face;
  for (int i = 0; i < kRows; ++i) {
    Row& r = rows[static_cast<size_t>(i)];
    // A stand with one upgrade hides the second row, and upgrades beyond kRows get no row.
    const bool shown = i < static_cast<int>(data->npcUpgrades.size());
    if (GameObject* g = r.root.Get()) g->SetActive(shown);
    if (!shown) continue;
    const NPCRowState s = upgrades.RowState(i, prefs);
    if (UIText* t = r.description.Get()) t->SetText(data->npcUpgrades[static_cast<size_t>(i)].description);
    if (UIText* t = r.level.Get()) t->SetText(s.levelText);
    if (GameObject* m = r.maxButton.Get()) m->SetActive(s.face == Face::Max);
    if (UIButton* b = r.upgradeButton.Get()) {
      b->gameObject().SetActive(s.face == Face::Money);
      b->label = std::to_string(s.price);
    }
    if (UIButton* b = r.rwButton.Get()) {
      // "NO AD", greyed, while no advertisement can be shown, as on the start screen.
      const bool available = ControllerAds::IsRewardedVideoAvailable();
      b->gameObject().SetActive(s.face == Face::Rewarded || s.face == Face::RewardedUsed);
      // A used free upgrade stays visible but cannot be pressed, and its label stays "FREE" even
      // with no advertisement ready, since waiting for one would not help.
      b->interactable = s.face == Face::Rewarded && available;
      b->label = available || s.face == Face::RewardedUsed ? "FREE" : "NO AD";
    }
  }
}

void IdlePanel::OnClickUpgrade(int row) {
  if (!IsOpen()) return;
  upgrades.BuyWithMoney(row, Engine::Get().prefs());
  Refresh();
}

void IdlePanel::OnClickRewarded(int row) {
  if (!IsOpen()) return;
  // The grant may come later through onGranted; the Refresh here shows whatever has changed by
  // now.
  upgrades.BuyWithAd(row, Engine::Get().prefs());
  Refresh();
}

}  // namespace hc
