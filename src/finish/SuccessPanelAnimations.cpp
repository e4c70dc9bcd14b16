#include "finish/SuccessPanelAnimations.h"

#include "platform/Tween.h"

namespace hc {

void SuccessPanelAnimations::Start() { routine_ = StartRoutine(PopIn()); }

Routine SuccessPanelAnimations::PopIn() {
  for (const Ref<GameObject>& item : transformsToAnimate)
    if (GameObject* go = item.Get()) go->transform().SetLocalScale(Vec3(0.f));
  for (const Ref<GameObject>& item : transformsToAnimate) {
    // An item removed from the panel meanwhile is passed over without a wait of its own.
    GameObject* go = item.Get();
    if (!go) continue;
    Tween::Scale(go->transform(), Vec3(1.f), kPopDuration).SetEase(Ease::OutBack).SetUpdate(true);
    co_await WaitRealtime(kStepWait);
  }
}

}  // namespace hc
