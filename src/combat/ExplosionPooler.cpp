/*
 * On each enable a timed routine lists the effect with the pool keeper, if there is one, then
 * hides it.
 */
#include "combat/ExplosionPooler.h"

#include "combat/BulletKinds.h"
#include "combat/PoolController.h"

namespace hc {

void ExplosionPooler::OnEnable() { StartRoutine(ReturnRoutine()); }

Routine ExplosionPooler::ReturnRoutine() {
  co_await Wait(kExplosionSeconds);
  if (PoolController* pool = PoolController::instance.Get()) pool->AddPoolExplosion(gameObject());
  gameObject().SetActive(false);
}

}  // namespace hc
