/*
 * Slides a part between two ends with two sequences started together: one makes the first slide,
 * the other loops back and forth after a delay of the first one's length. The ends are fixed in
 * Start(), so a record has to be loaded before it to choose the first end.
 */
#include "obstacles/MovingObstacle.h"

#include "platform/Tween.h"

namespace hc {

void MovingObstacle::SaveData(LevelItemData& data) { data.movingObstacleData = MovingObstacleData{isGoingRight}; }

void MovingObstacle::LoadData(const LevelItemData& data) {
  if (data.movingObstacleData) isGoingRight = data.movingObstacleData->isMovingRight;
}

void MovingObstacle::Start() {
  GameObject* part = obstacleObject.Get();
  GameObject* left = leftT.Get();
  GameObject* right = rightT.Get();
  if (!part || !left || !right) return;
  Transform& t = part->transform();
  const Vec3 first = (isGoingRight ? right : left)->transform().position();
  const Vec3 second = (isGoingRight ? left : right)->transform().position();
  targetPos = first;
  // Captured by value, because the callbacks change isGoingRight while the sequences run.
  const bool startRight = isGoingRight;
  // The first slide, then the loop back and forth, phased to start from the first end.
  Tween::Sequence()
      .AppendInterval(kPauseSeconds)
      .Append(Tween::Move(t, first, kMoveSeconds).SetEase(Ease::Linear))
      .AppendCallback([this, startRight, second] {
        isGoingRight = !startRight;
        targetPos = second;
      })
      .SetTarget(this);
  // The delay is 2 + 2.5 = 4.5 s; each loop then takes 9 s and ends at `first`, where it began.
  Tween::Sequence()
      .AppendInterval(kPauseSeconds)
      .Append(Tween::Move(t, second, kMoveSeconds).SetEase(Ease::Linear))
      .AppendCallback([this, startRight, first] {
        isGoingRight = startRight;
        targetPos = first;
      })
      .AppendInterval(kPauseSeconds)
      .Append(Tween::Move(t, first, kMoveSeconds).SetEase(Ease::Linear))
      .AppendCallback([this, startRight, second] {
        isGoingRight = !startRight;
        targetPos = second;
      })
      .SetDelay(kPauseSeconds + kMoveSeconds)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
