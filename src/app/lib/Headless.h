#pragma once
#include <string>

namespace hc::app {

// Command line of the game; returns the process exit code.
int RunMain(int argc, char** argv);

}  // namespace hc::app
