#pragma once
// A pile of medals lying in the base (the welcome pile, and the medals a won run brought). Standing
// on it hands the avatar one medal at a time. Its count is stored ("MedalLeftOnBulks") and goes to
// disk together with the avatar's larger stack.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace hc {

class IdlePlayerController;

class MedalPile : public Component {
 public:
  static constexpr const char* kTag = "MedalCollect";
  static constexpr int kShownMax = 24;

  std::vector<Ref<GameObject>> shown;  // the visible medals, bottom first
  // Medals already on the pile (stored) but not shown yet: the run's medals while the survivors
  // are still crossing the bridge.
  int heldBack = 0;

  int Count() const;
  int ShownCount() const;
  void Add(int amount);
  // One medal to the avatar; false when the pile is empty or the avatar took none.
  bool GiveTo(IdlePlayerController& player);
  void Redraw();

 protected:
  void OnEnable() override { Redraw(); }
};

}  // namespace hc
