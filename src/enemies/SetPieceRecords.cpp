/*
 * Keeps a badly filled level record from stopping a level build: a count outside its range is
 * replaced by the nearest bound, and the replacement is logged with the level it belongs to.
 */
#include "enemies/SetPieceRecords.h"

#include "level/GameLevelManager.h"
#include "platform/Log.h"

namespace hc {

std::string SetPieceLevelName() {
  const GameLevelManager* lm = GameLevelManager::instance.Get();
  return lm ? "Level " + std::to_string(lm->GetActiveLevelID()) : std::string("a level");
}

void LogSetPieceProblem(const std::string& problem) { Log::Warning(SetPieceLevelName() + ": " + problem); }

int ClampSetPieceCount(const std::string& record, const std::string& field, int value, int lo, int hi,
                       const std::string& cap) {
  // A cap below the floor leaves no valid value, so the floor wins: with lo 1 and hi 0, a value of
  // 3 gives 1.
  if (hi < lo) hi = lo;
  if (value > hi) {
    LogSetPieceProblem(record + " record: " + field + " " + std::to_string(value) + " is above the cap of " +
                       std::to_string(hi) + " (" + cap + "); " + std::to_string(hi) + " used");
    return hi;
  }
  if (value < lo) {
    LogSetPieceProblem(record + " record: " + field + " " + std::to_string(value) + " is below " + std::to_string(lo) +
                       "; " + std::to_string(lo) + " used");
    return lo;
  }
  return value;
}

}  // namespace hc
