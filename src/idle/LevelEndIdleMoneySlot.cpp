/*
 * Takes items from the avatar one at a time, counts them towards the price and then plays the
 * opening. SetNewSlot has to come first, since it sets the key and price that payments are stored
 * under; after its delay UpdateSlot shows either the marking or the reward. OnPlayerStay does the
 * paying and, once the price is reached, starts the opening on a later call. isSlotOpened is
 * shared with OpenSlot, so the opening runs once per SetNewSlot.
 */
#include "idle/LevelEndIdleMoneySlot.h"

#include <algorithm>

#include "idle/IdleAreaController.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleRemotes.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/render/WorldLabel.h"

namespace hc {

void LevelEndIdleMoneySlot::Awake() {
  // Remembered before any tween runs, because entering enlarges the marking to 1.5 times this
  // scale and leaving or UpdateSlot returns to it.
  if (GameObject* m = slotSpriteBase.Get()) cachedSpriteBaseScale = m->transform().localScale();
  WriteCounter();
}

void LevelEndIdleMoneySlot::Start() {
  LevelEndIdleSlot::Start();
  if (IdleAreaController* area = IdleAreaController::Instance.Get())
    if (const IdleRemotes* r = area->idleRemotes.Get()) waiter = r->currencyDropSpeed;
}

void LevelEndIdleMoneySlot::OnDisable() {
  // An empty key means no price was ever set, so there is nothing to store; the preferences cannot
  // be reached once the engine is gone.
  if (!key.empty() && Engine::Exists()) SetSlotProggression(idleBuildingType, key, proggression);
}

std::string LevelEndIdleMoneySlot::CounterText() const {
  return std::to_string(proggression) + bs + std::to_string(unlockPrice);
}

void LevelEndIdleMoneySlot::SetFill(float amount) {
  fillAmount = std::clamp(amount, 0.f, 1.f);
  if (GameObject* f = fillImage.Get()) {
    Vec3 s = f->transform().localScale();
    s.x = std::max(0.001f, fillAmount);
    f->transform().SetLocalScale(s);
    Vec3 p = f->transform().localPosition();
    // Moving the centre keeps the left end of a bar one unit wide in place: at 0.5 the centre is
    // at -0.25 and the left end stays at -0.5.
    p.x = -0.5f + fillAmount * 0.5f;
    f->transform().SetLocalPosition(p);
  }
}

void LevelEndIdleMoneySlot::WriteCounter() {
  if (WorldLabel* t = progressionText.Get()) t->SetText(CounterText());
  const float target = unlockPrice > 0 ? static_cast<float>(proggression) / static_cast<float>(unlockPrice) : 1.f;
  Ref<LevelEndIdleMoneySlot> self(this);
  // Starts from the fill shown now, so a payment during a running animation continues from there:
  // 10 of 50 moves the bar to 0.2.
  Tween::Float([self] { return self ? self->fillAmount : 0.f; },
               [self](float v) {
                 if (auto* s = self.Get()) s->SetFill(v);
               },
               target, 0.3f, this);
}

void LevelEndIdleMoneySlot::SetNewSlot(int newCost, float delay, bool resetProgression, const std::string& k) {
  key = k;
  // At least 1, so a new zone always needs a payment and the fill never divides by zero. A reset
  // changes only the value in memory; the next payment or OnDisable stores it.
  unlockPrice = std::max(1, newCost);
  if (resetProgression) {
    proggression = 0;
    SetFill(0.f);
  } else {
    proggression = GetSlotProggression(idleBuildingType, key, unlockPrice);
  }
  isSlotOpened = false;
  Ref<LevelEndIdleMoneySlot> self(this);
  Tween::DelayedCall(
      delay,
      [self] {
        if (auto* s = self.Get()) s->UpdateSlot();
      },
      this);
}

void LevelEndIdleMoneySlot::UpdateSlot() {
  gaveMoney = false;
  if (proggression < unlockPrice) {
    if (GameObject* i = item.Get()) i->SetActive(false);
    if (GameObject* m = slotSpriteBase.Get()) {
      m->SetActive(true);
      m->transform().SetLocalScale(cachedSpriteBaseScale);
    }
    WriteCounter();
  } else {
    if (GameObject* i = item.Get()) i->SetActive(true);
    if (GameObject* m = slotSpriteBase.Get()) m->SetActive(false);
  }
}

void LevelEndIdleMoneySlot::OnPlayerStay() {
  playerInside = true;
  if (locked) return;
  if (proggression < unlockPrice) {
    IdlePlayerController* p = IdlePlayerController::Instance.Get();
    const double now = Engine::Get().time().time();
    if (now < waitTime || !p || p->stackController().IsEmpty()) return;
    gaveMoney = true;
    // Set before the item is taken, so a refused take waits as well. With a waiter of 0.3, a
    // payment at 10.0 allows the next at 10.3.
    waitTime = now + waiter;
    const Vec3 target = slotSpriteBase ? slotSpriteBase->transform().position() : transform().position();
    // Without an item handed over nothing is counted, which keeps stack and progress in agreement.
    if (!p->GetFromStack(activeCurrency, target)) return;
    proggression = std::clamp(proggression + 1, 0, unlockPrice);
    // The smaller stack (written by the avatar) and the payment go to disk together.
    SetSlotProggression(idleBuildingType, key, proggression);
    Engine::Get().prefs().Save();
    WriteCounter();
    if (WorldLabel* t = progressionText.Get()) {
      // Ends the previous punch first, since payments can follow each other as fast as the punch
      // lasts.
      Tween::Kill(t->transform());
      Tween::PunchScale(t->transform(), Vec3(0.3f), std::max(0.05f, waiter), 1, 1.f);
    }
  } else if (!isSlotOpened) {
    // Set before the routine, because further stay calls arrive during its 0.35 s wait.
    isSlotOpened = true;
    StartRoutine(OpeningAnimation());
  }
}

void LevelEndIdleMoneySlot::OnPlayerEnter() {
  playerInside = true;
  if (GameObject* m = slotSpriteBase.Get()) Tween::Scale(m->transform(), cachedSpriteBaseScale * 1.5f, 0.4f);
}

void LevelEndIdleMoneySlot::OnPlayerExit() {
  playerInside = false;
  if (GameObject* m = slotSpriteBase.Get()) Tween::Scale(m->transform(), cachedSpriteBaseScale, 0.4f);
}

// Opens without looking at the payment, and does nothing if the opening has already started.
void LevelEndIdleMoneySlot::OpenSlot() {
  if (isSlotOpened) return;
  isSlotOpened = true;
  StartRoutine(OpeningAnimation());
}

Routine LevelEndIdleMoneySlot::OpeningAnimation() {
  co_await Wait(0.35f);
  if (GameObject* i = item.Get()) {
    // Read before the scale goes to zero, since it is the size the reward grows back to.
    const Vec3 rest = i->transform().localScale();
    i->transform().SetLocalScale(Vec3(0.f));
    i->SetActive(true);
    Tween::Scale(i->transform(), rest, 0.4f);
  }
  if (GameObject* m = slotSpriteBase.Get()) m->SetActive(false);
  SlotOpened();
}

}  // namespace hc
