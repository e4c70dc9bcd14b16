/*
 * Turns the command line into an AppOptions and tells the caller whether to go on or which exit
 * code to return. ParseCommandLine binds options straight to the fields of the struct, so a field
 * whose option is absent keeps the value it came with. Size and seed are first taken as text and
 * read by ParseSize and ParseSeed once the parser has finished. A failure can leave the struct
 * partly filled, so the options count only when run is true.
 */
#include "app/lib/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "army/CrowdRules.h"

namespace hc::app {

const char* VersionString() { return "0.1.0"; }

// Splits at the first x or X, then requires each number to use up its whole side: "1280x720"
// passes, while "1280x", "1280x720p" and "64x64x64" fail. The outputs are written only after the
// last check, which keeps them untouched on failure.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  int w = 0, h = 0;
  const char* b = text.data();
  auto r1 = std::from_chars(b, b + x, w);
  auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
  if (r1.ec != std::errc{} || r1.ptr != b + x || r2.ec != std::errc{} || r2.ptr != b + text.size()) return false;
  // from_chars reads a minus sign into an int, so the lower limit also turns away negative sides.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// from_chars takes no sign or leading space for an unsigned type, and reports a number past 64
// bits as an error, so "-1", " 7" and 18446744073709551616 are all refused.
bool ParseSeed(const std::string& text, uint64_t& seed) {
  uint64_t v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [ptr, ec] = std::from_chars(b, e, v);
  if (text.empty() || ec != std::errc{} || ptr != e) return false;
  seed = v;
  return true;
}

namespace {

// %g drops trailing zeros and shortens large values: 3600 shows as "3600" and 1e7 as "1e+07".
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// A finite number in [lo, hi]: NaN compares false with everything, so a plain range lets it by.
CLI::Validator FiniteRange(double lo, double hi) {
  // The parser takes an empty string as accepted and any other text as the error message, which
  // reaches the ParseError handler in ParseCommandLine.
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        double v = 0;
        const char* b = text.data();
        const char* e = b + text.size();
        auto [ptr, ec] = std::from_chars(b, e, v);
        if (text.empty() || ec != std::errc{} || ptr != e) return "\"" + text + "\" is not a number";
        // from_chars reads "inf" and "nan" as valid doubles, so they get past the check above and
        // have to be stopped here.
        if (!std::isfinite(v) || !(v >= lo && v <= hi))
          return "\"" + text + "\" is not a number between " + Shown(lo) + " and " + Shown(hi);
        return {};
      },
      "NUMBER in [" + Shown(lo) + " - " + Shown(hi) + "]");
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& o) {
  CLI::App cli{"Headcount: lead a crowd of soldiers down the road."};
  cli.set_version_flag("--version", std::string("headcount ") + VersionString());
  std::string size, seed;
  cli.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--level", o.level, "Level to play (1 = first)")->check(CLI::Range(1, 100000));
  // TakeLast lets a later --frames override an earlier one, where a repeated single-value option
  // is otherwise an error. The -1 that means "not given" lies outside the range, so it cannot be
  // typed.
  cli.add_option("--frames", o.frames, "Frames to run (a window stays open when not given)")
      ->check(CLI::Range(0, 100000000))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  cli.add_flag("--until-end", o.untilEnd, "Run until the level is won or lost (or --max-seconds)");
  cli.add_flag("--bot", o.bot, "Let the autopilot play: it taps to start and steers by dragging");
  cli.add_option("--max-seconds", o.maxSeconds, "Game seconds --until-end runs at most")->check(FiniteRange(0.0, 1e7));
  cli.add_option("--seed", seed, "Random seed (0 to 18446744073709551615)");
  cli.add_flag("--json", o.json, "Print the run summary as one JSON object");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
  cli.add_option("--size", size, "Window size WxH (default 1280x720)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  cli.add_option("--data-dir", o.dataDir, "Folder for preferences, analytics and the log");
  cli.add_option("--remote-settings", o.remoteSettings, "Remote settings JSON file")->check(CLI::ExistingFile);
  cli.add_option("--scene", o.scene,
                 "Scene to open (default: the game, or the demo scene; Peak: the peak fight of --bench peak)");
  cli.add_flag("--editor", o.editor, "Open the level editor");
  cli.add_option("--levels-dir", o.levelsDir,
                 "Folder the editor saves levels to and the game reads them from first "
                 "(default: \"levels\" in the data folder)");
  cli.add_flag("--bench-render", o.benchRender, "Measure window frame times and print their statistics");
  cli.add_option("--bench-seconds", o.benchSeconds, "Seconds --bench-render measures")->check(FiniteRange(0.5, 3600.0));
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  // The leading "!" makes the flag store false, so giving --no-vsync clears o.vsync, which
  // defaults to true. --no-msaa works the same way.
  cli.add_flag("!--no-vsync", o.vsync, "Run uncapped: no vsync and no frame limiter");
  cli.add_flag("!--no-msaa", o.msaa, "No multisampling");
  cli.add_option("--quality", o.quality, "Rendering quality: low, medium or high (default: chosen from the machine)")
      ->check(CLI::IsMember({"low", "medium", "high"}));
  cli.add_option("--open-panel", o.openPanel, "Open a service panel on the first frame: advertisement or rating")
      ->check(CLI::IsMember({"advertisement", "rating"}));
  cli.add_flag("--quiet", o.quiet, "No log lines on stderr");
  cli.add_option("--bench", o.bench, "Run a benchmark and print its figures: peak, levels or startup")
      ->check(CLI::IsMember({"peak", "levels", "startup"}));
  cli.add_option("--soldiers", o.soldiers,
                 "Starting soldiers of --bench peak and --scene Peak (default 2000; a crowd holds at most " +
                     std::to_string(CrowdRules::kMaxCrowd) + ")")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--script", o.script,
                 "Play timed inputs from a JSON-lines FILE (taps by element name, drags, keys); "
                 "headless runs end a second after the last one");
  cli.add_option("--soak", o.soak, "Play N levels back to back with the autopilot (--headless) and report memory")
      ->check(CLI::Range(1, 100000));
  cli.add_flag("--monkey", o.monkey, "Random taps, drags, keys and button presses for --frames (--headless)");
  // The help and version exceptions derive from ParseError, so their handlers have to come first;
  // otherwise asking for help would be reported as a bad option with exit code 2. For these two,
  // cli.exit prints the text and returns 0.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return {false, cli.exit(e)};
  } catch (const CLI::CallForVersion& e) {
    return {false, cli.exit(e)};
  } catch (const CLI::ParseError& e) {
    // Parser messages can span several lines; joining them keeps the error to one line on stderr.
    std::string msg = e.what();
    for (char& c : msg)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "headcount: %s (see --help)\n", msg.c_str());
    return {false, 2};
  } catch (const std::exception& e) {
    // The parser's own conversions throw past its error type (a flag given a number past 64 bits).
    std::fprintf(stderr, "headcount: a value on the command line cannot be read (%s) (see --help)\n", e.what());
    return {false, 2};
  }
  // Empty text means there is no seed to read, and o.seed keeps its value. The seed stays text
  // until here so that the message can quote exactly what was typed.
  if (!seed.empty() && !ParseSeed(seed, o.seed)) {
    std::fprintf(stderr,
                 "headcount: --seed: \"%s\" is not a whole number between 0 and 18446744073709551615 (see --help)\n",
                 seed.c_str());
    return {false, 2};
  }
  // Checked after the seed, so when both are bad only the seed is reported.
  if (!size.empty() && !ParseSize(size, o.width, o.height)) {
    std::fprintf(stderr, "headcount: --size: \"%s\" is not WxH with sides between 64 and 16384 (see --help)\n",
                 size.c_str());
    return {false, 2};
  }
  return {true, 0};
}

}  // namespace hc::app
