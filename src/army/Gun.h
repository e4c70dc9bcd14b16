#pragma once
// One weapon a soldier carries, indexed by weapon number in the soldier's `guns`.

#include "platform/GameObject.h"
#include "platform/Object.h"

namespace hc {

struct Gun {
  Ref<GameObject> gunObject;     // the weapon model in the soldier's hand
  int bulletType = 0;            // 0 to 12, the child number in a bullet base
  Ref<GameObject> bulletSpawnT;  // the muzzle
  int fireRate = 60;             // shots per minute before difficulty and boss factors

  // The fire-rate upgrade, applied in place each time a soldier takes the weapon up:
  // fireRate += level x (fireRate div percent). A percent that is not positive raises nothing.
  void RaiseFireRate(int level, int increasePercent);
};

}  // namespace hc
