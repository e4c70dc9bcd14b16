#include "platform/Object.h"

namespace hc {
namespace {

struct Slots {
  std::vector<uint32_t> generations{0};  // slot 0 is never used, so a null handle never matches
  std::vector<uint32_t> free;
};

Slots& slots() {
  static Slots s;
  return s;
}

}  // namespace

Object::Object() {
  Slots& s = slots();
  if (!s.free.empty()) {
    slot_ = s.free.back();
    s.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(s.generations.size());
    s.generations.push_back(1);
  }
  generation_ = s.generations[slot_];
}

Object::~Object() {
  Slots& s = slots();
  ++s.generations[slot_];
  if (s.generations[slot_] == 0) s.generations[slot_] = 1;
  s.free.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
  const Slots& s = slots();
  return slot != 0 && slot < s.generations.size() && s.generations[slot] == generation;
}

}  // namespace hc
