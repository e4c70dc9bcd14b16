#pragma once
// Start-up shared by the window and the headless runner: the engine's options from the command
// line, the content registration, the start scene; and the headless run itself.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/lib/BenchFolder.h"
#include "app/lib/Options.h"
#include "app/lib/PeakFight.h"
#include "platform/Engine.h"

namespace hc::app {

// The front-end that plays in a window (null in a build without one). Returns the exit code.
using WindowRunner = int (*)(const AppOptions&);

// Command line of the game; returns the process exit code.
int RunMain(int argc, const char* const* argv, WindowRunner window = nullptr);

// Folder of the shipped data (level records, remote settings defaults): next to the installed
// executable (../share/headcount/data) or in the source tree; empty when neither exists.
std::string FindContentRoot();
EngineOptions MakeEngineOptions(const AppOptions& options);

// Registers every scene and template the app can open (the game's, the demo's). Idempotent.
void RegisterContent();
// The scene a run opens: --scene, else the game scene, else the demo scene. "Peak" (the peak fight)
// opens the game scene on the peak fight's level and crowd, in a data folder of its own.
std::string StartSceneName(const AppOptions& options);

// A started session: the engine built from the options with the start scene loaded.
struct Session {
  // The peak fight scene's own data folder (declared first: it outlives the engine).
  std::unique_ptr<BenchFolder> folder;
  std::unique_ptr<Engine> engine;
  // Set for the peak fight scene: call its BeforeStep before every step of the engine.
  std::unique_ptr<PeakFight> peak;
  std::string scene;
  std::string error;  // set when the session could not start
};
Session StartSession(const AppOptions& options, bool headless);

// The summary of a run so far: the registered providers' report plus frames, gameSeconds, seed
// and scene.
nlohmann::json Summarize(Engine& engine, const std::string& scene);
// The application's life cycle, told to the analytics catalogue of the running scene: quitting
// (the window closes, a headless run ends) and being paused or resumed (the window minimized).
void NotifyApplicationQuit();
void NotifyApplicationPause(bool paused);
// Runs the frames the options ask for, headless (fixed 1/60 s frames), and returns the summary.
// Sets `error` and `exitCode` (and returns null) when the run cannot start (2) or no level of the
// game can be played (1). With --monkey the summary adds "monkey": what the monkey sent.
nlohmann::json RunHeadless(const AppOptions& options, std::string* error = nullptr, int* exitCode = nullptr);
// Frame budget of a run: the frames asked for, else 600 (or unbounded with --until-end).
bool RunFinished(Engine& engine, const AppOptions& options, uint64_t framesRun);

}  // namespace hc::app
