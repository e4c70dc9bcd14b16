#pragma once
// What the game scene built for its level, for run summaries (the headless runner adds these keys to
// its JSON summary).

#include <nlohmann/json.hpp>

namespace hc {

struct LevelSummary {
  bool hasLevel = false;  // a game scene with a level loader exists
  int levelId = 0;        // the level id built
  bool built = false;     // false when the level record does not exist
  int itemsBuilt = 0;
  int itemsSkipped = 0;
  float roadLength = 0.f;
  int bends = 0;
  int spawners = 0;
};

// The level the current game scene built (its first frame builds it: run at least one frame after
// loading the "Game" scene).
LevelSummary CurrentLevelSummary();
// Adds "levelId", "itemsBuilt", "itemsSkipped", "roadLength", "bends" and "spawners".
void AddLevelSummary(nlohmann::json& summary);

}  // namespace hc
