#include "idle/IdleCameraController.h"

#include <algorithm>

#include "idle/IdleAreaController.h"
#include "idle/IdleRemotes.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/render/Camera.h"

namespace hc {

void IdleCameraController::OnEnable() {
  // The first main camera draws: switch the others off while the base is shown.
  for (Camera* c = Camera::main(); c && c != idleCamera.Get(); c = Camera::main()) {
    silenced_.push_back(Ref<Camera>(c));
    c->SetEnabled(false);
  }
  isFollowing = true;
  camAnimationCompleted = false;
  if (IdleAreaController* area = IdleAreaController::Instance.Get())
    if (const IdleRemotes* r = area->idleRemotes.Get()) normalDistance = r->cameraOrthoSize;
  Camera* cam = idleCamera.Get();
  if (!cam) return;
  cam->orthographicSize = startDistance;
  Ref<IdleCameraController> self(this);
  Ref<Camera> camRef(cam);
  Tween::Float([camRef] { return camRef ? camRef->orthographicSize : 0.f; },
               [camRef](float v) {
                 if (Camera* c = camRef.Get()) c->orthographicSize = v;
               },
               normalDistance, startAnimDuration, this)
      .OnComplete([self] {
        if (auto* s = self.Get()) s->camAnimationCompleted = true;
      });
  LateUpdate();
}

void IdleCameraController::OnDisable() {
  for (auto& c : silenced_)
    if (Camera* cam = c.Get()) cam->SetEnabled(true);
  silenced_.clear();
}

void IdleCameraController::LateUpdate() {
  if (!isFollowing) return;
  const GameObject* targetGo = characterT.Get();
  const Transform* target = targetGo ? &targetGo->transform() : nullptr;
  if (!target) return;
  const Vec3 p = transform().position();
  const Vec3 a = target->position();
  const Vec3 want(a.x, p.y, a.z + zDistance);
  transform().SetPosition(p + (want - p) * std::clamp(lerpSpeed, 0.f, 1.f));
}

}  // namespace hc
