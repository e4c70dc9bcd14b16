#pragma once
// The game in a window: SDL2, OpenGL 3.3 core, Dear ImGui for the interface.

#include "app/lib/Options.h"

namespace hc::app {

// Plays until the window closes (or the frames asked for have run); returns the exit code.
int RunWindow(const AppOptions& options);

}  // namespace hc::app
