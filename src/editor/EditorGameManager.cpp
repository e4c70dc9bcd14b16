#include "editor/EditorGameManager.h"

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

void EditorTryOutReturn::Update() {
  Engine& engine = Engine::Get();
  if (engine.input().GetKeyDown(Key::Escape)) return EditorGameManager::ReloadScene();
  const LevelController* level = LevelController::instance.Get();
  if (level && (level->isSuccess || level->isFail)) {
    endedFor_ += engine.time().deltaTime();
    if (endedFor_ >= EditorGameManager::kBackAfterEnd) EditorGameManager::ReloadScene();
  }
}

}  // namespace hc
