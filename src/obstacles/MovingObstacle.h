#pragma once
// A sliding hazard: every 2 s pause it slides its part to the other end in 2.5 s (linear), to
// rightT's world position when isGoingRight is set and to leftT's otherwise, flipping isGoingRight on
// arrival. Its record is MovingObstacleData (isMovingRight: which end it goes to first).

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc {

class MovingObstacle : public Component, public ILevelItemScript {
 public:
  Ref<GameObject> obstacleObject;
  Ref<GameObject> leftT;
  Ref<GameObject> rightT;
  bool isGoingRight = false;
  Vec3 targetPos{0.f};

  static constexpr float kPauseSeconds = 2.f;
  static constexpr float kMoveSeconds = 2.5f;

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Start() override;
};

}  // namespace hc
