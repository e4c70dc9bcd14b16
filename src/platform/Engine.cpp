/*
 * Builds the services, drives each frame through them in a fixed order and takes them down again.
 * Step begins the clock's frame, runs pending starts, then zero or more fixed steps, then the
 * per-frame passes, and leaves destroys and scene loads to the end. Components find the engine
 * through one global pointer, which is set early in construction and cleared last in destruction.
 */
#include "platform/Engine.h"

#include <chrono>
#include <cstdlib>

#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/DataFolder.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/RemoteSettings.h"
#include "platform/Tween.h"

namespace hc {
namespace {
Engine* gEngine = nullptr;
bool gEngineOwnsLogFile = false;  // the engine opened the data folder's log
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), routines_(time_) {
  if (gEngine) {
    // Objects of the first engine would outlive the services they unregister from.
    Log::Error("a second Engine was created while one exists; only one may exist at a time");
    std::abort();
  }
  gEngine = this;
  // Component::StartRoutine looks the scheduler up through this pointer and returns an empty
  // handle while it is null.
  RoutineScheduler::SetCurrent(&routines_);
  Random::Seed(options_.seed);
  prefs_ = std::make_unique<Preferences>();
  remote_ = std::make_unique<RemoteSettings>();
  analytics_ = std::make_unique<Analytics>();
  if (!options_.dataDir.empty()) {
    // The log goes first so that what the other services report lands in it.
    DataFolder folder(options_.dataDir);
    if (folder.Create()) {
      Log::SetFile(folder.LogPath());
      // Remembered so that the destructor resets the log file only when this engine set it.
      gEngineOwnsLogFile = true;
      prefs_->Open(folder.PrefsPath());
      analytics_->SetSink(std::make_unique<FileAnalyticsSink>(folder.AnalyticsPath()));
    }
  }
  if (!options_.remoteSettingsFile.empty()) remote_->LoadFile(options_.remoteSettingsFile);
  audio_ = std::make_unique<AudioOutput>();
  haptics_ = std::make_unique<Haptics>();
  input_ = std::make_unique<Input>();
  tweens_ = std::make_unique<TweenManager>();
  physics_ = std::make_unique<PhysicsWorld>();
  navigation_ = std::make_unique<NavigationWorld>();
  scene_ = std::make_unique<Scene>();
  scene_->SetClock(&time_);
}

Engine::~Engine() {
  // Objects go first (their destroy hooks may still use the services), then the systems.
  scene_->Clear();
  // Follows Clear, so routines and tweens begun by destroy hooks are ended too.
  routines_.StopAll();
  tweens_->KillAll();
  // Collider destructors call back into physics, so the scene has to be freed while physics_ and
  // gEngine are still valid.
  scene_.reset();
  navigation_.reset();
  physics_.reset();
  tweens_.reset();
  // Saved after the objects are gone, so that preferences written by their destroy hooks are
  // included.
  prefs_->Save();
  analytics_->SetSink(nullptr);  // writes the queued events
  if (gEngineOwnsLogFile) Log::SetFile("");
  gEngineOwnsLogFile = false;
  if (RoutineScheduler::Current() == &routines_) RoutineScheduler::SetCurrent(nullptr);
  if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::Get() { return *gEngine; }
bool Engine::Exists() { return gEngine != nullptr; }

void Engine::SetAudio(std::unique_ptr<AudioOutput> audio) {
  // Null restores the silent default, which keeps the reference returned by audio() valid.
  audio_ = audio ? std::move(audio) : std::make_unique<AudioOutput>();
}
void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) {
  haptics_ = haptics ? std::move(haptics) : std::make_unique<Haptics>();
}

namespace {

// Adds the time since the last lap to a pass's sum; reads no clock when profiling is off.
class PassTimer {
 public:
  explicit PassTimer(bool on) : on_(on) {
    if (on_) mark_ = Clock::now();
  }
  void Lap(double& into) {
    if (!on_) return;
    const Clock::time_point now = Clock::now();
    // Laps join without gaps: readings at 10, 12 and 17 ms add 2 to one pass and 5 to the next.
    into += std::chrono::duration<double, std::milli>(now - mark_).count();
    mark_ = now;
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool on_;
  Clock::time_point mark_{};
};

}  // namespace

void Engine::Step(float unscaledDelta) {
  // The switch is read once here, so a hook that changes profiling affects the timing from the
  // next frame on.
  PassTimer timer(profiling_);
  StepProfile& p = profile_;
  if (profiling_) ++p.frames;
  time_.BeginFrame(unscaledDelta);
  scene_->RunStarts();
  timer.Lap(p.starts);

  const int steps = time_.TakeFixedSteps();
  // With two steps due, FixedUpdate, physics, contacts and fixed routines all run once, then all
  // run again, before any Update.
  for (int i = 0; i < steps; ++i) {
    time_.EnterFixedStep();
    scene_->RunFixedUpdate();
    timer.Lap(p.fixedUpdate);
    physics_->Step(time_.fixedDeltaTime());
    timer.Lap(p.physics);
    physics_->DeliverContacts();
    timer.Lap(p.contacts);
    routines_.ResumeFixedPass();
    time_.LeaveFixedStep();
    timer.Lap(p.fixedRoutines);
  }

  scene_->RunStarts();  // objects created by physics callbacks start before their first Update
  timer.Lap(p.starts);
  scene_->RunUpdate();
  timer.Lap(p.update);
  navigation_->Update(time_.deltaTime());
  timer.Lap(p.navigation);
  routines_.ResumeFramePass();
  timer.Lap(p.routines);
  tweens_->Update(time_.deltaTime(), time_.unscaledDeltaTime());
  timer.Lap(p.tweens);
  scene_->RunLateUpdate();
  timer.Lap(p.lateUpdate);
  scene_->FlushDestroys();
  scene_->ProcessPendingLoad();
  input_->EndFrame();
  // This sum also covers the scene load and the end of the input frame.
  timer.Lap(p.destroys);
}

void Engine::Run(int frames, float delta) {
  // Quit is checked between frames: a frame under way finishes, and none runs if quit was already
  // requested.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(delta);
}

void Engine::RunSeconds(double seconds, float delta) {
  // The target is in game time, so the frame count follows the time scale. The small tolerance
  // below keeps a rounding shortfall from costing an extra frame.
  const double end = time_.time() + seconds;
  while (time_.time() + 1e-9 < end && !quitRequested_) Step(delta);
}

}  // namespace hc
