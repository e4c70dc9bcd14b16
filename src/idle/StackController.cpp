/*
 * Keeps the avatar's carried items, with one list per currency kind and a shared count and height.
 * Adding places the item at the current top and taking sends the newest of a kind to its
 * destination; both then report the new amount to listeners.
 */
#include "idle/StackController.h"

#include "idle/SlotCurrency.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace hc {

StackController::StackController(int limit, int kinds, float collectPace)
    : stackUpLimit(limit < 1 ? 1 : limit), waiter(collectPace) {
  // Indexing creates the list, so only kinds 0 to kinds - 1 exist and other kinds are turned away
  // later.
  for (int i = 0; i < kinds; ++i) currencyStacks[i].reserve(static_cast<size_t>(stackUpLimit));
}

bool StackController::AddToStack(SlotCurrency& item, Transform& container, bool generated) {
  if (itemAmount >= stackUpLimit) {
    isMax = true;
    if (generated) item.OnCompleteMoveToSlot();
    return false;
  }
  const double now = Engine::Get().time().time();
  if (!generated && now < waitTime) return false;
  // Generated adds skip the wait but still restart it for the next paced one.
  waitTime = now + waiter;
  auto it = currencyStacks.find(item.currencyType);
  if (it == currencyStacks.end()) return false;
  it->second.push_back(Ref<SlotCurrency>(&item));
  // The height before this add is the item's place: at 0.55 per item the third sits at 1.1.
  item.GetToStack(container, Vec3(0.f, totalHeight, 0.f));
  itemAmount += 1;
  totalHeight += itemHeight;
  OnStackAmountChange.Raise(itemAmount);
  return true;
}

SlotCurrency* StackController::GetFromStack(int currencyType, const Vec3& endValue) {
  auto it = currencyStacks.find(currencyType);
  if (it == currencyStacks.end() || itemAmount <= 0 || it->second.empty()) return nullptr;
  // The item may already be gone; its entry is still removed and counted off.
  SlotCurrency* item = it->second.back().Get();
  it->second.pop_back();
  itemAmount -= 1;
  totalHeight -= itemHeight;
  if (totalHeight < 0.f) totalHeight = 0.f;
  if (item) item->MoveToSlot(endValue);
  isMax = false;
  OnStackAmountChange.Raise(itemAmount);
  return item;
}

int StackController::CountOf(int currencyType) const {
  auto it = currencyStacks.find(currencyType);
  return it == currencyStacks.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace hc
