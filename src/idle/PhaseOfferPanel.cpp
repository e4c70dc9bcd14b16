/*
 * Shows the phase offer when the map controller announces one and passes the phase on when the
 * player continues. The subscription lasts from OnEnable to OnDisable, and each offer fills in the
 * texts before the panel opens.
 */
#include "idle/PhaseOfferPanel.h"

#include <string>

#include "idle/IdleAreaController.h"
#include "idle/IdleMapController.h"
#include "platform/ui/UIText.h"

namespace hc {

void PhaseOfferPanel::OnEnable() {
  Ref<PhaseOfferPanel> self(this);
  offerToken_ = IdleMapController::PhaseUpgradeOfferAvailable.Subscribe([self](const IdleMap& map) {
    if (PhaseOfferPanel* p = self.Get()) {
      p->SetPanel(map);
      p->OpenPanel();
    }
  });
  // Each enable starts with the panel hidden, until an offer arrives.
  ClosePanel();
}

void PhaseOfferPanel::OnDisable() { IdleMapController::PhaseUpgradeOfferAvailable.Unsubscribe(offerToken_); }

void PhaseOfferPanel::SetPanel(const IdleMap& map) {
  // mapIndex counts from 0, so index 0 reads as Phase 1.
  if (UIText* t = passPhaseText.Get()) t->SetText("Congrats! You completed Phase " + std::to_string(map.mapIndex + 1));
  if (UIText* t = promoteText.Get()) t->SetText("Promoted to " + map.promoteString);
}

void PhaseOfferPanel::OpenPanel() {
  if (GameObject* p = panel.Get()) p->SetActive(true);
}

void PhaseOfferPanel::ClosePanel() {
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

bool PhaseOfferPanel::IsOpen() const {
  const GameObject* p = panel.Get();
  return p && p->activeSelf();
}

void PhaseOfferPanel::OnClickContinue() {
  if (!IsOpen()) return;  // a second press passes nothing more
  // Closing comes before the pass, so an offer raised during PassCurrentMap would not be hidden
  // again.
  ClosePanel();
  // Still passable when pressed: the phase moves on once.
  IdleMapController* map = IdleMapController::Instance.Get();
  // The offer may have lapsed while the panel was open; then the press just closes it.
  if (map && !map->IsPhasePassAvailable()) return;
  if (IdleAreaController* area = IdleAreaController::Instance.Get()) area->PassCurrentMap();
}

}  // namespace hc
