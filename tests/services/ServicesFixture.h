#pragma once
// The game scene with the service glue, a recording audio output and haptics.

#include <memory>
#include <string>
#include <vector>

#include "core/SessionTestSupport.h"
#include "platform/Audio.h"
#include "services/ControllerAds.h"

namespace hc::test {

struct RecordingAudio : AudioOutput {
  void PlayOneShot(const std::string& clip, float) override { shots.push_back(clip); }
  void PlayLoop(const std::string& clip, float) override { loop = clip; }
  void SetPaused(bool p) override { paused = p; }
  void SetMuted(bool m) override { muted = m; }
  bool available() const override { return true; }
  std::vector<std::string> shots;
  std::string loop;
  bool paused = false, muted = false;
};

struct RecordingHaptics : Haptics {
  void Pulse(float strength, float seconds) override { pulses.push_back({strength, seconds}); }
  bool available() const override { return true; }
  std::vector<std::pair<float, float>> pulses;
};

struct ServicesSession : Session {
  explicit ServicesSession(const std::string& remoteJson = "{}") : Session(remoteJson) {
    RegisterServices();
    auto a = std::make_unique<RecordingAudio>();
    audio = a.get();
    engine.SetAudio(std::move(a));
    auto h = std::make_unique<RecordingHaptics>();
    haptics = h.get();
    engine.SetHaptics(std::move(h));
  }
  // Runs frames of 1/60 s until `seconds` of frame time have passed (the ad card counts these).
  void RunFrames(double seconds) { engine.Run(static_cast<int>(seconds * 60.0 + 0.5)); }
  RecordingAudio* audio = nullptr;
  RecordingHaptics* haptics = nullptr;
};

}  // namespace hc::test
