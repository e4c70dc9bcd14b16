#include "app/lib/Soak.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/lib/Autopilot.h"
#include "app/lib/GameRegistry.h"
#include "app/lib/RunSummary.h"
#include "app/lib/Runner.h"
#include "core/GameScene.h"
#include "core/GameSummary.h"
#include "core/LaunchOptions.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/UIEventRouter.h"

namespace hc::app {
namespace fs = std::filesystem;

int64_t ResidentKilobytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

nlohmann::json RunSoak(const AppOptions& options, std::string* error) {
  constexpr float kDelta = 1.f / 60.f;
  AppOptions o = options;
  o.headless = true;
  o.bot = true;
  // Without a data folder of its own the soak plays in a fresh one, never in the player's.
  fs::path scratch;
  if (o.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "headcount-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      if (error) *error = "cannot make a temporary data folder for the soak";
      return nullptr;
    }
    scratch = pattern;
    o.dataDir = pattern;
  }
  const int64_t rssStart = ResidentKilobytes();
  const auto wallStart = std::chrono::steady_clock::now();
  o.level = o.level > 0 ? o.level : 1;
  Session s = StartSession(o, true);
  if (!s.engine) {
    if (error) *error = s.error;
    return nullptr;
  }
  Engine& engine = *s.engine;
  UIEventRouter router(engine.scene(), engine.input().screenSize());
  // Each level's figures, kept in room made up front: the report must not grow the memory it
  // measures (a JSON object a level took about 1 KB of heap, interleaved with the game's).
  struct LevelLine {
    int level = 0;
    std::string levelId, result;  // short: kept inside the strings
    double gameSeconds = 0;
    int64_t rssKB = 0, objectSlabKB = 0, objectSlabFreeKB = 0, rssBetweenKB = 0, objectSlabReleasedKB = 0;
  };
  std::vector<LevelLine> lines;
  lines.reserve(static_cast<size_t>(std::max(o.soak, 0)));
  int won = 0, lost = 0, unfinished = 0;
  int64_t rssWarm = rssStart;
  int64_t levelEndWarm = 0, levelEndLast = 0;  // resident at the end of a level, its scene still up
  const int first = o.level > 0 ? o.level : 1;
  LaunchOptions::Get().level = first;
  for (int played = 0; played < o.soak; ++played) {
    if (played > 0) {
      // The next level in a fresh scene, as a win or a loss reloads it. The soak moves on after a
      // loss too, so that it plays every level and the funnel's loop rather than one hard level.
      LaunchOptions::Get().level = first + played;
      router.CancelAll();
      engine.scene().LoadSceneNow(s.scene);
    }
    Autopilot autopilot;
    const double start = engine.time().time();
    uint64_t frames = 0;
    std::string result = "running";
    for (;;) {
      if (frames >= 2 && GameWaitsForStart()) TapToStart();
      autopilot.Play(engine.scene(), router, kDelta);
      engine.Step(kDelta);
      ++frames;
      result = RunSummary::Collect().result;
      if (result != "running" || engine.time().time() - start + 1e-9 >= o.maxSeconds) break;
      if (frames == 2 && CurrentLevelSummary().noPlayableLevel) break;
    }
    autopilot.Release(router);
    const RunReport report = RunSummary::Collect();
    const double seconds = engine.time().time() - start;
    if (CurrentLevelSummary().noPlayableLevel) {
      if (error) *error = "no level can be played (the log names each level file and what is wrong with it)";
      return nullptr;
    }
    // Let the level-end screens run their course for a moment, as a player sees them.
    for (int i = 0; i < 30; ++i) engine.Step(kDelta);
    if (result == "won")
      ++won;
    else if (result == "lost")
      ++lost;
    else
      ++unfinished;
    LevelLine& line = lines.emplace_back();
    line.level = report.level;
    line.levelId = report.levelId;
    line.result = result;
    line.gameSeconds = seconds;
    line.rssKB = ResidentKilobytes();
    line.objectSlabKB = static_cast<int64_t>(Object::heapSlabBytes() / 1024);
    line.objectSlabFreeKB = static_cast<int64_t>(Object::heapFreeBytes() / 1024);
    // What the program keeps between levels: the level's scene torn down and its memory given
    // back, as the next load does before it builds.
    engine.scene().UnloadScene();
    line.rssBetweenKB = ResidentKilobytes();
    line.objectSlabReleasedKB = static_cast<int64_t>(Object::heapReleasedBytes() / 1024);
    if (played + 1 == kSoakWarmupLevels) {
      rssWarm = line.rssBetweenKB;
      levelEndWarm = line.rssKB;
    }
    levelEndLast = line.rssKB;
  }
  const int64_t rssEnd = ResidentKilobytes();
  if (o.soak < kSoakWarmupLevels) {
    rssWarm = rssEnd;
    levelEndWarm = levelEndLast;
  }
  s.engine.reset();
  if (!scratch.empty()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  nlohmann::json j;
  j["levelsPlayed"] = o.soak;
  j["results"] = {{"won", won}, {"lost", lost}, {"unfinished", unfinished}};
  j["warmupLevels"] = kSoakWarmupLevels;
  j["rssStartKB"] = rssStart;
  j["rssAfterWarmupKB"] = rssWarm;
  j["rssEndKB"] = rssEnd;
  j["rssGrowthAfterWarmupKB"] = rssEnd - rssWarm;
  j["levelEndRssAfterWarmupKB"] = levelEndWarm;
  j["levelEndRssEndKB"] = levelEndLast;
  j["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  j["seed"] = o.seed;
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelLine& l : lines)
    levels.push_back({{"level", l.level},
                      {"levelId", l.levelId},
                      {"result", l.result},
                      {"gameSeconds", l.gameSeconds},
                      {"rssKB", l.rssKB},
                      {"objectSlabKB", l.objectSlabKB},
                      {"objectSlabFreeKB", l.objectSlabFreeKB},
                      {"rssBetweenKB", l.rssBetweenKB},
                      {"objectSlabReleasedKB", l.objectSlabReleasedKB}});
  j["levels"] = std::move(levels);
  return j;
}

}  // namespace hc::app
