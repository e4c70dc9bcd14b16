/*
 * Moves a pit's two doors between open and shut and counts the enemies that fall in while it is
 * open. OpenPool and ClosePool set isOpened and leave the motion to MoveDoors; DropEnemy shuts the
 * pit through ClosePool once the count reaches the limit. isOpened changes at once, before the
 * doors have finished moving.
 */
#include "obstacles/PoolSystem.h"

#include <cmath>

#include "obstacles/SystemRecords.h"
#include "platform/Tween.h"

namespace hc {

void PoolSystem::Awake() {
  if (!frontDoor || !rearDoor) LogSystemProblem(gameObject(), "the pit has no front or rear door; they do not move");
}

void PoolSystem::OpenPool() {
  if (isOpened) return;
  isOpened = true;
  currentDropCount = 0.f;
  MoveDoors(true);
}

void PoolSystem::ClosePool() {
  isOpened = false;
  MoveDoors(false);
}

void PoolSystem::DropEnemy() {
  if (!isOpened) return;
  currentDropCount += 1.f;
  // With maxDropCount 3 the third call shuts the pit. The test follows the increment, so a limit
  // of 0 still takes one enemy (1 >= 0).
  if (currentDropCount >= maxDropCount) ClosePool();
}

void PoolSystem::MoveDoors(bool open) {
  GameObject* front = frontDoor.Get();
  GameObject* rear = rearDoor.Get();
  if (poolType == PoolType::LavaPool) {
    if (rear) {
      // Ends a door tween still running, so a close soon after an open does not leave two tweens
      // writing one position.
      Tween::Kill(rear->transform());
      Tween::LocalMove(rear->transform(), open ? Vec3(0.f, 0.11f, -3.f) : Vec3(0.f, 0.1f, -0.87f), kLavaDoorSeconds)
          .SetEase(Ease::Linear);
    }
    if (front) {
      Tween::Kill(front->transform());
      Tween::LocalMove(front->transform(), open ? Vec3(0.f, 0.11f, 3.f) : Vec3(0.f, 0.1f, 0.81f), kLavaDoorSeconds)
          .SetEase(Ease::Linear);
    }
    return;
  }
  if (front) {
    Tween::Kill(front->transform());
    Tween::LocalRotate(front->transform(), QuatFromEuler(open ? -90.f : 0.f, 0.f, 0.f), kSpikeDoorSeconds)
        .SetEase(Ease::Linear);
  }
  if (rear) {
    Tween::Kill(rear->transform());
    // The yaw of 180 is repeated in both poses because the tween sets the whole rotation; only the
    // pitch changes.
    Tween::LocalRotate(rear->transform(), QuatFromEuler(open ? -90.f : 0.f, 180.f, 0.f), kSpikeDoorSeconds)
        .SetEase(Ease::Linear);
  }
}

void PoolSystem::SaveData(LevelItemData& data) {
  PoolSystemData d;
  if (const GameObject* trigger = triggerTransform.Get()) {
    const GameSystemData t(trigger->transform());
    d.triggerPos = t.triggerPos;
    d.triggerRot = t.triggerRot;
    d.triggerScale = t.triggerScale;
  }
  d.poolType = poolType;
  d.maxDropCount = maxDropCount;
  data.poolSystemData = d;
}

void PoolSystem::LoadData(const LevelItemData& data) {
  if (!data.poolSystemData) return;
  const PoolSystemData& d = *data.poolSystemData;
  poolType = d.poolType;
  // A NaN limit would make DropEnemy's >= test false every time and the pit would stay open, so
  // only finite values from 0 up are accepted.
  if (!std::isfinite(d.maxDropCount) || d.maxDropCount < 0.f)
    LogSystemProblem(gameObject(), "maxDropCount " + ShortestNumberText(d.maxDropCount) +
                                       " is not a count; the pit keeps its own (" + ShortestNumberText(maxDropCount) +
                                       ")");
  else
    maxDropCount = d.maxDropCount;
  if (GameObject* trigger = triggerTransform.Get())
    PlaceTransform(trigger->transform(), d.triggerPos, d.triggerRot, d.triggerScale);
  else
    LogSystemProblem(gameObject(), "the pit has no trigger volume; its record's trigger placement is ignored");
}

}  // namespace hc
