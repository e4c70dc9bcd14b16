#pragma once
// One assembly area of the base: a grid of marked places on the ground where raised stickmen (or
// bosses) stand. Places are laid out in rows from the area's origin, `gap` apart along +x, rows
// stepping along -z. The stickman area's very first place belongs to the free stickman and is
// not fillable. A place is empty, reserved (a stickman walks there) or occupied; reservations
// count as occupied.

#include <vector>

#include "platform/Math.h"

namespace hc {

struct AssemblySlot {
  Vec3 position{0.f};
  bool isEmpty = true;
  int bossLevel = 0;  // the boss look a stickman placed here gets (0, 1 or 2)
  bool colourA = true;
};

class ControllerAssemblyArea {
 public:
  Vec3 origin{0.f};
  float gap = 4.1f;
  int column = 5;
  bool hasFirstSlot = false;  // the stickman area
  AssemblySlot firstSlot;
  std::vector<AssemblySlot> fillableSlots;
  int selectedSlot = -1;

  // Lays out `n` places afresh (all empty).
  void LayOut(int n);
  // One more place after the last.
  void AddPlace();
  // Reserves the first empty place as `selectedSlot`; false when none is left.
  bool HasEmptySlot();
  // The first occupied place whose look is below 2, else the last place (-1 without places).
  int GetUpdatingSlot() const;
  // Occupied places, plus the free stickman in the stickman area.
  int GetCharacterCount() const;
  int PlaceCount() const { return static_cast<int>(fillableSlots.size()) + (hasFirstSlot ? 1 : 0); }

 private:
  AssemblySlot Next();
  Vec3 next_{0.f};
  int counter_ = 0;
};

}  // namespace hc
