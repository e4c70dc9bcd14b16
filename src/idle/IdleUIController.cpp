/*
 * Shows the stored money, the medals left with the player and the current phase, and runs the way
 * back to the game scene. OnEnable fills the texts first and then subscribes to four notifications
 * that keep them current; OnDisable hands back the same four tokens, so the two methods have to
 * change together. The info panel starts hidden and is decided by a routine a few seconds later.
 * Leaving stores a flag, logs the time spent and loads the scene, once.
 */
#include "idle/IdleUIController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/ManagerLocator.h"
#include "core/PrefConstants.h"
#include "idle/ControllerMedalTransition.h"
#include "idle/CurrencyConverter.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleMapController.h"
#include "idle/IdleUpgradePanel.h"
#include "idle/StackController.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/ui/UIText.h"

namespace hc {

void IdleUIController::ShowMoney() {
  if (UIText* t = tagCurrencyText.Get())
    t->SetText(std::to_string(std::max(0, Engine::Get().prefs().GetInt(PrefConstants::GoldCounter, 0))));
}

// mapIndex counts from zero, so index 2 reads "Phase 3"; without a controller or a current map the
// text falls back to "Phase 1".
void IdleUIController::ShowPhase() {
  if (UIText* t = phaseText.Get()) {
    IdleAreaController* area = IdleAreaController::Instance.Get();
    const IdleMap* map = area ? area->GetCurrentMap() : nullptr;
    t->SetText("Phase " + std::to_string(map ? map->mapIndex + 1 : 1));
  }
}

void IdleUIController::OnEnable() {
  Preferences& prefs = Engine::Get().prefs();
  ShowMoney();
  if (UIText* t = medalCurrencyText.Get())
    t->SetText(std::to_string(std::max(0, prefs.GetInt(PrefConstants::PlayerLeftMedalAmount, 0))));
  ShowPhase();
  // The callbacks hold a Ref instead of the raw pointer, so each one can test whether the
  // component is still there before touching it.
  Ref<IdleUIController> self(this);
  // The money has already changed where it was earned or spent: the counter only shows it.
  earnedToken_ = CurrencyConverter::OnTagCurrencyEarned.Subscribe([self](int) {
    if (IdleUIController* s = self.Get()) s->ShowMoney();
  });
  spentToken_ = IdleUpgradePanel::OnTagSpent.Subscribe([self](int) {
    if (IdleUIController* s = self.Get()) s->ShowMoney();
  });
  mapToken_ = IdleAreaController::OnMapPassed.Subscribe([self](const IdleMap&) {
    if (IdleUIController* s = self.Get()) s->ShowPhase();
  });
  // Unlike the money callbacks, which read the stored value again, this one shows the number the
  // notification carries.
  stackToken_ = StackController::OnStackAmountChange.Subscribe([self](int n) {
    if (IdleUIController* s = self.Get())
      if (UIText* t = s->medalCurrencyText.Get()) t->SetText(std::to_string(n));
  });
  if (GameObject* p = infoPanel.Get()) p->SetActive(false);
  StartRoutine(InfoPanelCheck());
}

void IdleUIController::OnDisable() {
  StackController::OnStackAmountChange.Unsubscribe(stackToken_);
  CurrencyConverter::OnTagCurrencyEarned.Unsubscribe(earnedToken_);
  IdleUpgradePanel::OnTagSpent.Unsubscribe(spentToken_);
  IdleAreaController::OnMapPassed.Unsubscribe(mapToken_);
}

Routine IdleUIController::InfoPanelCheck() {
  co_await Wait(3.f);
  // Not over the survivors' crossing: the panel waits until the camera is back with the avatar.
  while (ControllerMedalTransition::Instance && ControllerMedalTransition::Instance->Running()) co_await NextFrame();
  Preferences& prefs = Engine::Get().prefs();
  // A stored 1 means the panel was opened on an earlier visit. It then takes the same path as the
  // button, which stores InfoPanelShown and keeps the panel hidden. The opened flag is saved as
  // soon as the panel appears, so the panel comes up once even if the button is never pressed.
  if (prefs.GetInt(PrefConstants::InfoPanelOpened, 0) == 1) {
    OnClickGotIt();
  } else {
    if (GameObject* p = infoPanel.Get()) p->SetActive(true);
    prefs.SetInt(PrefConstants::InfoPanelOpened, 1);
    prefs.Save();
  }
}

void IdleUIController::OnClickGotIt() {
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(PrefConstants::InfoPanelShown, 1);
  prefs.Save();
  if (GameObject* p = infoPanel.Get()) p->SetActive(false);
}

// The balance stops at zero: 30 stored and an amount of -50 leaves 0. No notification is raised,
// so only this counter is refreshed.
void IdleUIController::AddTagCurrency(int amount) {
  Preferences& prefs = Engine::Get().prefs();
  const int now = std::max(0, prefs.GetInt(PrefConstants::GoldCounter, 0) + amount);
  prefs.SetInt(PrefConstants::GoldCounter, now);
  prefs.Save();
  if (UIText* t = tagCurrencyText.Get()) t->SetText(std::to_string(now));
}

void IdleUIController::OnClickPlay() {
  // The flag is not cleared again here, so a second press while the scene loads neither logs nor
  // loads twice.
  if (leaving) return;
  leaving = true;
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(PrefConstants::PassIdleArea, 1);
  prefs.Save();
  const float spent = static_cast<float>(Engine::Get().time().time() - IdleMapController::idleStartTime);
  ManagerLocator* locator = ManagerLocator::Instance.Get();
  if (EventManager* events = locator ? locator->eventManager.Get() : nullptr)
    events->SendIdleToMainLevel(spent);
  else
    EventManager::Log("idle_to_main_level", GameManager::ShownLevel(), {{"idle_spent_time", spent}});
  if (GameManager* gm = GameManager::Instance.Get())
    gm->LoadScene(1);
  else
    gameObject().scene().LoadScene(kGameSceneName);
}

}  // namespace hc
