#include "combat/LavaGround.h"

#include "combat/BulletKinds.h"
#include "combat/PoolController.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace hc {

void LavaGround::Awake() { fullScale_ = transform().localScale(); }

void LavaGround::OnEnable() {
  Tween::Kill(transform());
  transform().SetLocalScale(fullScale_);
  burning_ = true;
  StartRoutine(BurnRoutine());
}

Routine LavaGround::BurnRoutine() {
  co_await Wait(kPatchBurnSeconds);
  Tween::Scale(transform(), 0.f, kPatchShrinkSeconds);
  co_await Wait(kPatchShrinkSeconds);
  burning_ = false;
  Tween::Kill(transform());
  transform().SetLocalScale(Vec3(0.f));
  PoolController* pool = PoolController::instance.Get();
  if (pool && !pooledPrefab_.empty())
    pool->AddLavaGroundPool(gameObject(), pooledPrefab_);
  else
    gameObject().scene().Destroy(&gameObject());
}

}  // namespace hc
