/*
 * Keeps a count per item kind behind the carrier interface, so economy tests can pick up and hand
 * over items with no avatar in a scene.
 */
#pragma once
// A counting stand-in for the avatar's stack.

#include <map>

#include "idle/IdleCarrier.h"

namespace hc::test {

struct CountingCarrier : IdleCarrier {
  int limit = 30;
  std::map<int, int> items;
  int Total() const {
    int n = 0;
    for (const auto& [k, v] : items) n += v;
    return n;
  }
  bool IsFull() const override { return Total() >= limit; }
  bool GiveGenerated(int kind) override {
    if (IsFull()) return false;
    ++items[kind];
    return true;
  }
  bool TakeItem(int kind) override {
    auto it = items.find(kind);
    // A kind emptied earlier keeps its entry at zero, so both checks are needed.
    if (it == items.end() || it->second <= 0) return false;
    --it->second;
    return true;
  }
};

}  // namespace hc::test
