/*
 * Keeps one process-wide list of named scene parts, which BuildGameScene replays after creating
 * the core objects. Editing the list therefore affects only scenes built afterwards. The
 * attribution tokens are read from disk again for each scene built, and a missing or malformed
 * file leaves the map empty or shorter instead of stopping the build.
 */
#include "core/GameScene.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/ManagerLocator.h"
#include "core/RemoteConfigManager.h"
#include "core/StatsManager.h"
#include "platform/Log.h"

namespace hc {
namespace {

// The list is constructed on first use, so a part can be added during another file's static
// initialisation, whatever the order. Nothing here locks it.
std::vector<std::pair<std::string, std::function<void(Scene&)>>>& Parts() {
  static std::vector<std::pair<std::string, std::function<void(Scene&)>>> parts;
  return parts;
}

bool IsToken(const std::string& s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))) return false;
  return true;
}

void BuildGameScene(Scene& scene) {
  scene.CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();

  GameObject* locatorObject = scene.CreateObject("ManagerLocator");
  auto* events = locatorObject->AddComponent<EventManager>();
  auto* stats = locatorObject->AddComponent<StatsManager>();
  auto* locator = locatorObject->AddComponent<ManagerLocator>();
  locator->eventManager = events;
  locator->statsManager = stats;

  auto* game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  game->isGameScene = true;
  game->attributionTokens = LoadAttributionTokens(GameContent::Path("service_config.json"));

  scene.CreateObject("LevelController")->AddComponent<LevelController>()->isNewLevelSystem = true;

  // This walks the live list, so a build callback must not add or remove parts: the vector could
  // reallocate or shift under the loop.
  for (auto& [name, build] : Parts()) build(scene);
}

}  // namespace

std::map<int, std::string> LoadAttributionTokens(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};  // no service configuration: no attribution events
  std::ostringstream text;
  text << in.rdbuf();
  return ParseAttributionTokens(text.str(), path);
}

std::map<int, std::string> ParseAttributionTokens(std::string_view text, const std::string& path) {
  std::map<int, std::string> tokens;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("Service configuration " + path + ": not a JSON object; no attribution tokens");
    return tokens;
  }
  auto it = root.find("attributionTokens");
  if (it == root.end()) return tokens;
  if (!it->is_object()) {
    Log::Warning("Service configuration " + path + ": attributionTokens is not an object; no attribution tokens");
    return tokens;
  }
  for (auto& [key, value] : it->items()) {
    int level = 0;
    // stoi stops at the first character that is not a digit: "10x" gives 10 with used at 2 against
    // a key size of 3, so the level goes back to 0. Keys such as "abc" or numbers beyond int throw
    // and also end as 0, which the check below rejects.
    try {
      size_t used = 0;
      level = std::stoi(key, &used);
      if (used != key.size()) level = 0;
    } catch (...) {
      level = 0;
    }
    // The order of the tests matters: get<std::string>() throws on a value of another type, so
    // is_string() has to come first.
    if (level <= 0 || !value.is_string() || !IsToken(value.get<std::string>())) {
      Log::Warning("Service configuration " + path + ": attributionTokens." + key +
                   " is not a level with a six-character lowercase token; left out");
      continue;
    }
    tokens[level] = value.get<std::string>();
  }
  return tokens;
}

void AddGameScenePart(const std::string& name, std::function<void(Scene&)> build) {
  for (auto& part : Parts())
    if (part.first == name) {
      // Replacing in place keeps the part's position in the build order; removing and adding it
      // again would move it to the end.
      part.second = std::move(build);
      return;
    }
  Parts().emplace_back(name, std::move(build));
}

void RemoveGameScenePart(const std::string& name) {
  std::erase_if(Parts(), [&](const auto& part) { return part.first == name; });
}

void RegisterGameScene() { Scene::RegisterScene(kGameSceneName, BuildGameScene); }

}  // namespace hc
