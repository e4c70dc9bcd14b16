#pragma once
// The editor's try-out: the saved level is played as the game plays it (the game scene, the real
// run), steered by the swerve pair (SwerveInputSystem / SwerveMovement, reading the pointer itself)
// in place of the run's touch panel, and the editor comes back with the same level when the run
// ends or the designer presses Escape.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class EditorGameManager : public Component {
 public:
  static inline Ref<EditorGameManager> instance;
  // Set while a try-out runs (the game scene then offers the way back).
  static inline bool isPlaying = false;
  static constexpr float kBackAfterEnd = 3.f;  // seconds the level-end panel shows before returning

  void StartGame(int levelId);
  // Back to the editor.
  static void ReloadScene();

 protected:
  void Awake() override { instance = this; }
};

class SwerveMovement;

// In the game scene during a try-out: steering by the swerve pair from the run's start to its end
// (the touch panel then only starts the run), and Escape, or the run's end, returns to the editor.
class EditorTryOutReturn : public Component {
 public:
  SwerveMovement* movement() const { return movement_; }
  // The swerve gain that makes a drag across the whole screen (in pixels) steer as far as the run's
  // touch panel does: one screen width per physics step.
  static float SwerveSpeedFor(float screenWidth, float fixedStep);

  void OnClickStart();  // steering on: the run has started
  void FinishGame();    // won: steering off
  void GameOver();      // lost: steering off

 protected:
  void Start() override;
  void Update() override;

 private:
  SwerveMovement* movement_ = nullptr;
  bool started_ = false, ended_ = false;
  float endedFor_ = 0.f;
};

}  // namespace hc
