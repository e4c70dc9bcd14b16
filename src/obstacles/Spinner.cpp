/*
 * Chains linear tweens without end: each arrival calls NextMove, which picks the next point.
 */
#include "obstacles/Spinner.h"

#include "platform/Random.h"
#include "platform/Tween.h"

namespace hc {

void Spinner::Start() {
  defaultPos = transform().position();
  NextMove();
}

void Spinner::NextMove() {
  // Offsets count from defaultPos, not from the current position, so the walk cannot drift away.
  targetPos = defaultPos + Vec3(Random::Range(-kRangeX, kRangeX), 0.f, Random::Range(-kRangeZ, kRangeZ));
  // Time follows distance: 3 units take 3 / 1.5 = 2 s.
  const float duration = glm::length(targetPos - transform().position()) / kSpeed;
  Tween::Move(transform(), targetPos, duration).SetEase(Ease::Linear).OnComplete([this] { NextMove(); });
}

}  // namespace hc
