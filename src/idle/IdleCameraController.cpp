/*
 * Takes over the picture while the base is shown and moves the base's camera after its target.
 * OnEnable silences the other main cameras and starts the opening zoom; OnDisable switches the
 * same ones back on. LateUpdate either follows directly or, after a call to Follow, glides in
 * position and zoom until both are close, then returns to following.
 */
#include "idle/IdleCameraController.h"

#include <algorithm>
#include <cmath>

#include "idle/IdleAreaController.h"
#include "idle/IdleRemotes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/render/Camera.h"

namespace hc {

void IdleCameraController::OnEnable() {
  // The first main camera draws: switch the others off while the base is shown.
  for (Camera* c = Camera::main(); c && c != idleCamera.Get(); c = Camera::main()) {
    // Remembered so that OnDisable turns on just the cameras switched off here.
    silenced_.push_back(Ref<Camera>(c));
    c->SetEnabled(false);
  }
  isFollowing = true;
  camAnimationCompleted = false;
  gliding_ = false;
  zoomTarget_ = 0.f;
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
  // Moves the camera towards its target at once, before the first regular update.
  LateUpdate();
}

void IdleCameraController::OnDisable() {
  for (auto& c : silenced_)
    if (Camera* cam = c.Get()) cam->SetEnabled(true);
  silenced_.clear();
}

void IdleCameraController::Follow(GameObject* target, float orthoSize) {
  characterT = target;
  gliding_ = true;
  zoomTarget_ = std::max(orthoSize, 1.f);
  // The opening zoom gives way to this one.
  Tween::Kill(this);
  // Set by hand, since the killed tween is no longer there to set it on completion.
  camAnimationCompleted = true;
}

void IdleCameraController::LateUpdate() {
  if (!isFollowing) return;
  const GameObject* targetGo = characterT.Get();
  const Transform* target = targetGo ? &targetGo->transform() : nullptr;
  if (!target) return;
  const Vec3 p = transform().position();
  const Vec3 a = target->position();
  const Vec3 want(a.x, p.y, a.z + zDistance);
  if (!gliding_) {
    // The clamp turns the default lerpSpeed of 3 into 1, so the camera reaches the wanted point in
    // one step; values below 1 make it trail.
    transform().SetPosition(p + (want - p) * std::clamp(lerpSpeed, 0.f, 1.f));
    return;
  }
  // The same glide at any frame rate: the share of the way covered depends on the time only.
  const float k = 1.f - std::exp(-kGlideRate * Engine::Get().time().deltaTime());
  // One step of 0.1 s covers about 39% of the way, and two steps of 0.05 s cover the same.
  transform().SetPosition(p + (want - p) * k);
  // Stays true without a camera or zoom target, so position alone can end the glide.
  bool zoomed = true;
  if (Camera* cam = idleCamera.Get(); cam && zoomTarget_ > 0.f) {
    cam->orthographicSize += (zoomTarget_ - cam->orthographicSize) * k;
    zoomed = std::abs(cam->orthographicSize - zoomTarget_) < 0.05f;
    if (zoomed) cam->orthographicSize = zoomTarget_;
  }
  // Close enough: from here on it follows as before.
  if (zoomed && glm::length(want - transform().position()) < 0.05f) {
    transform().SetPosition(want);
    gliding_ = false;
  }
}

}  // namespace hc
