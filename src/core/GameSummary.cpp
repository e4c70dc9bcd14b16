/*
 * Copies the figures of the last level build from the scene's level loader into JSON; with no
 * engine or no loader the keys are still written, from a default LevelSummary.
 */
#include "core/GameSummary.h"

#include "platform/Engine.h"

namespace hc {

LevelSummary CurrentLevelSummary() {
  if (!Engine::Exists()) return {};
  const ILevelLoader* loader = Engine::Get().scene().FindObjectOfType<ILevelLoader>(true);
  return loader ? loader->LastBuildSummary() : LevelSummary{};
}

void AddLevelSummary(nlohmann::json& summary) {
  const LevelSummary s = CurrentLevelSummary();
  summary["levelId"] = s.levelId;
  summary["itemsBuilt"] = s.itemsBuilt;
  summary["itemsSkipped"] = s.itemsSkipped;
  summary["roadLength"] = s.roadLength;
  summary["bends"] = s.bends;
  summary["spawners"] = s.spawners;
}

}  // namespace hc
