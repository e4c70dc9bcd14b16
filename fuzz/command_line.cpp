// The command line parser on any arguments (one per line of the input): it runs or stops with 0
// or 2, never crashes, and what it lets run is in range. (tools/fuzz.sh closes the target's
// stdout and stderr: help and error lines go nowhere.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lib/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"headcount"};
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  hc::app::AppOptions o;
  const hc::app::ParseResult r = hc::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
  if (!r.run && r.exitCode != 0 && r.exitCode != 2) std::abort();
  if (r.run) {
    if (!std::isfinite(o.maxSeconds) || o.maxSeconds < 0 || !std::isfinite(o.benchSeconds)) std::abort();
    if (o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) std::abort();
    if (o.frames < -1 || o.level < 0 || o.soak < 0) std::abort();
  }
  int w = 0, h = 0;
  (void)hc::app::ParseSize(arg, w, h);
  uint64_t seed = 0;
  (void)hc::app::ParseSeed(arg, seed);
  return 0;
}
