#pragma once
// Frame timing: scaled and real time, frame delta, the fixed physics step and the time scale.
// During a physics step deltaTime() reads the fixed step, as the hooks that run there expect.

#include <cstdint>

namespace hc {

class Time {
 public:
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled game seconds since the engine started.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Changeable at run time (weak devices use a longer step); values outside (0.001, 1] are ignored.
  void SetFixedDeltaTime(float step);
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : (scale > 100 ? 100 : scale); }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Frame rate cap asked for by the game (0 = none); the window front-end honours it.
  int targetFrameRate = 0;

  // Driven by the engine's frame loop.
  void BeginFrame(float unscaledDelta);
  // Number of physics steps this frame may run (the accumulator is capped so a long stall does
  // not run hundreds of catch-up steps).
  int TakeFixedSteps();
  void EnterFixedStep();
  void LeaveFixedStep() { inFixedStep_ = false; }
  // Largest frame delta the game ever sees (a stall counts as this much time).
  static constexpr float kMaxDelta = 0.1f;

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
  uint64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace hc
