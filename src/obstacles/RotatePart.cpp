/*
 * Spins a part through one tween whose handle is kept in rotateAnim, so that a restart or a stop
 * can end it.
 */
#include "obstacles/RotatePart.h"

#include "obstacles/ObstacleMotion.h"
#include "platform/GameObject.h"

namespace hc {

RotatePart::RotatePart(Transform* part, float speed, const Vec3& axis)
    : rotatePart(part), rotateSpeed(speed), rotateAxis(axis), owner_(part ? &part->gameObject() : nullptr) {}

void RotatePart::StartRotatingAnimation(float activeTime) {
  StopAnimation();
  GameObject* go = owner_.Get();
  if (!go || activeTime <= 0.f) return;
  const Vec3 from = SignedEuler(go->transform().localEulerAngles());
  // At 1.5 turns per second for 2 s about (0, 0, 1) this is 1080 degrees about z. Interpolating
  // angles keeps all three turns, where a rotation target would end where it began.
  const Vec3 turn = rotateAxis * (360.f * activeTime * rotateSpeed);
  Ref<GameObject> part = owner_;
  rotateAnim = Tween::Float([] { return 0.f; },
                            [part, from, turn](float p) {
                              if (GameObject* g = part.Get()) g->transform().SetLocalEulerAngles(from + turn * p);
                            },
                            1.f, activeTime, go)
                   .SetEase(Ease::Linear);
}

void RotatePart::StopAnimation() {
  rotateAnim.Kill();
  rotateAnim = TweenHandle();
}

}  // namespace hc
