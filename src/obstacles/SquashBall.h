#pragma once
// A bouncing ball. After firstTimeDelay seconds, forever: squash to scale (1.1, 0.8, 1.1) in 0.2 s
// (cubic ease-out); spring to world height 5 in 1 s (cubic ease-out) while the scale returns to 1 in
// 0.2 s; fall back to height 0 in 1 s (cubic ease-in); squash again on landing: 2.2 s per bounce.
// Its record is SquashBallData (firstTimeDelay).

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Rigidbody;

class SquashBall : public Component, public ILevelItemScript {
 public:
  float firstTimeDelay = 0.f;  // seconds
  Ref<Rigidbody> ballRB;

  static constexpr float kSquashSeconds = 0.2f;
  static constexpr float kFlightSeconds = 1.f;
  static constexpr float kTopHeight = 5.f;
  static constexpr float kBounceSeconds = kSquashSeconds + 2.f * kFlightSeconds;

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Start() override;
};

}  // namespace hc
