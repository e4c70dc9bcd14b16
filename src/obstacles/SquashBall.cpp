/*
 * Takes the ball's start delay from its level record and runs the bounce as one looping tween
 * sequence. Start reads the delay once, so LoadData has to come before it to have an effect.
 */
#include "obstacles/SquashBall.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"

namespace hc {

void SquashBall::SaveData(LevelItemData& data) { data.SquashBallData = ::hc::SquashBallData{firstTimeDelay}; }

void SquashBall::LoadData(const LevelItemData& data) {
  if (!data.SquashBallData) return;
  const float delay = data.SquashBallData->firstTimeDelay;
  // The clamp in Start stops negative values only; an infinite delay would pass it, so it is
  // caught here.
  if (!std::isfinite(delay) || delay < 0.f) {
    Log::Warning("Squash ball " + gameObject().name() + ": firstTimeDelay " + ShortestNumberText(delay) +
                 " is not a time; it starts at once");
    firstTimeDelay = 0.f;
    return;
  }
  firstTimeDelay = delay;
}

void SquashBall::Start() {
  if (!ballRB) ballRB = GetComponent<Rigidbody>();
  Transform& t = transform();
  // The scale found at start is the base: a ball at scale 2 squashes to (2.2, 1.6, 2.2) and
  // returns to 2.
  const Vec3 scale = t.localScale();
  Tween::Sequence()
      .Append(Tween::Scale(t, scale * Vec3(1.1f, 0.8f, 1.1f), kSquashSeconds).SetEase(Ease::OutCubic))
      .Append(Tween::MoveY(t, kTopHeight, kFlightSeconds).SetEase(Ease::OutCubic))
      .Join(Tween::Scale(t, scale, kSquashSeconds).SetEase(Ease::OutCubic))
      .Append(Tween::MoveY(t, 0.f, kFlightSeconds).SetEase(Ease::InCubic))
      .SetDelay(std::max(0.f, firstTimeDelay))
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
