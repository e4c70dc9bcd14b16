/*
 * Flies one strike aircraft through a chain of tweens in local space, each stage starting the next
 * from a completion callback. Begin places the aircraft and starts the arrival, whose turn ends in
 * Hold; Hold's path tween ends in Return, and Return's move removes the object. Mirror changes
 * fields that Begin reads, so it has to run first. The shared phase_ keeps Return from running
 * twice and tells the backup timer whether there is still an aircraft to remove.
 */
#include "airsupport/AirSupportAnimationController.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"

namespace hc {

void AirSupportAnimationController::Mirror() {
  _startPos.x = -_startPos.x;
  _idleRotation.y = -_idleRotation.y;
  _idleRotation.z = -_idleRotation.z;
  _returnRotation.y = -_returnRotation.y;
  for (Vec3& p : path) p.x = -p.x;
}

void AirSupportAnimationController::Begin(float activeTime) {
  activeTime_ = std::isfinite(activeTime) && activeTime > 0.f ? activeTime : 0.5f;
  phase_ = Phase::Arriving;
  Transform& t = transform();
  t.SetLocalPosition(_startPos);
  const float arrive = std::max(0.2f, arriveAnimDuration);
  // A quick bank into the turn, then level out onto the holding heading.
  bank_ = Tween::LocalRotate(t, Vec3(-5.f, 10.f, _startPos.x < 0.f ? -25.f : 25.f), 0.1f);
  move_ = Tween::LocalMove(t, Vec3(0.f), arrive).SetEase(arriveAnimEase);
  // The 0.1 s delay plus arrive - 0.1 s ends together with move_, so Hold takes over at the
  // container's origin. The 0.2 s floor on arrive keeps this duration at 0.1 s or more.
  turn_ = Tween::LocalRotate(t, _idleRotation, arrive - 0.1f).SetDelay(0.1f).OnComplete([this] { Hold(); });
  StartRoutine(SafetyNet(arrive + activeTime_ + std::max(0.2f, returnAnimDuration) + 5.f));
}

Vec3 AirSupportAnimationController::PathPoint(float t) const {
  if (path.empty()) return Vec3(0.f);
  if (path.size() == 1) return path[0];
  const float segs = static_cast<float>(path.size() - 1);
  const float u = std::clamp(t, 0.f, 1.f) * segs;
  // Stopping at the second last point gives t = 1 a segment to end on: with five points u = 4, i =
  // 3 and f = 1, which lands on path[4].
  const size_t i = std::min(static_cast<size_t>(u), path.size() - 2);
  const float f = u - static_cast<float>(i);
  const auto at = [&](long k) {
    return path[static_cast<size_t>(std::clamp<long>(k, 0, static_cast<long>(path.size()) - 1))];
  };
  const Vec3 p0 = at(static_cast<long>(i) - 1), p1 = at(static_cast<long>(i)), p2 = at(static_cast<long>(i) + 1),
             p3 = at(static_cast<long>(i) + 2);
  // Catmull-Rom through the points.
  const float f2 = f * f, f3 = f2 * f;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * f + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * f2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * f3);
}

void AirSupportAnimationController::Hold() {
  phase_ = Phase::Holding;
  _idleAnim = Tween::Float([] { return 0.f; }, [this](float k) { transform().SetLocalPosition(PathPoint(k)); }, 1.f,
                           activeTime_, this)
                  .SetEase(idleEaseType)
                  .OnComplete([this] { Return(); });
}

void AirSupportAnimationController::Return() {
  if (phase_ == Phase::Returning || phase_ == Phase::Done) return;
  phase_ = Phase::Returning;
  if (onReturn) onReturn();
  Transform& t = transform();
  const float back = std::max(0.2f, returnAnimDuration);
  turn_ = Tween::LocalRotate(t, _returnRotation, back / 1.5f);
  // z - 2z is -z, so a start at z = -45 leaves towards z = 45, on the other side of the container.
  move_ = Tween::LocalMove(t, Vec3(_startPos.x, _startPos.y, _startPos.z - 2.f * _startPos.z), back)
              .SetEase(Ease::InQuad)
              .OnComplete([this] {
                phase_ = Phase::Done;
                gameObject().scene().Destroy(&gameObject());
              });
}

Routine AirSupportAnimationController::SafetyNet(float seconds) {
  co_await Wait(seconds);
  if (phase_ != Phase::Done) {
    if (onReturn) onReturn();
    phase_ = Phase::Done;
    gameObject().scene().Destroy(&gameObject());
  }
}

// The tween callbacks hold a bare this, so they must not outlive the component.
void AirSupportAnimationController::OnDestroy() {
  _idleAnim.Kill();
  move_.Kill();
  turn_.Kill();
  bank_.Kill();
}

}  // namespace hc
