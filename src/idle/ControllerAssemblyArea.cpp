/*
 * Hands out grid places from a cursor that LayOut resets and AddPlace continues, so a place added
 * later lands where a full layout would put it.
 */
#include "idle/ControllerAssemblyArea.h"

namespace hc {

// Returns the cursor's place, then moves on. With column 5 and gap 4.1 the fifth place is at x
// +16.4 and the sixth starts the next row at z -4.1. Colours alternate by column and restart with
// each row.
AssemblySlot ControllerAssemblyArea::Next() {
  AssemblySlot s;
  s.position = Vec3(next_.x, origin.y, next_.z);
  s.colourA = counter_ % 2 == 0;
  ++counter_;
  if (counter_ >= column) {
    counter_ = 0;
    next_.x = origin.x;
    next_.z -= gap;
  } else {
    next_.x += gap;
  }
  return s;
}

void ControllerAssemblyArea::LayOut(int n) {
  fillableSlots.clear();
  selectedSlot = -1;
  counter_ = 0;
  next_ = origin;
  for (int i = 0; i < n; ++i) {
    AssemblySlot s = Next();
    // The free stickman's place still uses up a grid cell.
    if (i == 0 && hasFirstSlot)
      firstSlot = s;
    else
      fillableSlots.push_back(s);
  }
}

void ControllerAssemblyArea::AddPlace() { fillableSlots.push_back(Next()); }

bool ControllerAssemblyArea::HasEmptySlot() {
  for (size_t i = 0; i < fillableSlots.size(); ++i)
    if (fillableSlots[i].isEmpty) {
      // Taken at once, so the next call finds another place.
      fillableSlots[i].isEmpty = false;
      selectedSlot = static_cast<int>(i);
      return true;
    }
  return false;
}

int ControllerAssemblyArea::GetUpdatingSlot() const {
  for (size_t i = 0; i < fillableSlots.size(); ++i)
    if (!fillableSlots[i].isEmpty && fillableSlots[i].bossLevel != 2) return static_cast<int>(i);
  return static_cast<int>(fillableSlots.size()) - 1;
}

int ControllerAssemblyArea::GetCharacterCount() const {
  int n = hasFirstSlot ? 1 : 0;
  for (const AssemblySlot& s : fillableSlots) n += s.isEmpty ? 0 : 1;
  return n;
}

}  // namespace hc
