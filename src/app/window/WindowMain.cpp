/*
 * Opens the window, starts a session and runs the loop that polls events, feeds input, steps the
 * engine, draws and paces. RunWindow builds the parts in the order they depend on each other and
 * lends them to WindowLoop, which must not outlive them. Within a frame, scripted and automatic
 * input comes before the engine's step, and drawing after it. The exit code is 1 when the window,
 * the renderer or a screenshot fails, and 2 when a script or the start of the session does.
 */
#include "app/window/WindowMain.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/lib/Autopilot.h"
#include "app/lib/FramePacer.h"
#include "app/lib/GameRegistry.h"
#include "app/lib/Runner.h"
#include "app/lib/ScriptPlayer.h"
#include "app/window/DeveloperOverlay.h"
#include "app/window/FlyCamera.h"
#include "app/window/GlRenderer.h"
#include "app/window/GlWindow.h"
#include "app/window/RenderBench.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlAudio.h"
#include "app/window/SdlHaptics.h"
#include "app/window/SdlInput.h"
#include "app/window/UiRenderer.h"
#include "core/GameSummary.h"
#include "platform/Log.h"
#include "platform/QualitySettings.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIEventRouter.h"

namespace hc::app {
namespace {

// One played session in an open window: the engine, its services on the window's devices, the
// developer tools and the loop that steps, draws and paces the frames.
class WindowLoop {
 public:
  WindowLoop(const AppOptions& o, GlWindow& window, GlRenderer& renderer, UiRenderer& ui, Engine& engine,
             std::optional<ScriptPlayer> script, PeakFight* peak)
      : o_(o),
        window_(window),
        renderer_(renderer),
        ui_(ui),
        engine_(engine),
        router_(engine.scene()),
        input_(engine.input(), router_),
        bench_(o.benchSeconds),
        script_(std::move(script)),
        peak_(peak) {
    auto h = std::make_unique<SdlHaptics>();
    // The engine takes ownership just below; this plain pointer stays behind so that controller
    // events can still reach the haptics.
    haptics_ = h.get();
    engine.SetHaptics(std::move(h));
    if (window.audioOk()) {
      auto a = std::make_unique<SdlAudio>();
      // Without a working audio device the engine keeps whatever audio it already had, and the
      // game goes on.
      if (a->ok()) engine.SetAudio(std::move(a));
    }
    if (!QualitySettings::Current().vsync) SDL_GL_SetSwapInterval(0);
    autopilot_.pressOn = !script_;  // a script presses the screens itself
  }

  // Plays until the window closes, the frames asked for have run or the game quits; the exit code.
  int Run();

 private:
  // Reads the queued events (waiting for one while minimized); false once the window closes.
  bool PollEvents();
  void HandleWindowKey(const SDL_Event& ev);
  void Draw(int dw, int dh);

  const AppOptions& o_;
  GlWindow& window_;
  GlRenderer& renderer_;
  UiRenderer& ui_;
  Engine& engine_;
  // Must stay declared before the input, which is constructed from it.
  UIEventRouter router_;
  SdlInput input_;
  SdlHaptics* haptics_ = nullptr;
  FlyCamera fly_;
  Autopilot autopilot_;
  FramePacer pacer_;
  RenderBench bench_;
  std::optional<ScriptPlayer> script_;  // --script: timed inputs played into the window
  PeakFight* peak_ = nullptr;           // --scene Peak: drives the game into the peak fight
  bool overlay_ = false, paused_ = false;
  const bool measuring_ = o_.benchRender;
  // A run with a frame count or a screenshot steps by exactly 1/60 s, ignores minimizing and is
  // not paced, so that its result does not depend on the machine's speed.
  const bool fixedFrames_ = o_.frames >= 0 || !o_.screenshot.empty();
  // A given count wins, a screenshot alone runs 60 frames, and -1 means no limit. A count of 0
  // still runs one frame, as the limit is checked after the step.
  const int frameLimit_ = o_.frames >= 0 ? o_.frames : (!o_.screenshot.empty() ? 60 : -1);
};

void WindowLoop::HandleWindowKey(const SDL_Event& ev) {
  // Key repeats are dropped, or holding a key would flip its switch over and over.
  if (ev.type != SDL_KEYDOWN || ev.key.repeat) return;
  switch (ev.key.keysym.scancode) {
    case SDL_SCANCODE_F11:
      window_.ToggleFullscreen();
      break;
    case SDL_SCANCODE_F3:
      overlay_ = !overlay_;
      break;
    case SDL_SCANCODE_F2:
      if (fly_.active)
        fly_.active = false;
      else
        fly_.Begin(renderer_.lastView());
      break;
    default:
      break;
  }
}

bool WindowLoop::PollEvents() {
  SDL_Event ev;
  const bool wait = paused_ && !fixedFrames_ && !measuring_;
  // While minimized this sleeps up to 100 ms for an event instead of spinning; after the first
  // event the queue is drained without waiting.
  bool got = wait ? SDL_WaitEventTimeout(&ev, 100) : SDL_PollEvent(&ev);
  bool open = true;
  while (got) {
    ImGui_ImplSDL2_ProcessEvent(&ev);
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused_) {
          paused_ = true;
          NotifyApplicationPause(true);
        }
        // Restoring a window can send both events, so paused_ lets the game hear of each change
        // once.
        if ((ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) && paused_) {
          paused_ = false;
          NotifyApplicationPause(false);
        }
        break;
      case SDL_KEYDOWN:
        HandleWindowKey(ev);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        if (haptics_) haptics_->OnDeviceEvent(ev);
        break;
      default:
        break;
    }
    // Runs for the window keys handled above too. The flag is set only while the overlay is open
    // and ImGui wants the mouse.
    input_.Handle(ev, overlay_ && ImGui::GetIO().WantCaptureMouse);
    got = SDL_PollEvent(&ev);
  }
  return open;
}

// The 3D view goes first and ImGui's output over it. Labels use lastView, which is this frame's
// view only because rendering has already happened, and they are added before the widgets so that
// the interface covers them.
void WindowLoop::Draw(int dw, int dh) {
  renderer_.RenderScaled(engine_.scene(), dw, dh, QualitySettings::Current().resolutionScale,
                         fly_.active ? fly_.View(dw, dh) : ViewSetup{}, engine_.time().time());
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const std::vector<UILayoutItem> layout = LayoutUI(engine_.scene(), Vec2(dw, dh));
  if (!HidesWorldLabels(layout)) ui_.DrawLabels(engine_.scene(), renderer_.lastView(), dw, dh);
  ui_.DrawWidgets(layout, dh);
  if (CurrentLevelSummary().noPlayableLevel) {
    // Nothing to play: say so rather than show an empty road that never ends.
    ImGui::SetNextWindowPos(ImVec2(dw * 0.5f, dh * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(dw * 0.8f, 0.f), ImGuiCond_Always);
    ImGui::Begin("No level", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::TextWrapped("No level can be played.");
    ImGui::TextWrapped("headcount.log in the data folder names each level file and what is wrong with it.");
    ImGui::End();
  }
  if (overlay_) DrawDeveloperOverlay(&overlay_, engine_, renderer_.stats(), window_.rendererName(), fly_.active);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

int WindowLoop::Run() {
  using Clock = std::chrono::steady_clock;
  int exitCode = 0, framesRun = 0;
  auto last = Clock::now();
  const auto start = last;
  for (;;) {
    const auto frameStart = Clock::now();
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_.DrawableSize(&dw, &dh);
    window_.PointSize(&ww, &wh);
    // Set before polling, so that this frame's events are handled with the current sizes, both in
    // pixels and in window points.
    input_.SetFrameSize(dw, dh, ww, wh);
    if (!PollEvents()) break;
    if (paused_ && !fixedFrames_ && !measuring_) {
      // Moving the clock along keeps the time spent minimized out of the next step, which would
      // otherwise be one huge dt.
      last = Clock::now();
      pacer_.Reset();
      continue;
    }

    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (fixedFrames_) dt = 1.f / 60.f;
    // The cap keeps a long hitch from flinging the free camera away; the engine itself still gets
    // the full dt.
    if (fly_.active) fly_.Update(engine_.input(), std::min(dt, 0.1f));

    // Refreshed before the script and the autopilot, which both act through the router.
    router_.UpdateLayout();
    if (script_ && !script_->Update(engine_.scene(), router_, engine_.input(), dt)) {
      std::fprintf(stderr, "headcount: %s\n", script_->error().c_str());
      exitCode = 2;
      break;
    }
    if (peak_) peak_->BeforeStep(engine_);  // it taps to start itself
    if (o_.bot) {  // the autopilot taps to start (unless a script or the peak fight does) and steers like a player
      if (!script_ && !peak_ && framesRun >= 2 && GameWaitsForStart()) TapToStart();
      autopilot_.Play(engine_.scene(), router_, dt);
    }
    const auto stepStart = Clock::now();
    engine_.Step(dt);
    ++framesRun;
    const auto renderStart = Clock::now();
    Draw(dw, dh);

    const bool lastFrame = frameLimit_ >= 0 && framesRun >= frameLimit_;
    // Taken before the swap, since OpenGL leaves the back buffer undefined after it.
    if (lastFrame && !o_.screenshot.empty()) {
      std::string err;
      if (WriteScreenshot(o_.screenshot, dw, dh, &err)) {
        Log::Info("screenshot written to " + o_.screenshot);
      } else {
        std::fprintf(stderr, "headcount: %s\n", err.c_str());
        exitCode = 1;
      }
    }
    SDL_GL_SwapWindow(window_.window());
    const auto frameEnd = Clock::now();

    if (measuring_) {
      if (peak_ && bench_.measuring() && framesRun % 10 == 0) bench_.Observe(CountPeak());
      // In a peak scene a frame counts as ready once the fight is on; other scenes are ready from
      // the start.
      const bool ready = !peak_ || peak_->phase() == PeakFight::Phase::Fighting;
      if (bench_.Record(frameStart, stepStart, renderStart, frameEnd, renderer_.stats(), ready)) break;
    }
    if (lastFrame || engine_.quitRequested()) break;
    // Vsync alone does not hold the rate everywhere (a virtual display, a driver that ignores the
    // swap interval): the pacer keeps the game's target; --no-vsync runs uncapped on purpose.
    if (!measuring_ && !fixedFrames_) {
      const double wait = pacer_.WaitAfterFrame(std::chrono::duration<double>(Clock::now() - start).count(),
                                                engine_.time().targetFrameRate, !o_.vsync);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  if (measuring_) {
    int dw = 0, dh = 0;
    window_.DrawableSize(&dw, &dh);
    bench_.Print(dw, dh, window_.rendererName(), renderer_.stats());
  }
  return exitCode;
}

}  // namespace

// Each failure returns before the next part is made, and the script is loaded before the session
// so that a bad one starts no engine.
int RunWindow(const AppOptions& o) {
  GlWindow window;
  // Measuring turns vsync off, or the frame times would show the display's rate.
  if (!window.Open(o, o.vsync && !o.benchRender)) return 1;
  GlRenderer renderer;
  std::string error;
  if (!renderer.Init(&error)) {
    std::fprintf(stderr, "headcount: %s\n", error.c_str());
    return 1;
  }
  UiRenderer ui;
  ui.LoadFonts();
  std::optional<ScriptPlayer> script;
  if (!o.script.empty()) {
    Script loaded;
    std::string why;
    if (!LoadScript(o.script, loaded, why)) {
      std::fprintf(stderr, "headcount: %s\n", why.c_str());
      return 2;
    }
    script.emplace(std::move(loaded));
  }
  Session session = StartSession(o, false);
  if (!session.engine) {
    std::fprintf(stderr, "headcount: %s\n", session.error.c_str());
    return 2;
  }
  // The loop is a temporary that ends with this statement, so its references into the engine are
  // gone before the engine is. The peak driver stays owned by the session.
  int exitCode = WindowLoop(o, window, renderer, ui, *session.engine, std::move(script), session.peak.get()).Run();
  NotifyApplicationQuit();
  if (!o.benchRender && o.json) std::printf("%s\n", Summarize(*session.engine, session.scene).dump().c_str());
  // Has to follow the summary, which reads the engine. The window and renderer are still alive
  // here.
  session.engine.reset();
  return exitCode;
}

}  // namespace hc::app
