/*
 * Sets up the colour button once, in Start, from the remote settings and the active level. The
 * level is checked again on each press, so pressing the locked button does nothing. Opening the
 * panel and showing reminders are left to the colour wheel panel, if there is one.
 */
#include "shop/UIPanelStart.h"

#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/UIText.h"
#include "shop/UIColorWheelPanel.h"

namespace hc {
namespace {

const RemoteConfigManager& Remote() { return RemoteConfigManager::Current(); }

}  // namespace

void UIPanelStart::Awake() {
  // The newest one serves (a reloaded scene builds its own before the old one is gone).
  Instance = this;
}

void UIPanelStart::OnDestroy() {
  // Cleared only while it still points here, so an old screen destroyed late leaves its
  // successor's link intact.
  if (Instance.Get() == this) Instance = nullptr;
}

bool UIPanelStart::Reached() const {
  const GameManager* gm = GameManager::Instance.Get();
  // activeLevel counts from zero: with a threshold of 5, an activeLevel of 4 gives 4 + 1 >= 5 and
  // opens the button. No game manager counts as level 1.
  return (gm ? gm->activeLevel : 0) + 1 >= Remote().colorActivationlevel;
}

void UIPanelStart::Start() {
  GameObject* button = wheelButton.Get();
  if (!Remote().isColorWheelActive) {
    if (button) button->SetActive(false);
    return;
  }
  const bool reached = Reached();
  if (GameObject* lock = lockedImage.Get()) lock->SetActive(!reached);
  if (UIText* t = wheelButtonText.Get())
    t->SetText(reached ? std::string("COLORS") : "LEVEL " + std::to_string(Remote().colorActivationlevel));
  if (button) button->SetActive(true);
  if (UIColorWheelPanel* wheel = UIColorWheelPanel::Instance.Get()) wheel->ShowColorFeatureReminder();
}

void UIPanelStart::ColorWheelButton() {
  if (!Reached()) return;
  if (UIColorWheelPanel* wheel = UIColorWheelPanel::Instance.Get()) wheel->TurnOn(true);
}

}  // namespace hc
