#pragma once
// The game's window and its OpenGL 3.3 core context, with Dear ImGui attached to both.

#include <SDL2/SDL.h>

#include <string>

#include "app/lib/Options.h"

namespace hc::app {

class GlWindow {
 public:
  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  // Closes whatever Open got as far as, SDL included.
  ~GlWindow();

  // Starts SDL, opens the window, loads OpenGL and ImGui. False (with the reason printed) when any
  // step fails; what was opened is closed again by the destructor.
  bool Open(const AppOptions& options, bool vsync);

  SDL_Window* window() const { return window_; }
  bool audioOk() const { return audioOk_; }
  const std::string& rendererName() const { return rendererName_; }
  // The size in pixels and in window points (they differ on high-density screens).
  void DrawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }
  void PointSize(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }
  void ToggleFullscreen();

 private:
  bool OpenContext(const AppOptions& options, int samples);
  void CloseContext();

  bool sdl_ = false, imgui_ = false, audioOk_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::string rendererName_;
};

}  // namespace hc::app
