#pragma once
// The first visits' guidance: until the barrack is built only its bush plot can be chopped; then,
// until the blacksmith's plot is open, only that one. The other plots stay dark for the visit.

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
};

}  // namespace hc
