#pragma once
// One bush of a bush-covered plot: it shakes while being chopped and turns dark when the plot cannot
// be chopped yet (and its own colour again once it can).

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class MeshRenderer;

class BushController : public Component {
 public:
  Ref<MeshRenderer> bushRenderer;
  Color darkBushMat = Color::FromBytes(46, 70, 40);

  void ShakeBush();
  void DarkenBush();
  void LightenBush();
};

}  // namespace hc
