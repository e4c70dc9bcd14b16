#pragma once
// The command line of `headcount`.

#include <cstdint>
#include <string>

namespace hc::app {

struct AppOptions {
  bool headless = false;
  int level = 0;    // 0: the saved progress
  int frames = -1;  // -1: not given (a window runs until closed, headless runs 600 frames)
  bool untilEnd = false;
  bool bot = false;         // the autopilot plays (taps to start, steers by dragging)
  double maxSeconds = 600;  // game seconds, with --until-end
  uint64_t seed = 1;
  bool json = false;
  std::string screenshot;  // PNG written after the frames
  int width = 1280, height = 720;
  std::string dataDir;         // empty: the user's data folder
  std::string remoteSettings;  // empty: data/remote_settings.json when it exists
  std::string scene;           // empty: the game scene, else the demo
  bool editor = false;
  std::string levelsDir;     // --levels-dir: saved levels (empty: the data folder's "levels")
  bool benchRender = false;  // window: log frame times and print their statistics
  double benchSeconds = 10;
  bool vsync = true;
  bool msaa = true;       // multisampling on a graphics card (never on a software renderer)
  std::string quality;    // --quality low|medium|high; empty: chosen from the machine
  std::string openPanel;  // --open-panel advertisement|rating: shown on the first frame (screenshots)
  bool fullscreen = false;
  bool quiet = false;
  std::string bench;    // --bench NAME: run that benchmark instead of the game
  int soldiers = 2000;  // the peak fight's starting head-count
  std::string script;   // --script FILE: timed inputs (JSON lines) played into the run
  int soak = 0;         // --soak N: play N levels back to back with the autopilot, report memory
  bool monkey = false;  // random taps, drags, keys and widget presses through the input path
};

struct ParseResult {
  bool run = false;  // go on and run the game
  int exitCode = 0;  // when not running: the process exit code
};

// Parses argv into options. Help and version print to stdout and stop with 0; a bad option or value
// prints one line to stderr and stops with 2.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options);

// "WxH" with both sides in [64, 16384]; false (and untouched outputs) otherwise.
bool ParseSize(const std::string& text, int& width, int& height);

// A seed in decimal, 0 to 2^64 - 1; false (and `seed` untouched) for anything else.
bool ParseSeed(const std::string& text, uint64_t& seed);

const char* VersionString();

}  // namespace hc::app
