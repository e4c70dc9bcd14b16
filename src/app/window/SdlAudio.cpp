/*
 * Opens a mono float output device and feeds it from one mixer that two threads use. SDL's audio
 * thread pulls samples through Callback, while the public methods change what plays, holding SDL's
 * device lock so that the callback cannot run in between. Without a device they return at once.
 */
#include "app/window/SdlAudio.h"

#include "platform/Log.h"

namespace hc::app {

SdlAudio::SdlAudio() : mixer_(44100) {
  SDL_AudioSpec want{}, have{};
  want.freq = mixer_.rate();
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // The last 0 allows no change of format, so SDL converts where the hardware differs and Callback
  // can count on mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("no sound: no audio device (") + SDL_GetError() + "); the game runs silent");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing stops the callback before mixer_ is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::PlayOneShot(const std::string& clip, float volume) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.PlayOneShot(clip, volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::PlayLoop(const std::string& clip, float volume) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.PlayLoop(clip, volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetPaused(bool paused) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.SetPaused(paused);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetMuted(bool muted) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.SetMuted(muted);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  // The length is in bytes: 2048 of them are 512 samples.
  static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

}  // namespace hc::app
