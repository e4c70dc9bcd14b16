#pragma once
// An aircraft's flight, in its container's space: it comes in from behind and above to the
// container (banking as it arrives), holds over the crowd along a small closed path for the strike's
// holding time, then climbs away ahead of the crowd and is removed. Tween-driven, so it runs the
// same in the window and headless; a safety timer removes the aircraft even if a tween never ends.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "platform/TweenEase.h"

namespace hc {

class AirSupportAnimationController : public Component {
 public:
  // ---- Authored (the aircraft template).
  Vec3 _startPos{0.f, 6.f, -45.f};
  float arriveAnimDuration = 1.6f;
  Ease arriveAnimEase = Ease::OutCubic;
  Vec3 _idleRotation{0.f, 0.f, 0.f};
  std::vector<Vec3> path{{0.f, 0.f, 0.f}, {2.5f, 0.6f, 2.f}, {0.f, 0.f, 4.f}, {-2.5f, -0.6f, 2.f}, {0.f, 0.f, 0.f}};
  Ease idleEaseType = Ease::InOutSine;
  Vec3 _returnRotation{-20.f, 0.f, 0.f};
  float returnAnimDuration = 1.8f;
  TweenHandle _idleAnim;

  // What the aircraft does as it turns for home (its missiles stop) and once it is gone.
  std::function<void()> onReturn;

  enum class Phase { Waiting, Arriving, Holding, Returning, Done };
  Phase phase() const { return phase_; }

  // Starts the arrive -> holding -> return chain with `activeTime` seconds of holding.
  void Begin(float activeTime);
  // Mirrors the flight for the second aircraft of a double strike.
  void Mirror();

  // A point of the holding path at `t` in [0, 1] (a smooth curve through `path`).
  Vec3 PathPoint(float t) const;

 protected:
  void OnDestroy() override;

 private:
  void Hold();
  void Return();
  Routine SafetyNet(float seconds);

  float activeTime_ = 5.f;
  Phase phase_ = Phase::Waiting;
  TweenHandle move_, turn_, bank_;
};

}  // namespace hc
