/*
 * Opens an SDL window with an OpenGL 3.3 context, starts a game session and runs the frame loop
 * until something asks it to stop. Each pass turns SDL events into pointer and key calls on both
 * the engine's Input and the UI router, steps the engine, draws the 3D view, and lays labels,
 * widgets and the developer overlay on top through Dear ImGui. The same loop serves normal play,
 * fixed-length runs with a screenshot, and benchmarks, which differ in how time advances and when
 * it ends. Setup order matters: window, context, GLEW, ImGui, renderer, then engine, with teardown
 * in reverse.
 */
#include "app/window/WindowMain.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <vector>

#include "app/lib/Autopilot.h"
#include "app/lib/GameRegistry.h"
#include "app/lib/Runner.h"
#include "app/window/GlRenderer.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlAudio.h"
#include "app/window/SdlHaptics.h"
#include "app/window/UiRenderer.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/UIEventRouter.h"

namespace hc::app {
namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by offset, so those runs of Key must stay consecutive
// and in SDL's order; SDL_SCANCODE_C, for example, lands two past Key::A. Scancodes name physical
// positions, so WASD stays in place on other keyboard layouts.
Key KeyFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // SDL orders zero after nine, outside the 1 to 9 range above, so it needs its own case.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    default:
      return Key::Unknown;
  }
}

// The developer's free camera (F2): WASD to move, Q/E down and up, arrows to turn, Shift for speed.
struct FlyCamera {
  bool active = false;
  Vec3 position{0, 10, -10};
  float yaw = 0, pitch = 30;
  // Starts from the given view so that switching cameras does not jump. Inverting the view gives
  // the camera's world matrix, whose third column is the forward axis in this left-handed setup.
  void Begin(const ViewSetup& from) {
    active = true;
    position = from.eye;
    const Mat4 inv = glm::inverse(from.view);
    const Vec3 fwd = glm::normalize(Vec3(inv[2]));
    yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
    // Positive pitch looks down, hence the minus: a forward y of -0.5 gives 30 degrees. The clamp
    // keeps rounding from pushing asin outside its domain and producing NaN.
    pitch = glm::degrees(std::asin(std::clamp(-fwd.y, -1.f, 1.f)));
  }
  void Update(const Input& in, float dt) {
    // This is the distance for one frame, not a rate: at 0.1 s it is 1.5 units, or 6 with Shift.
    const float speed = (in.GetKey(Key::LeftShift) ? 60.f : 15.f) * dt;
    if (in.GetKey(Key::Left)) yaw -= 90 * dt;
    if (in.GetKey(Key::Right)) yaw += 90 * dt;
    if (in.GetKey(Key::Up)) pitch -= 60 * dt;
    if (in.GetKey(Key::Down)) pitch += 60 * dt;
    // Stopping short of 90 degrees keeps the camera from tipping over the vertical, where yaw
    // would lose its meaning.
    pitch = std::clamp(pitch, -89.f, 89.f);
    const Quat q = QuatFromEuler(pitch, yaw, 0);
    const Vec3 fwd = q * kForward, right = q * kRight;
    if (in.GetKey(Key::W)) position += fwd * speed;
    if (in.GetKey(Key::S)) position -= fwd * speed;
    if (in.GetKey(Key::D)) position += right * speed;
    if (in.GetKey(Key::A)) position -= right * speed;
    // E and Q move along the world's vertical whatever the pitch, unlike WASD, which follow the
    // view.
    if (in.GetKey(Key::E)) position.y += speed;
    if (in.GetKey(Key::Q)) position.y -= speed;
  }
  ViewSetup View(int w, int h) const {
    ViewSetup v;
    const Quat q = QuatFromEuler(pitch, yaw, 0);
    // Builds the camera's placement in the world first, then inverts it, because a view matrix
    // maps world to camera.
    Mat4 world = glm::mat4_cast(q);
    world[3] = Vec4(position, 1.f);
    v.view = glm::inverse(world);
    // Left-handed with depth from -1 to 1, as OpenGL clips by default. A window of zero height
    // falls back to an aspect of 1 instead of dividing by zero.
    v.projection = glm::perspectiveLH_NO(glm::radians(60.f), h > 0 ? float(w) / h : 1.f, 0.3f, 2000.f);
    v.eye = position;
    v.valid = true;
    return v;
  }
};

// Nearest-rank percentile. The vector is taken by value so sorting leaves the caller's samples in
// frame order.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // With 5 samples and p = 0.5, ceil(2.5) is 3, less 1 gives index 2, the middle value. At p = 0
  // nothing is subtracted, since the unsigned index would wrap below zero.
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - (p > 0 ? 1 : 0));
  return v[i];
}

}  // namespace

// Returns 1 when the window, OpenGL, the renderer or the screenshot fails, 2 when the session
// cannot start, and 0 otherwise.
int RunWindow(const AppOptions& o) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "headcount: cannot open a window (%s); use --headless, or xvfb-run without a display\n",
                 SDL_GetError());
    return 1;
  }
  // Sound is optional: a machine without an audio device still gets a window, and the flag only
  // decides whether an SdlAudio is tried later.
  const bool audioOk = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Stops SDL from also reporting touches as mouse events, which would deliver each finger twice,
  // once here and once through the finger events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

  // These attributes only affect windows and contexts created afterwards, so they must come before
  // the first open().
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Multisampling smooths edges on a graphics card; on a software renderer it costs several times
  // the frame, so a first plain window finds out which one this is.
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  // The sample count is part of the window's pixel format, so changing it means a new window, not
  // just a new context. On return either both window and gl are set or both are null.
  auto open = [&](int samples) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow("Headcount", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (window && !gl) {
      SDL_DestroyWindow(window);
      window = nullptr;
    }
    return gl != nullptr;
  };
  auto close = [&] {
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    gl = nullptr;
    window = nullptr;
  };
  if (open(0) && o.msaa) {
    // Creating the context also made it current, so the driver can be asked for its name already.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string r = name ? name : "";
    const bool software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                          r.find("Software") != std::string::npos || r.find("swrast") != std::string::npos;
    if (!software) {
      close();
      // Falls back to a plain window when the driver refuses four samples.
      if (!open(4)) open(0);
    }
  }
  // Catches both a failed first window and a failed reopening, since each leaves gl null.
  if (!gl) {
    std::fprintf(stderr, "headcount: cannot open an OpenGL 3.3 window (%s)\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_MakeCurrent(window, gl);
  const bool measuring = o.benchRender;
  // A benchmark must not wait for the display, or frame times would reflect the refresh rate
  // rather than the work done.
  SDL_GL_SetSwapInterval(o.vsync && !measuring ? 1 : 0);
  // Lets GLEW load entry points in a core profile even where the driver does not list them as
  // extensions.
  glewExperimental = GL_TRUE;
  const GLenum glewStatus = glewInit();
  // GLEW reports a missing GLX display only after loading the OpenGL functions, so the context is
  // usable, for instance on a Wayland desktop.
  if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
    std::fprintf(stderr, "headcount: cannot load OpenGL (%s)\n",
                 reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    return 1;
  }
  // GLEW's start-up queries can leave errors queued in a core profile; draining them keeps later
  // glGetError checks from blaming the wrong call.
  while (glGetError() != GL_NO_ERROR) {
  }
  const std::string glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("OpenGL renderer: " + glRenderer);
  glEnable(GL_MULTISAMPLE);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Keeps ImGui from writing its window layout to a file in the working directory.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 330 core");

  int exitCode = 0;
  {
    // The renderer and UI live in this inner block so that their destructors run before the OpenGL
    // context is deleted below.
    GlRenderer renderer;
    std::string error;
    if (!renderer.Init(&error)) {
      std::fprintf(stderr, "headcount: %s\n", error.c_str());
      exitCode = 1;
    }
    UiRenderer ui;
    ui.LoadFonts();

    // After a renderer failure an empty session is used, so the exit code stays 1 and the play
    // block is skipped.
    Session session = exitCode ? Session{} : StartSession(o, false);
    if (!exitCode && !session.engine) {
      std::fprintf(stderr, "headcount: %s\n", session.error.c_str());
      exitCode = 2;
    }
    if (!exitCode) {
      Engine& engine = *session.engine;
      SdlHaptics* haptics = nullptr;
      {
        auto h = std::make_unique<SdlHaptics>();
        // The engine takes ownership; this borrowed pointer serves only to forward controller
        // events and must not be used after the engine is reset.
        haptics = h.get();
        engine.SetHaptics(std::move(h));
      }
      if (audioOk) {
        auto a = std::make_unique<SdlAudio>();
        if (a->ok()) engine.SetAudio(std::move(a));
      }
      Input& input = engine.input();
      UIEventRouter router(engine.scene());
      FlyCamera fly;
      Autopilot autopilot;
      bool overlay = false, paused = false, running = true;
      // Such runs step a fixed 1/60 s and ignore pausing, so the result does not depend on the
      // machine's speed or the window's state.
      const bool fixedFrames = o.frames >= 0 || !o.screenshot.empty();
      // An explicit frame count wins, a screenshot alone runs 60 frames, and -1 means no limit.
      const int frameLimit = o.frames >= 0 ? o.frames : (!o.screenshot.empty() ? 60 : -1);
      int framesRun = 0;
      // Maps SDL's finger ids to small pointer ids starting at 1, because the router knows the
      // mouse as pointer 0.
      std::map<SDL_FingerID, int> fingers;
      SDL_FingerID primaryFinger = -1;
      std::vector<double> frameMs, stepMs, renderMs;
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      const auto benchStart = Clock::now();
      auto benchBegin = benchStart;
      bool benchWarm = false;

      while (running) {
        const auto frameStart = Clock::now();
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        SDL_GetWindowSize(window, &ww, &wh);
        // On a high-density display events come in window units but drawing is in pixels. With 600
        // units over 1200 pixels sy is 2, and a mouse y of 100 becomes 1200 - 200 = 1000, measured
        // from the bottom.
        const float sx = ww > 0 ? float(dw) / ww : 1.f, sy = wh > 0 ? float(dh) / wh : 1.f;
        auto toScreen = [&](float x, float y) { return Vec2(x * sx, dh - y * sy); };
        input.SetScreenSize(dw, dh);
        router.SetScreenSize(Vec2(dw, dh));

        SDL_Event ev;
        // While minimised, sleeps up to 100 ms for an event instead of spinning.
        const bool wait = paused && !fixedFrames && !measuring;
        bool got = wait ? SDL_WaitEventTimeout(&ev, 100) : SDL_PollEvent(&ev);
        while (got) {
          ImGui_ImplSDL2_ProcessEvent(&ev);
          // Guards presses only. Releases and moves always go through, so a press begun in the
          // game still ends if the pointer is over the overlay by then.
          const bool imguiMouse = overlay && ImGui::GetIO().WantCaptureMouse;
          switch (ev.type) {
            case SDL_QUIT:
              running = false;
              break;
            case SDL_WINDOWEVENT:
              if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) paused = true;
              if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN)
                paused = false;
              // Keys and buttons released in another window send no event here and would otherwise
              // seem held for good.
              if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.ReleaseAll();
                router.CancelAll();
              }
              break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
              const bool down = ev.type == SDL_KEYDOWN;
              // Auto-repeat is skipped so that holding a toggle key switches it once.
              if (down && !ev.key.repeat) {
                if (ev.key.keysym.scancode == SDL_SCANCODE_F11) {
                  const bool fs = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                  SDL_SetWindowFullscreen(window, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                if (ev.key.keysym.scancode == SDL_SCANCODE_F3) overlay = !overlay;
                if (ev.key.keysym.scancode == SDL_SCANCODE_F2) {
                  if (fly.active)
                    fly.active = false;
                  else
                    fly.Begin(renderer.lastView());
                }
              }
              if (!ev.key.repeat) input.SetKey(KeyFromScancode(ev.key.keysym.scancode), down);
              break;
            }
            case SDL_MOUSEBUTTONDOWN:
              if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || imguiMouse) break;
              input.PointerDown(toScreen(ev.button.x, ev.button.y));
              router.PointerDown(toScreen(ev.button.x, ev.button.y), 0);
              break;
            case SDL_MOUSEBUTTONUP:
              if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
              input.PointerUp(toScreen(ev.button.x, ev.button.y));
              router.PointerUp(toScreen(ev.button.x, ev.button.y), 0);
              break;
            case SDL_MOUSEMOTION:
              if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
              input.PointerMove(toScreen(ev.motion.x, ev.motion.y));
              router.PointerMove(toScreen(ev.motion.x, ev.motion.y), 0);
              break;
            case SDL_MOUSEWHEEL:
              input.AddScroll(Vec2(ev.wheel.preciseX, ev.wheel.preciseY));
              break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
              // SDL gives finger positions as fractions of the window, so they scale straight to
              // pixels and need no sx or sy.
              const Vec2 p(ev.tfinger.x * dw, dh - ev.tfinger.y * dh);
              if (ev.type == SDL_FINGERDOWN) {
                // Takes the lowest free id: if fingers 1 and 2 are down and 1 lifts, the next
                // finger gets 1 again.
                int id = 1;
                while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
                fingers[ev.tfinger.fingerId] = id;
                // Input follows a single finger while the router sees them all. When that finger
                // lifts, one already down is not promoted; the next new touch takes over.
                if (primaryFinger < 0) {
                  primaryFinger = ev.tfinger.fingerId;
                  input.PointerDown(p);
                }
                input.SetTouchCount(static_cast<int>(fingers.size()));
                router.PointerDown(p, id);
              } else if (auto it = fingers.find(ev.tfinger.fingerId); it != fingers.end()) {
                if (ev.type == SDL_FINGERMOTION) {
                  if (ev.tfinger.fingerId == primaryFinger) input.PointerMove(p);
                  router.PointerMove(p, it->second);
                } else {
                  // The id is read through the iterator, so this must precede the erase.
                  router.PointerUp(p, it->second);
                  fingers.erase(it);
                  if (ev.tfinger.fingerId == primaryFinger) {
                    input.PointerUp(p);
                    primaryFinger = -1;
                  }
                  input.SetTouchCount(static_cast<int>(fingers.size()));
                }
              }
              break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
              if (haptics) haptics->OnDeviceEvent(ev);
              break;
            default:
              break;
          }
          got = SDL_PollEvent(&ev);
        }
        if (!running) break;
        if (paused && !fixedFrames && !measuring) {
          // Moving the clock along while paused keeps the first frame after restoring from getting
          // the whole pause as its dt.
          last = Clock::now();
          continue;
        }

        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (fixedFrames) dt = 1.f / 60.f;
        // Uses the capped time so one long frame cannot throw the camera far.
        if (fly.active) fly.Update(input, std::min(dt, 0.1f));

        // Runs before the autopilot, which acts through the router and needs this frame's layout.
        router.UpdateLayout();
        if (o.bot) {  // the autopilot taps to start and steers with the same pointer a player uses
          if (framesRun >= 2 && GameWaitsForStart()) TapToStart();
          autopilot.Play(engine.scene(), router, dt);
        }
        const auto stepStart = Clock::now();
        engine.Step(dt);
        ++framesRun;
        const auto renderStart = Clock::now();

        renderer.Render(engine.scene(), dw, dh, fly.active ? fly.View(dw, dh) : ViewSetup{}, engine.time().time());
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        // ImGui draw calls are legal only between NewFrame and Render. Labels take the view just
        // rendered, so they follow the fly camera too.
        ui.DrawLabels(engine.scene(), renderer.lastView(), dw, dh);
        ui.DrawWidgets(engine.scene(), dw, dh);
        if (overlay) {
          ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
          ImGui::Begin("Developer", &overlay, ImGuiWindowFlags_AlwaysAutoResize);
          ImGui::Text("%.1f fps (%.2f ms)", ImGui::GetIO().Framerate, 1000.f / std::max(1.f, ImGui::GetIO().Framerate));
          ImGui::Text("draw calls %d, instances %d, triangles %d", renderer.stats().drawCalls,
                      renderer.stats().instances, renderer.stats().triangles);
          ImGui::Text("objects %zu, game time %.1f s", engine.scene().objectCount(), engine.time().time());
          ImGui::Text("%s", glRenderer.c_str());
          ImGui::Text("F2 fly camera%s, F11 fullscreen", fly.active ? " (on: WASD QE, arrows)" : "");
          ImGui::End();
        }
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        const bool lastFrame = frameLimit >= 0 && framesRun >= frameLimit;
        // Captured before the swap, since the back buffer's contents are undefined afterwards.
        if (lastFrame && !o.screenshot.empty()) {
          std::string err;
          if (WriteScreenshot(o.screenshot, dw, dh, &err)) {
            Log::Info("screenshot written to " + o.screenshot);
          } else {
            std::fprintf(stderr, "headcount: %s\n", err.c_str());
            exitCode = 1;
          }
        }
        SDL_GL_SwapWindow(window);
        const auto frameEnd = Clock::now();

        if (measuring) {
          // The first second warms caches and the shader compiler; then measure.
          if (!benchWarm && frameEnd - benchStart > std::chrono::seconds(1)) {
            benchWarm = true;
            benchBegin = frameEnd;
          } else if (benchWarm) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
            stepMs.push_back(std::chrono::duration<double, std::milli>(renderStart - stepStart).count());
            renderMs.push_back(std::chrono::duration<double, std::milli>(frameEnd - renderStart).count());
            if (std::chrono::duration<double>(frameEnd - benchBegin).count() >= o.benchSeconds) running = false;
          }
        }
        if (lastFrame || engine.quitRequested()) running = false;
        // Paces the loop when nothing else does. At a target of 60 the budget is 16.67 ms, so a
        // frame that took 10 ms sleeps 6, the fraction being cut off.
        if (!measuring && engine.time().targetFrameRate > 0 && !o.vsync) {
          const double budget = 1.0 / engine.time().targetFrameRate;
          const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
          if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
      }
      if (measuring) {
        nlohmann::json j = {{"width", 0}, {"height", 0}};
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        j["width"] = dw;
        j["height"] = dh;
        j["renderer"] = glRenderer;
        j["frames"] = frameMs.size();
        j["frameMedianMs"] = Percentile(frameMs, 0.5);
        j["frameP99Ms"] = Percentile(frameMs, 0.99);
        j["stepMedianMs"] = Percentile(stepMs, 0.5);
        j["renderMedianMs"] = Percentile(renderMs, 0.5);
        j["drawCalls"] = renderer.stats().drawCalls;
        j["instances"] = renderer.stats().instances;
        j["triangles"] = renderer.stats().triangles;
        std::printf("%s\n", j.dump().c_str());
      } else if (o.json) {
        std::printf("%s\n", Summarize(engine, session.scene).dump().c_str());
      }
      // Destroys the engine, and the audio and haptics it owns, while SDL and the OpenGL context
      // are still alive.
      session.engine.reset();
    }
  }
  // ImGui's OpenGL backend frees GPU objects here, so it has to go while the context still exists.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}

}  // namespace hc::app
