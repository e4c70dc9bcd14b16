#include "app/lib/PeakBench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/lib/AllocationCounter.h"
#include "app/lib/BenchFolder.h"
#include "app/lib/GameRegistry.h"
#include "app/lib/PeakFight.h"
#include "app/lib/Runner.h"
#include "army/CharacterParent.h"
#include "combat/PoolController.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/LaunchOptions.h"
#include "core/PrefConstants.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGroupSpawner.h"
#include "enemies/EnemySpawner.h"
#include "level/GameLevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc::app {

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double PeakMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Stats {
  double median = 0, p99 = 0, max = 0, mean = 0;
};
Stats StatsOf(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)]; };
  s.median = at(0.5);
  s.p99 = at(0.99);
  s.max = v.back();
  double sum = 0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  return s;
}

// An engine on the game's content, with `prefs` written before the scene loads.
template <typename PrefsFn>
std::unique_ptr<Engine> StartGame(const AppOptions& o, const std::string& dataDir, int level, PrefsFn&& prefs) {
  if (dataDir.empty()) {
    // Never the player's own folder: the benchmark writes its own player's preferences.
    std::fprintf(stderr, "headcount: no temporary data folder can be made; name one with --data-dir\n");
    return nullptr;
  }
  RegisterContent();
  if (const std::string root = FindContentRoot(); !root.empty()) GameContent::SetRoot(root);
  LaunchOptions& launch = LaunchOptions::Get();
  launch.level = level;
  launch.headless = true;
  launch.editor = false;
  AppOptions effective = o;
  effective.headless = true;
  effective.dataDir = dataDir;
  auto engine = std::make_unique<Engine>(MakeEngineOptions(effective));
  // A player past the first run on level `level` (the session reads the level counter).
  Preferences& p = engine->prefs();
  GameManager::WriteFirstRunPreferences(p);
  p.SetInt(PrefConstants::LevelCounter, std::max(0, level - 1));
  prefs(p);
  if (!engine->scene().LoadSceneNow("Game")) return nullptr;
  return engine;
}

// ---- peak -------------------------------------------------------------------------------------------

// The passes of Engine::Step by name, in the frame-times file's column order.
constexpr std::pair<const char*, double Engine::StepProfile::*> kPasses[] = {
    {"physics", &Engine::StepProfile::physics},         {"contacts", &Engine::StepProfile::contacts},
    {"fixedUpdate", &Engine::StepProfile::fixedUpdate}, {"fixedRoutines", &Engine::StepProfile::fixedRoutines},
    {"starts", &Engine::StepProfile::starts},           {"update", &Engine::StepProfile::update},
    {"navigation", &Engine::StepProfile::navigation},   {"routines", &Engine::StepProfile::routines},
    {"tweens", &Engine::StepProfile::tweens},           {"lateUpdate", &Engine::StepProfile::lateUpdate},
    {"destroys", &Engine::StepProfile::destroys},
};

Engine::StepProfile Minus(const Engine::StepProfile& a, const Engine::StepProfile& b) {
  Engine::StepProfile d;
  for (const auto& [name, pass] : kPasses) d.*pass = a.*pass - b.*pass;
  d.frames = a.frames - b.frames;
  return d;
}

nlohmann::json PassJson(const Engine::StepProfile& p, double n) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, pass] : kPasses) j[name] = p.*pass / n;
  return j;
}

int RunPeak(const AppOptions& o) {
  BenchFolder folder(o.dataDir);
  const int soldiers = o.soldiers;
  const int level = o.level > 0 ? o.level : kPeakLevel;
  auto engine =
      StartGame(o, folder.path(), level, [soldiers, level](Preferences& p) { WritePeakPlayer(p, level, soldiers); });
  if (!engine) {
    std::fprintf(stderr, "headcount: the game scene is not available\n");
    return 2;
  }
  // The start screen, the crowd settling on it and the tap; the fight starts outside the timed frames.
  PeakFight fight(soldiers);
  for (int waited = 0; fight.phase() != PeakFight::Phase::Tapped;) {
    fight.BeforeStep(*engine);
    if (fight.phase() == PeakFight::Phase::WaitingForStart && waited++ == 600) break;
    engine->Step(kFrame);
  }
  if (fight.phase() != PeakFight::Phase::Tapped) {
    std::fprintf(stderr, "headcount: the start screen did not come up\n");
    return 2;
  }
  fight.Start(*engine);

  const int frames = o.frames >= 0 ? o.frames : 60 * 60;  // 60 game seconds
  const int steadyFrom = std::min(frames, 5 * 60);
  // HC_TRACE_ALLOCATIONS=1 writes the call stack of every allocation in the measured frames to
  // stderr, to find where they come from.
  const bool trace = std::getenv("HC_TRACE_ALLOCATIONS") != nullptr;
  // HC_FRAME_TIMES=<file> writes every frame's time and its passes as CSV, to find the slow ones.
  FILE* frameTimes = nullptr;
  if (const char* path = std::getenv("HC_FRAME_TIMES"); path && *path) {
    frameTimes = std::fopen(path, "w");
    if (frameTimes) {
      std::fputs("frame,ms,allocs,steps", frameTimes);
      for (const auto& [name, pass] : kPasses) std::fprintf(frameTimes, ",%s", name);
      std::fputc('\n', frameTimes);
    } else
      std::fprintf(stderr, "headcount: cannot write the frame times to %s\n", path);
  }
  std::vector<double> ms, steadyMs;
  std::vector<long long> allocs;
  ms.reserve(static_cast<size_t>(frames));
  allocs.reserve(static_cast<size_t>(frames));
  int enemiesPeak = 0, bulletsPeak = 0, soldiersPeak = 0;
  double enemiesSum = 0, bulletsSum = 0;
  int sampled = 0;
  // Every frame is timed pass by pass, to tell what the slowest one did; the means cover the steady
  // frames only.
  engine->SetProfiling(true);
  Engine::StepProfile slowest;
  double slowestMs = -1;
  for (int f = 0; f < frames; ++f) {
    if (f == steadyFrom) engine->ResetProfile();  // where the steady frames' time goes, pass by pass
    const Engine::StepProfile before = engine->profile();
    if (trace && f >= steadyFrom) {
      std::fprintf(stderr, "== frame %d\n", f);
      TraceHeapAllocations(true);
    }
    const long long a0 = HeapAllocationCount();
    const uint64_t steps0 = engine->time().fixedStepCount();
    const auto t0 = Clock::now();
    // The crowd's own spawner holds the head-count at its size (the correction is part of the
    // frame's time).
    fight.BeforeStep(*engine);
    engine->Step(kFrame);
    const auto t1 = Clock::now();
    const long long a1 = HeapAllocationCount();
    TraceHeapAllocations(false);
    ms.push_back(Ms(t1 - t0));
    if (ms.back() > slowestMs || frameTimes) {
      const Engine::StepProfile d = Minus(engine->profile(), before);
      if (ms.back() > slowestMs) {
        slowestMs = ms.back();
        slowest = d;
      }
      if (frameTimes) {
        std::fprintf(frameTimes, "%d,%.3f,%lld,%d", f, ms.back(), a1 - a0,
                     static_cast<int>(engine->time().fixedStepCount() - steps0));
        for (const auto& [name, pass] : kPasses) std::fprintf(frameTimes, ",%.3f", d.*pass);
        std::fputc('\n', frameTimes);
      }
    }
    if (f >= steadyFrom) {
      allocs.push_back(a1 - a0);
      steadyMs.push_back(ms.back());
    }
    if (f % 10 == 0) {
      const PeakCensus c = CountPeak();
      enemiesPeak = std::max(enemiesPeak, c.enemies);
      bulletsPeak = std::max(bulletsPeak, c.bullets);
      if (f >= steadyFrom) {
        enemiesSum += c.enemies;
        bulletsSum += c.bullets;
        ++sampled;
      }
      if (const CharacterParent* crowd = CharacterParent::instance.Get())
        soldiersPeak = std::max(soldiersPeak, crowd->characterCount);
      if (!o.json && !o.quiet && f % 60 == 0)
        std::fprintf(stderr, "t=%5.1f frame %6.2f ms  soldiers %4d  enemies %3d  bullets %5d  trigger pairs %zu\n",
                     f / 60.0, ms.back(), CharacterParent::instance ? CharacterParent::instance->characterCount : -1,
                     c.enemies, c.bullets, engine->physics().triggerPairCount());
    }
  }
  if (frameTimes) std::fclose(frameTimes);
  const Stats all = StatsOf(ms), steady = StatsOf(steadyMs);
  // The pools grow on demand until they hold the most bullets and enemies ever out at once, which
  // takes the fight's first half minute or so; the second half of the frames shows what is left once
  // they have.
  long long allocTotal = 0, framesWithAllocs = 0, lateTotal = 0, lastAllocFrame = -1;
  for (size_t i = 0; i < allocs.size(); ++i) {
    allocTotal += allocs[i];
    framesWithAllocs += allocs[i] > 0;
    if (allocs[i] > 0) lastAllocFrame = static_cast<long long>(i) + steadyFrom;
    if (i >= allocs.size() / 2) lateTotal += allocs[i];
  }
  nlohmann::json j;
  j["bench"] = "peak";
  j["soldiers"] = soldiers;
  j["soldiersPeak"] = soldiersPeak;
  j["soldiersEnd"] = CharacterParent::instance ? CharacterParent::instance->characterCount : 0;
  j["level"] = level;
  j["enemiesPeak"] = enemiesPeak;
  j["enemyPacks"] = fight.packs();
  j["bulletsPeak"] = bulletsPeak;
  j["enemiesMean"] = sampled ? enemiesSum / sampled : 0.0;
  j["bulletsMean"] = sampled ? bulletsSum / sampled : 0.0;
  j["frames"] = frames;
  j["medianMs"] = all.median;
  j["p99Ms"] = all.p99;
  j["maxMs"] = all.max;
  // Which frame of the fight was the slowest (a gate, a pack's release...), to find it again.
  j["maxFrame"] = ms.empty() ? -1 : std::max_element(ms.begin(), ms.end()) - ms.begin();
  j["meanMs"] = all.mean;
  j["steadyMedianMs"] = steady.median;
  j["steadyP99Ms"] = steady.p99;
  j["medianOfFrame"] = all.median / (1000.0 / 60.0);
  j["p99OfFrame"] = all.p99 / (1000.0 / 60.0);
  if (HeapAllocationCount() >= 0 && !allocs.empty()) {
    j["allocsPerFrame"] = static_cast<double>(allocTotal) / static_cast<double>(allocs.size());
    j["framesWithAllocs"] = framesWithAllocs;
    j["lastAllocFrame"] = lastAllocFrame;  // -1 when no counted frame allocated
    j["allocsPerFrameLateHalf"] =
        static_cast<double>(lateTotal) / static_cast<double>(allocs.size() - allocs.size() / 2);
  } else {
    j["allocsPerFrame"] = nullptr;
    j["allocsPerFrameLateHalf"] = nullptr;
  }
  {
    const Engine::StepProfile& p = engine->profile();
    j["passMeanMs"] = PassJson(p, p.frames > 0 ? static_cast<double>(p.frames) : 1.0);
    j["maxFramePassMs"] = PassJson(slowest, 1.0);  // what the slowest frame spent its time on
  }
  if (const PoolController* pool = PoolController::instance.Get()) {
    // What the pools made, ahead and during the fight.
    int enemiesListed = 0;
    for (const auto& [kind, list] : pool->zombiePool) enemiesListed += static_cast<int>(list.size());
    j["bulletBasesMade"] = pool->bulletBasesMade();
    j["explosionBasesMade"] = pool->explosionBasesMade();
    j["enemiesListed"] = enemiesListed;
  }
  {
    // Effects built for the fight (parked and shown again after their time).
    nlohmann::json made = nlohmann::json::object();
    for (const char* name : {"Enemy.BombExplosion", "Enemy.BlueSlash", "Enemy.BrokenShield", "Obstacle.SpikeShatter",
                             "Obstacle.SmashEffect"})
      if (const size_t n = engine->scene().EffectsMade(name); n > 0) made[name] = n;
    j["effectsMade"] = made;
  }
  j["peakMB"] = PeakMB();
  j["seed"] = o.seed;
  engine.reset();
  if (o.json) {
    std::printf("%s\n", j.dump().c_str());
  } else {
    std::printf(
        "peak fight, %d soldiers: median %.2f ms, p99 %.2f ms, max %.2f ms over %d frames; %d enemies, %d "
        "bullets at peak; %s allocations per frame; %.0f MB\n",
        soldiers, all.median, all.p99, all.max, frames, enemiesPeak, bulletsPeak,
        j["allocsPerFrame"].is_null() ? "?" : std::to_string(j["allocsPerFrame"].get<double>()).c_str(),
        j["peakMB"].get<double>());
  }
  return 0;
}

// ---- levels -----------------------------------------------------------------------------------------

int RunLevels(const AppOptions& o) {
  BenchFolder folder(o.dataDir);
  auto engine = StartGame(o, folder.path(), 1, [](Preferences&) {});
  if (!engine) {
    std::fprintf(stderr, "headcount: the game scene is not available\n");
    return 2;
  }
  for (int i = 0; i < 600 && !GameWaitsForStart(); ++i) engine->Step(kFrame);
  GameLevelManager* loader = GameLevelManager::instance.Get();
  if (!loader) {
    std::fprintf(stderr, "headcount: the game scene has no level loader\n");
    return 2;
  }
  const int count = static_cast<int>(loader->Levels.size());
  const int rounds = 3;
  std::vector<double> perLevel(static_cast<size_t>(count), 1e30), all;
  nlohmann::json levels = nlohmann::json::array();
  for (int round = 0; round < rounds; ++round)
    for (int id = 1; id <= count; ++id) {
      const auto t0 = Clock::now();
      loader->LoadLevel(id);
      const double t = Ms(Clock::now() - t0);
      engine->Step(kFrame);  // the old level goes at the end of the frame
      all.push_back(t);
      perLevel[static_cast<size_t>(id - 1)] = std::min(perLevel[static_cast<size_t>(id - 1)], t);
      if (round == 0) {
        const LevelBuildReport& r = loader->lastBuild();
        levels.push_back({{"id", id}, {"built", r.built}, {"items", r.itemsBuilt}, {"roadLength", r.roadLength}});
      }
    }
  double longest = 0;
  int longestId = 0;
  for (int i = 0; i < count; ++i) {
    levels[static_cast<size_t>(i)]["ms"] = perLevel[static_cast<size_t>(i)];
    const float len = levels[static_cast<size_t>(i)]["roadLength"].get<float>();
    if (len > longest) {
      longest = len;
      longestId = i + 1;
    }
  }
  const Stats best = StatsOf(perLevel), every = StatsOf(all);
  nlohmann::json j;
  j["bench"] = "levels";
  j["levels"] = count;
  j["rounds"] = rounds;
  j["medianMs"] = best.median;  // per level, the best of its rounds
  j["maxMs"] = best.max;
  j["medianAllMs"] = every.median;
  j["p99AllMs"] = every.p99;
  j["longestLevel"] = longestId;
  j["longestRoad"] = longest;
  j["perLevel"] = levels;
  engine.reset();
  if (o.json)
    std::printf("%s\n", j.dump().c_str());
  else
    std::printf("level build over %d levels: median %.2f ms, max %.2f ms; longest road %.0f (level %d)\n", count,
                best.median, best.max, longest, longestId);
  return 0;
}

// ---- startup ----------------------------------------------------------------------------------------

// Time from the start of the process to the end of the first frame that shows the start screen.
int RunStartup(const AppOptions& o) {
  const auto t0 = Clock::now();
  BenchFolder folder(o.dataDir);
  auto engine = StartGame(o, folder.path(), std::max(1, o.level), [](Preferences&) {});
  if (!engine) {
    std::fprintf(stderr, "headcount: the game scene is not available\n");
    return 2;
  }
  const auto loaded = Clock::now();
  int frames = 0;
  // At least one frame: the start screen is shown by a frame, not by the load.
  do {
    engine->Step(kFrame);
    ++frames;
  } while (frames < 600 && !GameWaitsForStart());
  const auto shown = Clock::now();
  // Process start: the kernel's start time of this process, in clock ticks since boot.
  double sinceExec = -1;
  if (FILE* f = std::fopen("/proc/self/stat", "r")) {
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    const std::string stat(buf, n);
    const size_t close = stat.rfind(')');
    if (close != std::string::npos) {
      // Field 22 (starttime); fields after the command name start at 3.
      size_t pos = close + 2;
      for (int field = 3; field < 22 && pos != std::string::npos; ++field) pos = stat.find(' ', pos) + 1;
      const double startTicks = std::strtod(stat.c_str() + pos, nullptr);
      double uptime = 0;
      if (FILE* u = std::fopen("/proc/uptime", "r")) {
        if (std::fscanf(u, "%lf", &uptime) != 1) uptime = 0;
        std::fclose(u);
      }
      if (uptime > 0) sinceExec = (uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
    }
  }
  nlohmann::json j;
  j["bench"] = "startup";
  j["sceneLoadMs"] = Ms(loaded - t0);
  j["firstFrameMs"] = Ms(shown - t0);
  j["framesToStartScreen"] = frames;
  j["sinceExecMs"] = sinceExec;  // 10 ms resolution (clock ticks)
  {
    // Effects built for the fight (parked and shown again after their time).
    nlohmann::json made = nlohmann::json::object();
    for (const char* name : {"Enemy.BombExplosion", "Enemy.BlueSlash", "Enemy.BrokenShield", "Obstacle.SpikeShatter",
                             "Obstacle.SmashEffect"})
      if (const size_t n = engine->scene().EffectsMade(name); n > 0) made[name] = n;
    j["effectsMade"] = made;
  }
  j["peakMB"] = PeakMB();
  engine.reset();
  if (o.json)
    std::printf("%s\n", j.dump().c_str());
  else
    std::printf("start-up: start screen after %.1f ms (%d frames; %.0f ms since exec)\n", Ms(shown - t0), frames,
                sinceExec);
  return 0;
}

}  // namespace

int RunBench(const AppOptions& o) {
  if (o.quiet || o.json) Log::SetQuiet(true);
  if (o.bench == "peak") return RunPeak(o);
  if (o.bench == "levels") return RunLevels(o);
  if (o.bench == "startup") return RunStartup(o);
  std::fprintf(stderr, "headcount: --bench: unknown benchmark \"%s\" (peak, levels, startup)\n", o.bench.c_str());
  return 2;
}

}  // namespace hc::app
