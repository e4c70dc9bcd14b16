#pragma once
// A "new" badge that is shown once: the first time its object appears the badge shows and the
// preference (object name + "NewStatus") remembers it; afterwards it stays hidden.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class GunSystem : public Component {
 public:
  Ref<GameObject> newObject;

 protected:
  void Start() override;
};

}  // namespace hc
