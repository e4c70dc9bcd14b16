#pragma once
// The engine: owns the scene, time, routines, tweens, physics, navigation, input and the services
// the game reaches through the engine layer. One Engine exists at a time; game code reaches it
// through Engine::Get(). Step() runs one frame in the order written in docs/engine.md.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace hc {

class TweenManager;
class PhysicsWorld;
class NavigationWorld;
class Input;
class Preferences;
class RemoteSettings;
class Analytics;
class AudioOutput;
class Haptics;

// What the game may ask about the device it runs on.
struct DeviceInfo {
  int systemMemoryMB = 8192;
  int processorFrequencyMHz = 3000;
  std::string platform = "Linux";
  bool isMobile = false;
};

struct EngineOptions {
  uint64_t seed = 1;
  // Folder for the preference store, analytics and the log; empty keeps everything in memory
  // (tests) and writes nothing.
  std::string dataDir;
  // Remote settings file; empty means none (every value falls back to its default).
  std::string remoteSettingsFile;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. Only valid while one exists.
  static Engine& Get();
  static bool Exists();

  // One frame of `unscaledDelta` real seconds (clamped to Time::kMaxDelta).
  void Step(float unscaledDelta);
  // Where the frames' time goes, summed per pass while profiling is on (benchmarks); off by default,
  // when Step reads no clock.
  struct StepProfile {
    double fixedUpdate = 0, physics = 0, contacts = 0, fixedRoutines = 0;
    double starts = 0, update = 0, navigation = 0, routines = 0, tweens = 0, lateUpdate = 0, destroys = 0;
    long long frames = 0;
  };
  void SetProfiling(bool on) { profiling_ = on; }
  const StepProfile& profile() const { return profile_; }
  void ResetProfile() { profile_ = StepProfile{}; }
  // Runs `frames` frames of a fixed delta (headless, tests).
  void Run(int frames, float delta = 1.f / 60.f);
  // Runs frames until `seconds` of scaled game time have passed.
  void RunSeconds(double seconds, float delta = 1.f / 60.f);

  const EngineOptions& options() const { return options_; }
  Time& time() { return time_; }
  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  NavigationWorld& navigation() { return *navigation_; }
  Input& input() { return *input_; }
  Preferences& prefs() { return *prefs_; }
  RemoteSettings& remoteSettings() { return *remote_; }
  Analytics& analytics() { return *analytics_; }
  AudioOutput& audio() { return *audio_; }
  Haptics& haptics() { return *haptics_; }
  DeviceInfo& device() { return device_; }

  // Front-ends plug in real outputs; the defaults play and vibrate nothing.
  void SetAudio(std::unique_ptr<AudioOutput> audio);
  void SetHaptics(std::unique_ptr<Haptics> haptics);
  // Quit was asked for (the window closes, a headless run stops).
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  EngineOptions options_;
  Time time_;
  RoutineScheduler routines_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavigationWorld> navigation_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<RemoteSettings> remote_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<Haptics> haptics_;
  DeviceInfo device_;
  bool quitRequested_ = false;
  bool profiling_ = false;
  StepProfile profile_;
};

}  // namespace hc
