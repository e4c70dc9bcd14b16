/*
 * Logs a warning that names the level system's object beside the problem.
 */
#include "obstacles/SystemRecords.h"

#include "platform/Log.h"

namespace hc {

void LogSystemProblem(const GameObject& system, const std::string& problem) {
  Log::Warning("Level system " + system.name() + ": " + problem);
}

}  // namespace hc
