#pragma once
// Sound through SDL2: the game's synthesised clips (platform/Synth.h) mixed in SDL's audio
// callback. Without an audio device the game runs silent (one log line).

#include <SDL2/SDL.h>

#include <string>

#include "platform/Audio.h"
#include "platform/Synth.h"

namespace hc::app {

class SdlAudio : public AudioOutput {
 public:
  SdlAudio();
  ~SdlAudio() override;
  bool ok() const { return device_ != 0; }
  bool available() const override { return ok(); }
  void PlayOneShot(const std::string& clip, float volume = 1.f) override;
  void PlayLoop(const std::string& clip, float volume = 1.f) override;
  void SetPaused(bool paused) override;
  void SetMuted(bool muted) override;

 private:
  static void Callback(void* self, Uint8* stream, int len);
  SDL_AudioDeviceID device_ = 0;
  synth::Mixer mixer_;
};

}  // namespace hc::app
