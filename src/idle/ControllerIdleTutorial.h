#pragma once
// The first visits' guidance: until the barrack is built only its bush plot can be chopped; then,
// until the blacksmith's plot is open, only that one. The other plots stay dark until then. Each
// step opens the next at once, so a player who builds the barrack can go on chopping in the same
// visit.

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class BushAreaController;

class ControllerIdleTutorial : public Component {
 public:
  // In tutorial order: the barrack's plot, the blacksmith's, then the rest.
  std::vector<Ref<BushAreaController>> bushAreas;

 protected:
  void Start() override;
  void Update() override;

 private:
  // 0: only the barrack's plot, 1: only the blacksmith's, 2: all.
  int Stage() const;
  void Apply(int stage);
  int stage_ = 2;
};

}  // namespace hc
