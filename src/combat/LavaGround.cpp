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
  // Gone in the same pass that brings it to zero, so no physics step sees a patch of no size.
  Tween::Scale(transform(), 0.f, kPatchShrinkSeconds).OnComplete([this] { BurntOut(); });
}

void LavaGround::BurntOut() {
  burning_ = false;
  PoolController* pool = PoolController::instance.Get();
  if (pool && !pooledPrefab_.empty()) {
    pool->AddLavaGroundPool(gameObject(), pooledPrefab_);
    // Back to full size while inactive: its collider must never enter the world with no size.
    transform().SetLocalScale(fullScale_);
  } else {
    gameObject().scene().Destroy(&gameObject());
  }
}

}  // namespace hc
