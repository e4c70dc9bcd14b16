#pragma once
// What the avatar carries: one last-in-first-out stack per currency kind, all kinds together at
// most `stackUpLimit`. Paced adds (walking over items) come at most every `waiter` seconds; generated
// adds (handed over by the base) are never refused for pace, and disposed of when the stack is full.

#include <map>
#include <vector>

#include "platform/Math.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class SlotCurrency;
class Transform;

class StackController {
 public:
  static inline Notification<int> OnStackAmountChange;

  StackController(int limit, int kinds, float collectPace);

  int stackUpLimit = 30;
  std::map<int, std::vector<Ref<SlotCurrency>>> currencyStacks;
  int itemAmount = 0;
  float totalHeight = 0.f;
  // Height step per item on the avatar's back, world units (the container is unscaled).
  float itemHeight = 0.55f;
  bool isMax = false;
  double waitTime = 0.1;
  float waiter = 0.2f;

  // True when the item went onto the stack.
  bool AddToStack(SlotCurrency& item, Transform& container, bool generated);
  // The item taken towards `endValue` (it flies there and is gone), or null.
  SlotCurrency* GetFromStack(int currencyType, const Vec3& endValue);
  int GetTotalCurrencyAmount() const { return itemAmount; }
  bool IsEmpty() const { return itemAmount <= 0; }
  int CountOf(int currencyType) const;
};

}  // namespace hc
