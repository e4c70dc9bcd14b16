#pragma once
// Sound through SDL2: one-shot clips synthesised in code at start-up, mixed so overlapping plays
// sound together. Clip names are matched without regard to case.

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace hc::app {

class SdlAudio : public AudioOutput {
 public:
  SdlAudio();
  ~SdlAudio() override;
  bool ok() const { return device_ != 0; }
  void PlayOneShot(const std::string& clip, float volume = 1.f) override;
  // The clip names known (and aliases).
  static std::vector<std::string> ClipNames();

 private:
  static void Callback(void* self, Uint8* stream, int len);
  void Mix(float* out, int frames);
  struct Voice {
    const std::vector<float>* clip;
    size_t pos;
    float volume;
  };
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  std::map<std::string, std::vector<float>> clips_;
  std::vector<Voice> voices_;
  std::map<std::string, bool> warned_;
};

}  // namespace hc::app
