#include "platform/Object.h"

namespace hc {

struct ObjectSlots {
  std::vector<uint32_t> generations{0};  // slot 0 is never used, so a null handle never matches
  std::vector<uint32_t> free;
  // Keeps Object's inline view of the table current (after the table grew or moved).
  void Publish() const {
    Object::generations_ = generations.data();
    Object::generationCount_ = generations.size();
  }
  ~ObjectSlots() {
    Object::generations_ = nullptr;
    Object::generationCount_ = 0;
  }
};

namespace {
ObjectSlots& slots() {
  static ObjectSlots s;
  return s;
}
}  // namespace

Object::Object() {
  ObjectSlots& s = slots();
  if (!s.free.empty()) {
    slot_ = s.free.back();
    s.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(s.generations.size());
    s.generations.push_back(1);
    s.Publish();
  }
  generation_ = s.generations[slot_];
}

Object::~Object() {
  ObjectSlots& s = slots();
  ++s.generations[slot_];
  if (s.generations[slot_] == 0) s.generations[slot_] = 1;
  s.free.push_back(slot_);
}

}  // namespace hc
