/*
 * Takes the program from its command line to an exit code. RunMain parses the options, refuses
 * combinations that cannot work, and hands over to a bench, the window, a soak or a single
 * headless run. A headless run gets its engine and loaded scene from StartSession, then feeds
 * input and steps the engine by a fixed delta until RunFinished or the script ends it, and returns
 * the collected summary as JSON. Content has to be registered before scene names are looked up,
 * and the launch options and data folder are settled before the engine exists.
 */
#include "app/lib/Runner.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/lib/Autopilot.h"
#include "app/lib/DemoScene.h"
#include "app/lib/GameRegistry.h"
#include "app/lib/Monkey.h"
#include "app/lib/PeakBench.h"
#include "app/lib/RunSummary.h"
#include "app/lib/ScriptPlayer.h"
#include "app/lib/Soak.h"
#include "core/EventManager.h"
#include "core/GameContent.h"
#include "core/GameScene.h"
#include "core/GameSummary.h"
#include "core/LaunchOptions.h"
#include "core/ManagerLocator.h"
#include "platform/DataFolder.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/QualitySettings.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/ui/UIEventRouter.h"

#ifndef HC_SOURCE_DIR
#define HC_SOURCE_DIR ""
#endif

namespace hc::app {
namespace fs = std::filesystem;

namespace {
constexpr float kHeadlessDelta = 1.f / 60.f;
// At 60 steps a second this is 10 game seconds, used when neither a frame count, a script nor
// run-until-end sets the length.
constexpr int kDefaultHeadlessFrames = 600;

bool IsDir(const fs::path& p) {
  // The error_code overload makes a missing or unreadable path count as "no" instead of throwing.
  std::error_code ec;
  return fs::is_directory(p, ec);
}
}  // namespace

std::string FindContentRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two levels up from the program: /usr/bin/headcount looks in /usr/share/headcount/data. Where
    // /proc does not exist the link cannot be read and this place is skipped.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "headcount" / "data";
    if (IsDir(installed)) return installed.string();
  }
  // The environment variable is asked at run time and goes ahead of the path compiled in. An empty
  // value is skipped, since it would otherwise mean a data folder under the working directory.
  if (const char* env = std::getenv("HC_SOURCE_DIR"); env && *env && IsDir(fs::path(env) / "data"))
    return (fs::path(env) / "data").string();
  const fs::path source = fs::path(HC_SOURCE_DIR) / "data";
  if (!std::string(HC_SOURCE_DIR).empty() && IsDir(source)) return source.string();
  return {};
}

EngineOptions MakeEngineOptions(const AppOptions& o) {
  EngineOptions e;
  e.seed = o.seed;
  e.headless = o.headless;
  e.dataDir = DataFolder::Resolve(o.dataDir);
  // A file named by the user is passed on unchecked; the one beside the content is used only if it
  // exists, otherwise the option keeps its default.
  if (!o.remoteSettings.empty()) {
    e.remoteSettingsFile = o.remoteSettings;
  } else if (const std::string root = FindContentRoot(); !root.empty()) {
    const fs::path file = fs::path(root) / "remote_settings.json";
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) e.remoteSettingsFile = file.string();
  }
  return e;
}

void RegisterContent() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a nested call returns at once.
  done = true;
  RegisterDemoScene();
  RegisterGame();
}

// Falls through from the explicit choice to the demo scene. An explicit name is returned
// unchecked, so the caller must test that it exists; the other choices depend on what
// RegisterContent has already registered.
std::string StartSceneName(const AppOptions& o) {
  if (!o.scene.empty()) return o.scene;
  if (o.editor && Scene::HasScene("Editor")) return "Editor";
  // A window opens on the loading screen, which brings the game scene in behind it.
  if (!o.headless && Scene::HasScene("Loading") && Scene::HasScene("Game")) return "Loading";
  if (Scene::HasScene("Game")) return "Game";
  return kDemoSceneName;
}

// On failure the session comes back with no engine and the reason in its error field; callers test
// the engine. The headless argument overrides the one in the options, which is why copies of the
// options are adjusted before being passed on.
Session StartSession(const AppOptions& o, bool headless) {
  Session s;
  RegisterContent();
  if (const std::string root = FindContentRoot(); !root.empty()) GameContent::SetRoot(root);
  LaunchOptions& launch = LaunchOptions::Get();
  launch.level = o.level;
  launch.headless = headless;
  launch.editor = o.editor;
  launch.levelsDir = o.levelsDir;
  launch.quality = o.quality;
  launch.openPanel = o.openPanel;
  AppOptions asked = o;
  asked.headless = headless;
  s.scene = StartSceneName(asked);
  // The peak fight is a mode, not a scene that must be registered: its name skips the lookup below
  // and the game scene is loaded in its place.
  const bool peak = s.scene == kPeakSceneName;
  if (!peak && !Scene::HasScene(s.scene)) {
    s.error = "no scene named \"" + s.scene + "\"";
    return s;
  }
  AppOptions effective = o;
  effective.headless = headless;
  int peakLevel = 0;
  if (peak) {
    if (!Scene::HasScene(kGameSceneName)) {
      s.error = "the peak fight needs the game scene";
      return s;
    }
    s.folder = std::make_unique<BenchFolder>(o.dataDir);
    if (s.folder->path().empty()) {
      s.error = "no temporary data folder can be made for the peak fight; name one with --data-dir";
      return s;
    }
    effective.dataDir = s.folder->path();
    // No level asked for (0) gives kPeakLevel; asking for 12 keeps 12.
    peakLevel = o.level > 0 ? o.level : kPeakLevel;
    launch.level = peakLevel;
    launch.editor = false;
  }
  s.engine = std::make_unique<Engine>(MakeEngineOptions(effective));
  // The window fits its quality to this machine; headless runs keep the engine's fixed machine so
  // that every host plays the same run.
  if (!headless) {
    const MachineProbe probe = MachineProbe::Read();
    // A reading of zero or less means unknown, and the engine's own value stays.
    if (probe.memoryMB > 0) s.engine->device().systemMemoryMB = probe.memoryMB;
    if (probe.processorMHz > 0) s.engine->device().processorFrequencyMHz = probe.processorMHz;
    if (probe.memoryMB <= 0 || probe.processorMHz <= 0)
      Log::Warning("cannot read this machine's memory or processor clock; quality assumes a strong machine");
  }
  if (peak) {
    // Written before the scene loads, so the game starts with this player data in place.
    WritePeakPlayer(s.engine->prefs(), peakLevel, o.soldiers);
    s.peak = std::make_unique<PeakFight>(o.soldiers);
    s.engine->scene().LoadSceneNow(kGameSceneName);
    return s;
  }
  s.engine->scene().LoadSceneNow(s.scene);
  return s;
}

nlohmann::json Summarize(Engine& engine, const std::string& scene) {
  nlohmann::json j = RunSummary::ToJson(RunSummary::Collect());
  // These keys are set last and replace any a provider added under the same name.
  j["frames"] = engine.time().frameCount();
  j["gameSeconds"] = engine.time().time();
  j["seed"] = Random::seed();
  j["scene"] = scene;
  return j;
}

// The order of the tests matters: a quit request beats everything, and a script without a frame
// count or run-until-end is never stopped here. A frame count of 0 ends the run before its first
// step; given together with run-until-end, whichever limit comes first wins.
bool RunFinished(Engine& engine, const AppOptions& o, uint64_t framesRun) {
  if (engine.quitRequested()) return true;
  // A scripted run goes on through scene reloads until its script is done (RunHeadless stops it).
  if (!o.script.empty() && o.frames < 0 && !o.untilEnd) return false;
  if (o.frames >= 0 && framesRun >= static_cast<uint64_t>(o.frames)) return true;
  if (o.untilEnd) {
    // Summed steps can land just short of the limit: 9.9999999995 counts as 10 instead of costing
    // one more frame.
    if (engine.time().time() + 1e-9 >= o.maxSeconds) return true;
    return RunSummary::Collect().result != "running";
  }
  return o.frames < 0 && framesRun >= static_cast<uint64_t>(kDefaultHeadlessFrames);
}

void NotifyApplicationQuit() {
  // Either object may be absent, for instance in a scene without the game's managers; then nothing
  // is sent.
  if (ManagerLocator* locator = ManagerLocator::Instance.Get())
    if (EventManager* events = locator->eventManager.Get()) events->OnApplicationQuit();
}

void NotifyApplicationPause(bool paused) {
  if (ManagerLocator* locator = ManagerLocator::Instance.Get())
    if (EventManager* events = locator->eventManager.Get()) events->OnApplicationPause(paused);
}

// Returns null on failure with the reason in error. The exit code is written only for a failed
// session (2) or no playable level (1); a script failure leaves the caller's value alone.
nlohmann::json RunHeadless(const AppOptions& o, std::string* error, int* exitCode) {
  Session s = StartSession(o, true);
  if (!s.engine) {
    if (error) *error = s.error;
    if (exitCode) *exitCode = 2;
    return nullptr;
  }
  Engine& engine = *s.engine;
  std::optional<ScriptPlayer> script;
  if (!o.script.empty()) {
    Script loaded;
    std::string why;
    if (!LoadScript(o.script, loaded, why)) {
      if (error) *error = why;
      return nullptr;
    }
    script.emplace(std::move(loaded));
  }
  uint64_t frames = 0;
  UIEventRouter router(engine.scene(), engine.input().screenSize());
  Autopilot autopilot;
  autopilot.pressOn = !script;  // a script presses the screens itself
  Monkey monkey(o.seed);
  double afterScript = 0;  // game seconds since the script's last input
  while (!RunFinished(engine, o, frames)) {
    if (script) {
      // The script taps to start itself; a run with it ends a second after its last input.
      if (!script->Update(engine.scene(), router, engine.input(), kHeadlessDelta)) {
        if (error) *error = script->error();
        return nullptr;
      }
      // The time is added only once the script has finished and no frame count is set, so about 60
      // further passes go by before the break. With a frame count the run continues to that count.
      if (script->finished() && o.frames < 0 && (afterScript += kHeadlessDelta) > 1.0) break;
      // Needed because RunFinished does not apply the time limit to a plain scripted run.
      if (engine.time().time() >= o.maxSeconds) break;
    } else if (s.peak) {
      s.peak->BeforeStep(engine);  // the peak fight taps to start itself
    } else if (frames >= 2 && !o.monkey && GameWaitsForStart()) {
      // The level is built on the scene's first frame; the run starts with the tap after it (the
      // monkey finds its own way to start).
      TapToStart();
    }
    // Input is given before the step, so the frame about to run can react to it. The bot may play
    // alongside a script.
    if (o.bot) autopilot.Play(engine.scene(), router, kHeadlessDelta);
    if (o.monkey) {
      router.UpdateLayout();
      monkey.Play(engine.input(), router);
    }
    engine.Step(kHeadlessDelta);
    ++frames;
    // Tested after the first step because that is when the level gets built.
    if (frames == 1 && CurrentLevelSummary().noPlayableLevel) {
      if (error) *error = "no level can be played (the log names each level file and what is wrong with it)";
      if (exitCode) *exitCode = 1;
      return nullptr;
    }
  }
  if (o.monkey) monkey.Release(engine.input(), router);
  // Sent while the engine is still alive and before the summary, so whatever the handlers change
  // is included. The error returns above skip it.
  NotifyApplicationQuit();
  nlohmann::json summary = Summarize(engine, s.scene);
  if (o.monkey) summary["monkey"] = monkey.Counts();
  return summary;
}

int RunMain(int argc, const char* const* argv, WindowRunner window) {
  AppOptions o;
  const ParseResult parsed = ParseCommandLine(argc, argv, o);
  if (!parsed.run) return parsed.exitCode;
  if (o.quiet) Log::SetQuiet(true);
  if (!o.bench.empty()) return RunBench(o);
  // The scene may simply not be registered yet, so the content is registered before giving up.
  if (o.editor && !Scene::HasScene("Editor")) {
    RegisterContent();
    if (!Scene::HasScene("Editor")) {
      std::fprintf(stderr, "headcount: the level editor is not available yet\n");
      return 0;
    }
  }
  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr, "headcount: --screenshot needs the window (run it under xvfb-run when there is no display)\n");
    return 2;
  }
  if ((o.soak > 0 || o.monkey) && !o.headless) {
    std::fprintf(stderr, "headcount: --soak and --monkey run headless; add --headless\n");
    return 2;
  }
  if (!o.headless && !window) {
    if (!o.screenshot.empty() || o.benchRender) {
      std::fprintf(stderr, "headcount: this build has no window; --screenshot and --bench-render need one\n");
      return 2;
    }
    std::fprintf(stderr, "headcount: this build has no window; running headless\n");
    // Falling back lets the run continue past the window call below. It comes after the soak and
    // monkey test, so those still need --headless spelled out.
    o.headless = true;
  }
  if (!o.headless) return window(o);

  std::string error;
  if (o.soak > 0) {
    const nlohmann::json report = RunSoak(o, &error);
    if (report.is_null()) {
      std::fprintf(stderr, "headcount: %s\n", error.c_str());
      return 1;
    }
    if (o.json) {
      std::printf("%s\n", report.dump().c_str());
    } else {
      std::printf(
          "Soak: %d levels (%d won, %d lost, %d unfinished); RSS between levels %.1f MB at start, %.1f MB "
          "after %d levels, %.1f MB at the end (%+.1f MB after the warm-up); at those levels' ends %.1f and "
          "%.1f MB\n",
          report["levelsPlayed"].get<int>(), report["results"]["won"].get<int>(), report["results"]["lost"].get<int>(),
          report["results"]["unfinished"].get<int>(), report["rssStartKB"].get<double>() / 1024,
          report["rssAfterWarmupKB"].get<double>() / 1024, report["warmupLevels"].get<int>(),
          report["rssEndKB"].get<double>() / 1024, report["rssGrowthAfterWarmupKB"].get<double>() / 1024,
          report["levelEndRssAfterWarmupKB"].get<double>() / 1024, report["levelEndRssEndKB"].get<double>() / 1024);
    }
    return 0;
  }
  // Starts at 2 so that failures which set no code of their own, such as a bad script, still exit
  // with an error.
  int failed = 2;
  const nlohmann::json summary = RunHeadless(o, &error, &failed);
  if (summary.is_null()) {
    std::fprintf(stderr, "headcount: %s\n", error.c_str());
    return failed;
  }
  if (o.json) {
    std::printf("%s\n", summary.dump().c_str());
  } else {
    std::printf("Level %d (%s): %s after %llu frames, %.2f game seconds; %d soldiers, %d enemies killed\n",
                summary["level"].get<int>(), summary["levelId"].get<std::string>().c_str(),
                summary["result"].get<std::string>().c_str(),
                static_cast<unsigned long long>(summary["frames"].get<uint64_t>()),
                summary["gameSeconds"].get<double>(), summary["headCount"].get<int>(),
                summary["enemiesKilled"].get<int>());
  }
  // A lost or unfinished level also exits with 0; callers read the outcome from the printed
  // result.
  return 0;
}

}  // namespace hc::app
