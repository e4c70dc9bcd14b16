/*
 * Members leave in two steps: their entries are emptied in place and counted in struck_, then
 * CloseUp compacts the list and renews the crowdIndex of the members it keeps.
 */
#include "army/SoldierList.h"

namespace hc {

bool SoldierList::Strike(const CharacterController& c) {
  size_t at = c.crowdIndex;
  if (at >= list_.size() || list_[at].Get() != &c) {
    // Not where it joined (the list was rebuilt without its places): look for it.
    at = list_.size();
    for (size_t i = 0; i < list_.size(); ++i)
      if (list_[i].Raw() == &c && list_[i].Get() == &c) {
        at = i;
        break;
      }
    if (at == list_.size()) return false;
  }
  list_[at].Reset();
  ++struck_;
  return true;
}

void SoldierList::RemoveChosen(const std::vector<char>& chosen) {
  // The flags refer to positions in the closed-up list, so earlier strikes must be compacted
  // first.
  if (struck_ > 0) CloseUp();
  for (size_t i = 0; i < list_.size() && i < chosen.size(); ++i)
    if (chosen[i]) {
      list_[i].Reset();
      ++struck_;
    }
  CloseUp();
}

void SoldierList::CloseUp() const {
  size_t kept = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].Raw()) continue;
    if (CharacterController* c = list_[i].Get()) c->crowdIndex = kept;
    // kept never passes i, so no unread entry is overwritten.
    if (kept != i) list_[kept] = list_[i];
    ++kept;
  }
  list_.resize(kept);
  struck_ = 0;
}

}  // namespace hc
