#pragma once
// The game scene's recipe. RegisterGameScene() makes "Game" loadable (Scene::LoadScene("Game")); the
// recipe creates, in this order, the remote settings, the manager directory with the analytics
// catalogue and frame-rate statistics, the session flow and the level controller, then every part
// other subsystems added with AddGameScenePart, in the order they were added (the app adds the level
// loader and the path follower first, src/level/LevelScene.h). The level is built on the first
// frame (GameManager::Start).

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/Scene.h"

namespace hc {

inline constexpr const char* kGameSceneName = "Game";

// Registers the scene recipe. Safe to call again.
void RegisterGameScene();

// Adds objects of another subsystem (interface, crowd, pools...) to every game scene. A part with a
// name already added replaces it.
void AddGameScenePart(const std::string& name, std::function<void(Scene&)> build);
// Takes a part out of the recipe again (tests that stand in for it).
void RemoveGameScenePart(const std::string& name);

// Milestone tokens for the attribution service, read from the service configuration file
// ("service_config.json" in the content folder): {"attributionTokens": {"10": "abc123", ...}}.
// Tokens must be six lowercase letters or digits; others are logged and left out.
std::map<int, std::string> LoadAttributionTokens(const std::string& path);
// The same from the file's text; `path` names it in log lines.
std::map<int, std::string> ParseAttributionTokens(std::string_view text, const std::string& path);

}  // namespace hc
