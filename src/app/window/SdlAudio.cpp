/*
 * Builds short mono clips as float samples in the constructor, then plays them through an SDL
 * callback. PlayOneShot queues a voice that points into clips_, and SDL's audio thread enters
 * through Callback, where Mix sums the voices and drops the finished ones. Both threads use
 * voices_, so it is touched only under the device lock. clips_ is filled before the device opens
 * and must stay unchanged afterwards, because the voices keep pointers to its vectors.
 */
#include "app/window/SdlAudio.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Log.h"

namespace hc::app {
namespace {
constexpr float kTau = 6.2831853f;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A note with a quick attack and an exponential decay.
void Tone(std::vector<float>& out, int rate, float start, float length, float freq, float amp, float decay,
          float freqSlide = 0.f, bool square = false) {
  const size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
  // Grows the clip but never shrinks it, and samples are added rather than assigned, so notes can
  // overlap. In "correct", the second note starts at 0.09 s, while the first still sounds, and
  // extends the clip to about 0.39 s.
  if (out.size() < s0 + n) out.resize(s0 + n, 0.f);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    // The 4 ms ramp starts the note from zero, which avoids a click.
    const float env = std::min(1.f, t / 0.004f) * std::exp(-t * decay);
    // Summing the phase step by step keeps the wave continuous while the pitch slides. The "fail"
    // clip starts at 330 Hz and, at -300 Hz per second, ends 0.5 s later near 180 Hz.
    phase += kTau * (freq + freqSlide * t) / rate;
    float v = std::sin(phase);
    if (square) v = v > 0 ? 0.6f : -0.6f;
    out[s0 + i] += v * amp * env;
  }
}

void Noise(std::vector<float>& out, int rate, float start, float length, float amp, float decay, float lowpass) {
  const size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
  if (out.size() < s0 + n) out.resize(s0 + n, 0.f);
  // The fixed seed makes the noise identical on each run. It must not be zero, since xorshift
  // would then produce only zeros.
  uint32_t x = 0x12345678u;
  float y = 0;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    const float w = static_cast<float>(x & 0xFFFF) / 32768.f - 1.f;
    // One-pole low-pass: a lowpass of 1 would pass the noise unchanged, and smaller values make it
    // duller.
    y += (w - y) * lowpass;
    const float t = static_cast<float>(i) / rate;
    out[s0 + i] += y * amp * std::min(1.f, t / 0.002f) * std::exp(-t * decay);
  }
}
}  // namespace

SdlAudio::SdlAudio() {
  const int r = rate_;
  {  // correct: two rising notes
    auto& c = clips_["correct"];
    Tone(c, r, 0.f, 0.18f, 880.f, 0.35f, 14.f);
    Tone(c, r, 0.09f, 0.3f, 1318.5f, 0.35f, 10.f);
  }
  {  // fail: a falling buzz
    auto& c = clips_["fail"];
    Tone(c, r, 0.f, 0.5f, 330.f, 0.25f, 5.f, -300.f, true);
  }
  {  // winner: a major arpeggio and a held chord
    auto& c = clips_["winner"];
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) Tone(c, r, i * 0.11f, 0.5f, notes[i], 0.25f, 6.f);
    for (float f : {523.25f, 659.25f, 783.99f}) Tone(c, r, 0.45f, 0.9f, f, 0.16f, 3.f);
  }
  {  // car crash: a noise burst with a low thump
    auto& c = clips_["carcrash"];
    Noise(c, r, 0.f, 0.7f, 0.6f, 6.f, 0.35f);
    Tone(c, r, 0.f, 0.3f, 70.f, 0.5f, 12.f, -40.f);
  }
  {  // gun: a short crack
    auto& c = clips_["gun"];
    Noise(c, r, 0.f, 0.12f, 0.45f, 40.f, 0.8f);
  }
  {  // coin: two high blips
    auto& c = clips_["coin"];
    Tone(c, r, 0.f, 0.08f, 1975.5f, 0.25f, 25.f, 0.f, true);
    Tone(c, r, 0.07f, 0.25f, 2637.f, 0.25f, 12.f, 0.f, true);
  }
  {  // hit: a dull thud
    auto& c = clips_["hit"];
    Tone(c, r, 0.f, 0.2f, 140.f, 0.5f, 20.f, -200.f);
    Noise(c, r, 0.f, 0.06f, 0.2f, 50.f, 0.2f);
  }
  // Aliases are full copies under lower-case keys. A new clip or alias also needs an entry in
  // ClipNames, which is a separate hand-kept list.
  clips_["click"] = clips_["coin"];
  clips_["win"] = clips_["winner"];
  clips_["crash"] = clips_["carcrash"];
  clips_["shoot"] = clips_["gun"];

  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // Passing 0 for allowed changes makes SDL convert to the hardware's format, so Mix can rely on
  // mono floats at rate_.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  // SDL opens devices paused, so the callback starts only here.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing stops the callback before the clips and voices it reads are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

std::vector<std::string> SdlAudio::ClipNames() {
  return {"Correct", "Fail", "Winner", "CarCrash", "Gun", "Coin", "Hit", "Click", "Win", "Crash", "Shoot"};
}

void SdlAudio::PlayOneShot(const std::string& clip, float volume) {
  if (!device_) return;
  const std::string key = Lower(clip);
  auto it = clips_.find(key);
  if (it == clips_.end()) {
    // Warns once per name, whatever its case, since the key is already lower-cased.
    if (!warned_[key]) Log::Warning("no sound clip named \"" + clip + "\"");
    warned_[key] = true;
    return;
  }
  SDL_LockAudioDevice(device_);
  // At 32 voices a new sound is dropped and the playing ones continue.
  if (voices_.size() < 32) voices_.push_back({&it->second, 0, std::clamp(volume, 0.f, 1.f)});
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  // SDL gives the length in bytes: 2048 bytes are 512 mono float samples. It holds the device lock
  // during the callback, so Mix takes none.
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.f);
  for (Voice& v : voices_) {
    // pos never passes the clip's size, so the unsigned subtraction cannot wrap.
    const size_t n = std::min<size_t>(frames, v.clip->size() - v.pos);
    for (size_t i = 0; i < n; ++i) out[i] += (*v.clip)[v.pos + i] * v.volume;
    v.pos += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.clip->size(); });
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);  // soft limit when many overlap
}

}  // namespace hc::app
