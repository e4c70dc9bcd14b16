#pragma once
// What the hazards and level systems ask of the subsystems around them. The defaults reach the
// running game: bullets through the army's bullet link (which the pool keeper points at its bullet
// pool). Tests replace them.

#include <functional>

#include "platform/GameObject.h"

namespace hc {

struct ObstacleLinks {
  // A bullet of `bulletType`, active; null when there is none (the shot is skipped).
  std::function<GameObject*(int bulletType)> getBullet;

  static ObstacleLinks& Get();
  static void Reset();
};

}  // namespace hc
