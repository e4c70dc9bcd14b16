/*
 * Relays the avatar's trigger contacts by tag, sending enter, stay and exit to slot areas and
 * collecting loose currency while it is touched.
 */
#include "idle/IdlePlayerTriggerController.h"

#include "idle/LevelEndIdleSlot.h"
#include "idle/SlotCurrency.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"

namespace hc {

LevelEndIdleSlot* IdlePlayerTriggerController::SlotOf(Collider& other) {
  // Saves searching the parents on each stay call. A missing slot is remembered too, so the null
  // is returned until another collider is asked about; two areas touched at once replace each
  // other and are searched each time.
  if (lastCol.Get() == &other) return lastSlot.Get();
  lastCol = Ref<Collider>(&other);
  lastSlot = Ref<LevelEndIdleSlot>(other.gameObject().GetComponentInParent<LevelEndIdleSlot>());
  return lastSlot.Get();
}

void IdlePlayerTriggerController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(areaSlotString))
    if (LevelEndIdleSlot* s = SlotOf(other)) s->OnPlayerEnter();
}

void IdlePlayerTriggerController::OnTriggerStay(Collider& other) {
  GameObject& go = other.gameObject();
  if (go.CompareTag(areaSlotString)) {
    if (LevelEndIdleSlot* s = SlotOf(other)) s->OnPlayerStay();
  } else if (go.CompareTag(slotCurrencyString)) {
    if (SlotCurrency* c = go.GetComponent<SlotCurrency>()) c->Collect();
  }
}

void IdlePlayerTriggerController::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag(areaSlotString))
    if (LevelEndIdleSlot* s = SlotOf(other)) s->OnPlayerExit();
}

}  // namespace hc
