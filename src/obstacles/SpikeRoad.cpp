/*
 * Moves the platform with one opening tween and then an endless two-leg sequence, whose callbacks
 * keep targetPos and isGoingRight in step with the leg being run.
 */
#include "obstacles/SpikeRoad.h"

#include "platform/Tween.h"

namespace hc {

void SpikeRoad::Start() {
  GameObject* platform = roadPlatform.Get();
  GameObject* left = leftSide.Get();
  GameObject* right = rightSide.Get();
  if (!platform || !left || !right) return;
  Transform& t = platform->transform();
  // Both ends are read once, so moving the side objects later does not change the route.
  const Vec3 l = left->transform().position(), r = right->transform().position();
  targetPos = r;
  Tween::Move(t, r, kMoveSeconds).SetEase(Ease::Linear);
  // The delay equals the opening move, so the loop takes over at r and heads for l first.
  Tween::Sequence()
      .AppendCallback([this, l] {
        isGoingRight = false;
        targetPos = l;
      })
      .Append(Tween::Move(t, l, kMoveSeconds).SetEase(Ease::Linear))
      .AppendCallback([this, r] {
        isGoingRight = true;
        targetPos = r;
      })
      .Append(Tween::Move(t, r, kMoveSeconds).SetEase(Ease::Linear))
      .SetDelay(kMoveSeconds)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
