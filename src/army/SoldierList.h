#pragma once
// The crowd's members in order of joining. Read like a vector; a member that leaves on its own
// (dies, falls) is struck out where it stands and the list closes up the next time anyone reads it,
// in one pass. A hazard that kills ten thousand soldiers in one frame would otherwise search and
// shift the whole list once per soldier. Each soldier keeps its place in the list
// (`CharacterController::crowdIndex`), so striking one out takes no search either.

#include <cstddef>
#include <vector>

#include "army/CharacterController.h"
#include "platform/Object.h"

namespace hc {

class SoldierList {
 public:
  using Entry = Ref<CharacterController>;
  using Vector = std::vector<Entry>;

  // ---- Reading (the list is closed up first).
  const Vector& view() const {
    if (struck_ > 0) CloseUp();
    return list_;
  }
  operator const Vector&() const { return view(); }  // NOLINT: reads as the vector it stands for
  Vector::const_iterator begin() const { return view().begin(); }
  Vector::const_iterator end() const { return view().end(); }
  size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }
  const Entry& operator[](size_t i) const { return view()[i]; }
  const Entry& front() const { return view().front(); }
  const Entry& back() const { return view().back(); }

  // ---- Writing.
  void emplace_back(CharacterController* c) {
    if (struck_ > 0) CloseUp();
    if (c) c->crowdIndex = list_.size();
    list_.emplace_back(c);
  }
  void reserve(size_t n) { list_.reserve(n); }
  void clear() {
    list_.clear();
    struck_ = 0;
  }
  // Strikes out `c`; false when it is not in the list.
  bool Strike(const CharacterController& c);
  // Removes the entries whose flag in `chosen` (one per entry of the list as read) is set; the
  // others keep their order.
  void RemoveChosen(const std::vector<char>& chosen);

 private:
  void CloseUp() const;
  // Struck entries hold no object at all (a destroyed member's entry keeps its dangling pointer
  // and stays, as it always did, until the crowd removes it).
  mutable Vector list_;
  mutable size_t struck_ = 0;
};

}  // namespace hc
