/*
 * Flattens the level loader's last build report into a plain struct and from there into JSON keys.
 * Without a loader the numbers stay at zero; hasLevel and built are not written to the JSON, so
 * read them from the struct.
 */
#include "core/GameSummary.h"

#include "level/GameLevelManager.h"

namespace hc {

LevelSummary CurrentLevelSummary() {
  LevelSummary s;
  GameLevelManager* loader = GameLevelManager::instance.Get();
  if (!loader) return s;
  const LevelBuildReport& r = loader->lastBuild();
  s.hasLevel = true;
  s.levelId = r.levelId;
  s.built = r.built;
  s.itemsBuilt = r.itemsBuilt;
  s.itemsSkipped = r.itemsSkipped;
  s.roadLength = r.roadLength;
  s.bends = r.bends;
  s.spawners = r.spawners;
  return s;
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
