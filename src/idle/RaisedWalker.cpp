/*
 * Moves a figure in a straight line to its target, turning it along the way, then switches it from
 * running to idle and stops updating.
 */
#include "idle/RaisedWalker.h"

#include <cmath>

#include "core/StringConstants.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Animator.h"

namespace hc {

namespace SC = StringConstants;

void RaisedWalker::Start() {
  if (Animator* a = animator.Get()) a->SetBool(SC::isRun, true);
}

void RaisedWalker::Update() {
  if (arrived_) return;
  Transform& t = transform();
  const Vec3 at = t.localPosition();
  const Vec3 to = target - at;
  const float left = glm::length(Vec3(to.x, 0.f, to.z));
  const float step = speed * Engine::Get().time().deltaTime();
  // Snapping within one step prevents overshoot, and the tiny threshold avoids dividing by zero
  // when the step is 0 too.
  if (left <= step || left < 1e-4f) {
    t.SetLocalPosition(target);
    t.SetLocalEulerAngles(Vec3(0.f, restYaw, 0.f));
    if (Animator* a = animator.Get()) {
      a->SetBool(SC::isRun, false);
      a->SetBool(SC::isIdle, true);
    }
    arrived_ = true;
    return;
  }
  t.SetLocalPosition(at + to * (step / left));
  // A yaw of 0 looks along +z and 90 along +x, hence x before z.
  t.SetLocalEulerAngles(Vec3(0.f, glm::degrees(std::atan2(to.x, to.z)), 0.f));
}

}  // namespace hc
