/*
 * Opens an SDL window with an OpenGL 3.3 core context, loads the GL functions and starts Dear
 * ImGui on top. Open runs these steps in a fixed order, since each needs the one before, and may
 * create the window twice to decide on multisampling. The flags sdl_ and imgui_ record how far it
 * got, so that the destructor undoes only what was done, in reverse.
 */
#include "app/window/GlWindow.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>

#include "core/DeviceQualityManager.h"
#include "platform/Log.h"
#include "platform/QualitySettings.h"

namespace hc::app {

GlWindow::~GlWindow() {
  if (imgui_) {
    // The backends go first, while both the ImGui context and the GL context still exist.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  CloseContext();
  if (sdl_) SDL_Quit();
}

// The sample count is fixed when a window is created, so changing it takes a new window. On
// failure both window_ and gl_ are null.
bool GlWindow::OpenContext(const AppOptions& o, int samples) {
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Headcount", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  gl_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
  if (window_ && !gl_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  return gl_ != nullptr;
}

void GlWindow::CloseContext() {
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  // Cleared so that a second call, from the destructor for instance, does nothing.
  gl_ = nullptr;
  window_ = nullptr;
}

bool GlWindow::Open(const AppOptions& o, bool vsync) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "headcount: cannot open a window (%s); use --headless, or xvfb-run without a display\n",
                 SDL_GetError());
    return false;
  }
  sdl_ = true;
  audioOk_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audioOk_) Log::Warning(std::string("no sound: ") + SDL_GetError() + "; the game runs silent");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Stops SDL from also reporting each touch as a mouse event, which would make one tap arrive
  // twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

  // These attributes apply to windows created later, so they must be set before OpenContext.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Multisampling smooths edges on a graphics card; on a software renderer it costs several times
  // the frame, so a first plain window finds out which one this is.
  // Multisampling is part of the high quality level; a weaker machine (or --quality) goes without.
  QualityLevel expected = QualityLevel::High;
  if (!o.quality.empty()) {
    ParseQualityLevel(o.quality, expected);
  } else {
    const MachineProbe probe = MachineProbe::Read();
    // Readings of 0 or less are treated as unknown and leave the expectation at High.
    if (probe.memoryMB > 0 && probe.processorMHz > 0 &&
        DeviceQualityManager::Classify(probe.memoryMB, probe.processorMHz) != DeviceQualityManager::Choice::Unchanged)
      expected = QualityLevel::Medium;
  }
  if (OpenContext(o, 0) && o.msaa && QualitySettings::For(expected).multisampling) {
    // Works before glewInit because glGetString is a basic entry point that needs no loading.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string r = name ? name : "";
    const bool software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                          r.find("Software") != std::string::npos || r.find("swrast") != std::string::npos;
    if (!software) {
      CloseContext();
      // If four samples are refused, go back to a plain window.
      if (!OpenContext(o, 4)) OpenContext(o, 0);
    }
  }
  if (!gl_) {
    std::fprintf(stderr, "headcount: cannot open an OpenGL 3.3 window (%s)\n", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  // Makes GLEW load entry points even when the driver does not list their extensions, as can
  // happen in a core profile.
  glewExperimental = GL_TRUE;
  const GLenum glewStatus = glewInit();
  if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
    std::fprintf(stderr, "headcount: cannot load OpenGL (%s)\n",
                 reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    return false;
  }
  // glewInit can leave an error behind in a core profile; emptying the queue keeps it from being
  // blamed on later calls.
  while (glGetError() != GL_NO_ERROR) {
  }
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  rendererName_ = name ? name : "";
  Log::Info("OpenGL renderer: " + rendererName_);
  glEnable(GL_MULTISAMPLE);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Keeps ImGui from writing its layout to a settings file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  imgui_ = true;
  return true;
}

void GlWindow::ToggleFullscreen() {
  const bool fs = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace hc::app
