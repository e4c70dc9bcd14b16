#pragma once
// What the game scene built for its level, for run summaries (the headless runner adds these keys to
// its JSON summary).

#include <nlohmann/json.hpp>

#include "core/SessionHooks.h"

namespace hc {

// The level the current game scene built (its first frame builds it: run at least one frame after
// loading the "Game" scene).
LevelSummary CurrentLevelSummary();
// Adds "levelId", "itemsBuilt", "itemsSkipped", "roadLength", "bends" and "spawners".
void AddLevelSummary(nlohmann::json& summary);

}  // namespace hc
