#pragma once
// What the player asked for on the command line that game code honours: a level to play instead
// of the saved level counter, and whether the run has a window. Set by the app before the first
// scene loads.

#include <string>

namespace hc {

struct LaunchOptions {
  // Level number to play (1 = first); 0 keeps the saved progress.
  int level = 0;
  bool headless = true;
  bool editor = false;
  // A play-test started from the level editor: the run plays as usual but moves no saved progress.
  bool tryOut = false;
  // --levels-dir: the folder saved levels are written to and read from before the shipped ones;
  // empty keeps them in the data folder's "levels".
  std::string levelsDir;
  // Rendering quality asked for with --quality ("low", "medium", "high"); empty lets the game
  // choose from the machine.
  std::string quality;
  // A service panel to open on the first frame ("advertisement", "rating"; screenshots).
  std::string openPanel;

  static LaunchOptions& Get() {
    static LaunchOptions options;
    return options;
  }
};

}  // namespace hc
