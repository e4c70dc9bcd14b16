#pragma once
// The developer overlay (F3): frame rate, draw figures, object count, the OpenGL renderer.

#include <string>

#include "app/window/GlRenderer.h"
#include "platform/Engine.h"

namespace hc::app {

// Draws the overlay into the current ImGui frame; clears `open` when its close box is pressed.
void DrawDeveloperOverlay(bool* open, Engine& engine, const RenderStats& stats, const std::string& glRenderer,
                          bool flyCameraOn);

}  // namespace hc::app
