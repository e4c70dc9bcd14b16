#pragma once
// One weapon a soldier carries, indexed by weapon number in the soldier's `guns`.

#include "platform/GameObject.h"
#include "platform/Object.h"

namespace hc {

struct Gun {
  Ref<GameObject> gunObject;     // the weapon model in the soldier's hand
  int bulletType = 0;            // 0 to 12, the bullet type it fires
  Ref<GameObject> bulletSpawnT;  // the muzzle
  int fireRate = 60;             // shots per minute before difficulty and boss factors
  int baseFireRate = 0;          // the authored rate; 0: taken from fireRate at the first take-up

  // The fire-rate upgrade: base + level x (base div percent), with an integer division, kept within
  // 1 .. 1,000,000 shots a minute. A level of 0 or a percent that is not positive leaves the base.
  // The one rule for the rate of fire; the soldier applies it through RaiseFireRate.
  static int UpgradedFireRate(int baseFireRate, int level, int increasePercent);

  // Applies the upgrade each time a soldier takes the weapon up, always from the authored base
  // (taking the same weapon up again does not raise it further).
  void RaiseFireRate(int level, int increasePercent);
};

}  // namespace hc
