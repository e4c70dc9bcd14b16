/*
 * Starts a try-out by putting the level number into the launch options and loading the game scene,
 * then steers and ends the run from inside it. The flags are set before LoadScene because the game
 * scene reads isPlaying to decide whether it gets a way back. There, Update follows the run's
 * state, and both Escape and the run's end leave through ReloadScene, which clears the flags
 * first.
 */
#include "editor/EditorGameManager.h"

#include "army/CharacterParent.h"
#include "army/SwerveInputSystem.h"
#include "army/SwerveMovement.h"
#include "army/TouchPanel.h"
#include "core/GameScene.h"
#include "core/LaunchOptions.h"
#include "core/LevelController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace hc {

void EditorGameManager::StartGame(int levelId) {
  if (levelId < 1) return;
  isPlaying = true;
  LaunchOptions::Get().level = levelId;
  LaunchOptions::Get().tryOut = true;
  Log::Info("Start Level " + std::to_string(levelId));
  Engine::Get().scene().LoadScene(kGameSceneName);
}

void EditorGameManager::ReloadScene() {
  isPlaying = false;
  LaunchOptions::Get().tryOut = false;
  Engine::Get().scene().LoadScene("Editor");
}

float EditorTryOutReturn::SwerveSpeedFor(float screenWidth, float fixedStep) {
  // Written as negated comparisons so that a NaN also falls back to the default gain, along with
  // zero and negative sizes.
  if (!(screenWidth > 0.f) || !(fixedStep > 0.f)) return SwerveMovement{}.swerveSpeed;
  // A screen 1000 pixels wide with a 0.02 second step gives 0.05.
  return 1.f / (fixedStep * screenWidth);
}

void EditorTryOutReturn::Start() {
  gameObject().AddComponent<SwerveInputSystem>();
  movement_ = gameObject().AddComponent<SwerveMovement>();
  // The touch panel keeps its tap to start; its drags would steer a second time.
  for (TouchPanel* panel : Engine::Get().scene().FindObjectsOfType<TouchPanel>()) panel->SetEnabled(false);
}

void EditorTryOutReturn::OnClickStart() {
  started_ = true;
  if (movement_) movement_->canMove = true;
}

void EditorTryOutReturn::FinishGame() {
  ended_ = true;
  if (movement_) movement_->StopPlayer();
}

void EditorTryOutReturn::GameOver() { FinishGame(); }

void EditorTryOutReturn::Update() {
  Engine& engine = Engine::Get();
  // Worked out again each frame, so a resized window keeps the same feel.
  if (movement_) movement_->swerveSpeed = SwerveSpeedFor(engine.input().screenSize().x, engine.time().fixedDeltaTime());
  if (engine.input().GetKeyDown(Key::Escape)) {
    if (movement_) movement_->StopPlayer();
    // Leaving here skips the end check below, which could ask for the same scene load again in
    // this frame.
    return EditorGameManager::ReloadScene();
  }
  const LevelController* level = LevelController::instance.Get();
  const CharacterParent* crowd = CharacterParent::instance.Get();
  if (!started_ && !ended_ && crowd && crowd->isMoving) OnClickStart();
  if (level && (level->isSuccess || level->isFail)) {
    // Both calls set ended_, so this happens once per run, and the start check above cannot turn
    // the steering on again.
    if (!ended_) level->isSuccess ? FinishGame() : GameOver();
    endedFor_ += engine.time().deltaTime();
    if (endedFor_ >= EditorGameManager::kBackAfterEnd) EditorGameManager::ReloadScene();
  }
}

}  // namespace hc
