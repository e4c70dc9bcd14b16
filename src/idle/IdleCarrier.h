#pragma once
// What the base's buildings need of the avatar's stack: whether it is full, handing it an item
// (from a generator) and taking one of a kind from it (into a converter). The avatar's stack is
// one; tests use a counting stand-in.

namespace hc {

class IdleCarrier {
 public:
  virtual ~IdleCarrier() = default;
  virtual bool IsFull() const = 0;
  // An item of `kind` handed over by a building; true when it went onto the stack.
  virtual bool GiveGenerated(int kind) = 0;
  // One carried item of `kind` taken off the stack; false when there was none.
  virtual bool TakeItem(int kind) = 0;
};

}  // namespace hc
