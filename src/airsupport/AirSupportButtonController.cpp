/*
 * Draws the air support button and turns taps into pop-ups, a strike or an advertisement. The
 * strike controller pushes changes through SetButtonLive, SetButtonClosed and SetInGame, which end
 * in Face, where both flags and the visible parts are set together. Update polls the controller
 * for the time left. A tap goes the other way: OnClickButton picks an action from those flags, and
 * Fire asks the controller again before it starts the strike.
 */
#include "airsupport/AirSupportButtonController.h"

#include <cmath>
#include <cstdio>

#include "airsupport/AirSupportController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"

namespace hc {
namespace {

int EventLevel() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->activeLevel + 1 : 1;
}

// Changes only the first match and returns the text as it was when there is none, so a day format
// without {1} simply shows no hours.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

std::string AirSupportButtonController::FormatTime(double seconds, const std::string& dayFormat) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  const long long total = static_cast<long long>(seconds);
  // Each remainder drops the larger units first: 93784 s is 1 day with 7384 s over, so 2 hours,
  // and the text becomes "1d 2h".
  const long long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60, secs = total % 60;
  char buf[48];
  if (days >= 1) return Replace(Replace(dayFormat, "{0}", std::to_string(days)), "{1}", std::to_string(hours));
  if (hours >= 1)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, secs);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
  return buf;
}

void AirSupportButtonController::Face(bool live, bool rewarded) {
  isLive = live;
  isRwOpen = rewarded;
  const bool timer = !live && !rewarded;
  if (timer)
    OpenTimer();
  else
    CloseTimer();
  ShowIfAlive(rwPanel, rewarded);
  if (UIText* s = statusText.Get()) s->gameObject().SetActive(live);
  if (live)
    if (UIImage* fill = timerProgressSlider.Get()) fill->SetFillAmount(1.f);
  // Only the in-game timer face blocks taps; on the start screen a cooling button must still open
  // its pop-up.
  if (UIButton* b = button.Get()) b->interactable = !(isInGame && timer);
}

void AirSupportButtonController::SetButtonLive() { Face(true, false); }

void AirSupportButtonController::SetButtonClosed() {
  // Cleared before SetInGame, which reads isLive to choose the face and would otherwise show the
  // button as ready again.
  isLive = false;
  if (isInGame)
    SetInGame(transform().parent());
  else
    Face(false, false);
}

void AirSupportButtonController::SetInGame(Transform* newParent) {
  if (newParent && newParent != transform().parent()) transform().SetParent(newParent, false);
  isInGame = true;
  const AirSupportController* c = AirSupportController::Instance.Get();
  if (isLive)
    Face(true, false);
  else
    Face(false, c && c->airSupportRemotes.isRwAirSupportActive);
}

void AirSupportButtonController::OpenButton() { gameObject().SetActive(true); }
void AirSupportButtonController::CloseButton() { gameObject().SetActive(false); }

void AirSupportButtonController::OpenTimer() {
  if (UIText* t = timerText.Get()) t->gameObject().SetActive(true);
  ShowIfAlive(timeIcon, true);
}

void AirSupportButtonController::CloseTimer() {
  if (UIText* t = timerText.Get()) t->gameObject().SetActive(false);
  ShowIfAlive(timeIcon, false);
}

bool AirSupportButtonController::usable() const {
  const UIButton* b = button.Get();
  return gameObject().activeInHierarchy() && (!b || b->interactable);
}

void AirSupportButtonController::Update() {
  const AirSupportController* c = AirSupportController::Instance.Get();
  if (!c || !c->airSupportRemotes.isAirSupportActive || isLive) return;
  const double t = c->timeRemaining, T = c->currentCoolDownTime;
  // The T > 0 test keeps the division valid. With T = 240 and t = 60 the fill is 0.75.
  if (t >= 0.0 && T > 0.0)
    if (UIImage* fill = timerProgressSlider.Get()) fill->SetFillAmount(static_cast<float>((T - t) / T));
  // The rewarded face hides the timer text, so only the fill is kept up to date.
  if (isRwOpen) return;
  if (UIText* text = timerText.Get()) text->text = FormatTime(t, t >= 2 * 86400.0 ? daysString : dayString);
}

void AirSupportButtonController::OnClickButton() {
  AirSupportController* c = AirSupportController::Instance.Get();
  if (!c || !gameObject().activeInHierarchy()) return;
  if (!isInGame) {
    EventManager::Log("airsupport_main_menu_tapped", EventLevel());
    const bool reset = c->airSupportRemotes.isRwMainMenuActive && !isLive;
    ShowIfAlive(reset ? popUpResetTimePanel : popUpUpgradePanel, true);
    return;
  }
  if (isLive) {
    EventManager::Log("airsupport_in_level_tapped", EventLevel(), {{"status", std::string("ready")}});
    EventManager::Log("airsupport_in_level_used", EventLevel());
    Fire(false);
    return;
  }
  if (isRwOpen && !adPending_ && !c->strikeFlown()) {
    EventManager::Log("airsupport_in_level_tapped", EventLevel(), {{"status", std::string("rewarded")}});
    // Set before the request, so a second tap cannot ask for another advertisement while this one
    // is pending.
    adPending_ = true;
    // The button may be destroyed while the advertisement runs; the Ref then gives null and the
    // callback stops.
    Ref<AirSupportButtonController> self = this;
    ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int result) {
      AirSupportButtonController* b = self.Get();
      if (!b) return;
      // Cleared whatever the result, so the offer can be tapped again after an advertisement that
      // earned nothing.
      b->adPending_ = false;
      if (result != 1) return;
      EventManager::Log("airsupport_in_level_rw_used", EventLevel());
      b->Fire(true);
    });
    // No advertisement to show: no callback will come, the face stays as it was.
    if (!ControllerAds::IsRewardedVideoAvailable()) adPending_ = false;
  }
}

// A rewarded strike skips CanStrike, which is false while the cool-down runs, but strikeFlown
// still stops it if a strike went out while the advertisement was showing.
void AirSupportButtonController::Fire(bool rewarded) {
  AirSupportController* c = AirSupportController::Instance.Get();
  if (!c || c->strikeFlown()) return;
  // The rewarded strike is granted while cooling; the free one only when ready.
  if (!rewarded && !c->CanStrike()) return;
  if (UIButton* b = button.Get()) b->interactable = false;
  c->StartAirSupport();
}

}  // namespace hc
