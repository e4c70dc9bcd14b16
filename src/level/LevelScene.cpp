/*
 * Registers the level templates and two parts of the game scene, the level loader and the path
 * follower. The folders are looked up when the loader's part runs, not at registration, because
 * the player's folder may depend on a running Engine.
 */
#include "level/LevelScene.h"

#include "core/GameContent.h"
#include "core/GameScene.h"
#include "core/StringConstants.h"
#include "level/GameLevelManager.h"
#include "level/LevelStore.h"
#include "level/LevelTemplates.h"
#include "level/PathFollower.h"

namespace hc {

void RegisterLevelScene() {
  RegisterLevelTemplates();
  AddGameScenePart("GameLevelManager", [](Scene& scene) {
    auto* loader = scene.CreateObject("GameLevelManager")->AddComponent<GameLevelManager>();
    loader->LoadLevelsFrom(LevelStore::ShippedFolder());
    loader->OverlayLevelsFrom(LevelStore::PlayerFolder());
  });
  AddGameScenePart("PathFollower", [](Scene& scene) {
    GameObject* follower = scene.CreateObject("PathFollower");
    follower->SetTag(StringConstants::Follower);
    follower->AddComponent<PathFollower>();
  });
}

}  // namespace hc
