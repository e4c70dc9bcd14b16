/*
 * Polls the air support controller every frame to set the button's state, and on a tap starts a
 * rewarded advertisement whose callback finishes the timer. Controller and panel are both looked
 * up again in the callback.
 */
#include "airsupport/ResetTimerPanel.h"

#include "airsupport/AirSupportController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/ui/UIButton.h"
#include "services/ControllerAds.h"

namespace hc {
namespace {

// The active level counts from zero here, so level 0 is logged as 1, as is a missing game manager.
int EventLevel() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->activeLevel + 1 : 1;
}

}  // namespace

void ResetTimerPanel::Update() {
  const AirSupportController* c = AirSupportController::Instance.Get();
  if (UIButton* b = resetTimeButton.Get()) b->interactable = c && c->isTimerRunning;
}

void ResetTimerPanel::OnClickResetTime() {
  AirSupportController* c = AirSupportController::Instance.Get();
  if (!c || !c->isTimerRunning) return;
  EventManager::Log("airsupport_rw_timereset_tapped", EventLevel(), {{"upgrade_level", c->currentUpgradeLevel}});
  Ref<ResetTimerPanel> self = this;
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int result) {
    if (result != 1) return;
    // The panel may be gone by now; the timer is still finished, and only closing the panel is
    // skipped.
    ResetTimerPanel* panel = self.Get();
    AirSupportController* controller = AirSupportController::Instance.Get();
    if (!controller) return;
    EventManager::Log("airsupport_rw_timereset_completed", EventLevel(),
                      {{"upgrade_level", controller->currentUpgradeLevel}});
    controller->FinishTimer();
    if (panel) panel->gameObject().SetActive(false);
  });
}

}  // namespace hc
