#pragma once
// Put on an explosion effect the first time it is shown. Each time the effect is shown it waits
// half a second, hands itself back to the pool keeper and hides itself.

#include "platform/Component.h"
#include "platform/Routine.h"

namespace hc {

class ExplosionPooler : public Component {
 public:
  // The type of the bullet that caused the explosion.
  int bulletType = 0;

 protected:
  void OnEnable() override;

 private:
  Routine ReturnRoutine();
};

}  // namespace hc
