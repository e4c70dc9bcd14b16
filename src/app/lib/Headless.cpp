/*
 * Parses a small set of options, runs the engine for the requested number of frames and prints a
 * summary as JSON or as one line of text. Options are settled before the engine is constructed, so
 * help, version and usage errors return without starting it. The exit code is 0 after a run and 2
 * for bad arguments.
 */
#include "app/lib/Headless.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc::app {

int RunMain(int argc, char** argv) {
  CLI::App cli{"Headcount: lead a crowd of soldiers down the road."};
  bool headless = false, json = false, version = false;
  int frames = 600;
  uint64_t seed = 1;
  cli.add_flag("--headless", headless, "Run without a window");
  cli.add_option("--frames", frames, "Frames to run")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", seed, "Random seed");
  cli.add_flag("--json", json, "Print the run summary as JSON");
  cli.add_flag("--version", version, "Print the version");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it must be caught first or asking for help would end
    // as a usage error.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "headcount: %s\n", e.what());
    return 2;
  }
  if (version) {
    std::printf("headcount 0.1.0\n");
    return 0;
  }
  EngineOptions options;
  options.seed = seed;
  Engine engine(options);
  engine.Run(frames);
  nlohmann::json summary = {{"frames", engine.time().frameCount()},
                            {"gameSeconds", engine.time().time()},
                            {"objects", engine.scene().objectCount()}};
  if (json)
    std::printf("%s\n", summary.dump().c_str());
  else
    std::printf("Headless run: %llu frames, %.2f game seconds, %zu objects\n",
                static_cast<unsigned long long>(engine.time().frameCount()), engine.time().time(),
                engine.scene().objectCount());
  return 0;
}

}  // namespace hc::app
