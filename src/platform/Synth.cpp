#include "platform/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/Log.h"

namespace hc::synth {
namespace {
constexpr float kTau = 6.2831853f;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A note with a quick attack and an exponential decay; `freqSlide` bends it (Hz per second).
void Tone(Clip& out, int rate, float start, float length, float freq, float amp, float decay, float freqSlide = 0.f,
          bool square = false) {
  const size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
  if (out.size() < s0 + n) out.resize(s0 + n, 0.f);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    // A short fade at the end as well, so a note cut by its length does not click.
    const float tail = std::min(1.f, (length - t) / 0.01f);
    const float env = std::min(1.f, t / 0.004f) * std::exp(-t * decay) * tail;
    phase += kTau * std::max(20.f, freq + freqSlide * t) / rate;
    float v = std::sin(phase);
    if (square) v = v > 0 ? 0.6f : -0.6f;
    out[s0 + i] += v * amp * env;
  }
}

// Low-passed white noise with the same envelope (cracks, crashes, thuds).
void Noise(Clip& out, int rate, float start, float length, float amp, float decay, float lowpass, uint32_t seed) {
  const size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
  if (out.size() < s0 + n) out.resize(s0 + n, 0.f);
  uint32_t x = seed | 1u;
  float y = 0;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    const float w = static_cast<float>(x & 0xFFFF) / 32768.f - 1.f;
    y += (w - y) * lowpass;
    const float t = static_cast<float>(i) / rate;
    const float tail = std::min(1.f, (length - t) / 0.01f);
    out[s0 + i] += y * amp * std::min(1.f, t / 0.002f) * std::exp(-t * decay) * tail;
  }
}

// The background bed: a soft bass line and a plucked figure over four bars of 120 beats a minute,
// every note ending inside the bar so the loop joins without a click.
Clip BuildLoop(int rate) {
  Clip c(static_cast<size_t>(8.f * rate), 0.f);
  const float bass[4] = {110.f, 87.31f, 130.81f, 98.f};  // A2 F2 C3 G2
  const float pluck[4][3] = {
      {440.f, 523.25f, 659.25f}, {349.23f, 440.f, 523.25f}, {392.f, 523.25f, 659.25f}, {392.f, 493.88f, 587.33f}};
  for (int bar = 0; bar < 4; ++bar) {
    const float t0 = bar * 2.f;
    for (int beat = 0; beat < 4; ++beat) Tone(c, rate, t0 + beat * 0.5f, 0.45f, bass[bar], 0.22f, 5.f);
    for (int step = 0; step < 8; ++step) Tone(c, rate, t0 + step * 0.25f, 0.22f, pluck[bar][step % 3], 0.07f, 14.f);
  }
  c.resize(static_cast<size_t>(8.f * rate));
  return c;
}

}  // namespace

std::map<std::string, Clip> BuildGameClips(int rate) {
  std::map<std::string, Clip> clips;
  {  // correct (a gate that helps): two rising notes
    auto& c = clips["correct"];
    Tone(c, rate, 0.f, 0.18f, 880.f, 0.35f, 14.f);
    Tone(c, rate, 0.09f, 0.3f, 1318.5f, 0.35f, 10.f);
  }
  {  // fail: a falling buzz
    auto& c = clips["fail"];
    Tone(c, rate, 0.f, 0.6f, 330.f, 0.25f, 4.f, -300.f, true);
  }
  {  // winner: a major arpeggio and a held chord
    auto& c = clips["winner"];
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) Tone(c, rate, i * 0.11f, 0.5f, notes[i], 0.25f, 6.f);
    for (float f : {523.25f, 659.25f, 783.99f}) Tone(c, rate, 0.45f, 1.2f, f, 0.16f, 2.5f);
  }
  {  // car crash: a noise burst with a low thump
    auto& c = clips["carcrash"];
    Noise(c, rate, 0.f, 0.7f, 0.6f, 6.f, 0.35f, 0x12345678u);
    Tone(c, rate, 0.f, 0.3f, 70.f, 0.5f, 12.f, -40.f);
  }
  {  // gun: a short crack
    auto& c = clips["gun"];
    Noise(c, rate, 0.f, 0.1f, 0.35f, 45.f, 0.8f, 0x9e3779b9u);
    Tone(c, rate, 0.f, 0.05f, 220.f, 0.15f, 60.f, -1500.f);
  }
  {  // an enemy falls: a pop and a short drop
    auto& c = clips["enemydeath"];
    Tone(c, rate, 0.f, 0.16f, 520.f, 0.25f, 18.f, -2200.f);
    Noise(c, rate, 0.f, 0.05f, 0.15f, 60.f, 0.5f, 0x85ebca6bu);
  }
  {  // a soldier lost to a hazard: a dull thud
    auto& c = clips["soldierlost"];
    Tone(c, rate, 0.f, 0.2f, 140.f, 0.5f, 20.f, -200.f);
    Noise(c, rate, 0.f, 0.06f, 0.2f, 50.f, 0.2f, 0xc2b2ae35u);
  }
  {  // a button tap: one short blip
    auto& c = clips["click"];
    Tone(c, rate, 0.f, 0.06f, 1568.f, 0.22f, 35.f);
  }
  {  // money: two high blips
    auto& c = clips["coin"];
    Tone(c, rate, 0.f, 0.08f, 1975.5f, 0.22f, 25.f, 0.f, true);
    Tone(c, rate, 0.07f, 0.25f, 2637.f, 0.22f, 12.f, 0.f, true);
  }
  clips["loop"] = BuildLoop(rate);
  return clips;
}

double Rms(const float* samples, size_t count) {
  if (count == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / count);
}

Mixer::Mixer(int rate) : rate_(rate), clips_(BuildGameClips(rate)) { voices_.reserve(kMaxVoices); }

bool Mixer::HasClip(const std::string& clip) const { return clips_.count(Lower(clip)) > 0; }

bool Mixer::PlayOneShot(const std::string& clip, float volume) {
  const std::string key = Lower(clip);
  auto it = clips_.find(key);
  if (it == clips_.end()) {
    if (!warned_[key]) Log::Warning("no sound clip named \"" + clip + "\"");
    warned_[key] = true;
    return false;
  }
  if (muted_) return true;
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({&it->second, 0, std::clamp(volume, 0.f, 1.f)});
  return true;
}

void Mixer::PlayLoop(const std::string& clip, float volume) {
  if (clip.empty()) {
    loop_ = nullptr;
    return;
  }
  auto it = clips_.find(Lower(clip));
  if (it == clips_.end() || it->second.empty()) {
    PlayOneShot(clip, 0.f);  // logs the unknown name once
    loop_ = nullptr;
    return;
  }
  if (loop_ != &it->second) loopPos_ = 0;
  loop_ = &it->second;
  loopVolume_ = std::clamp(volume, 0.f, 1.f);
}

void Mixer::SetMuted(bool muted) {
  muted_ = muted;
  if (muted) voices_.clear();
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.f);
  if (paused_ || frames <= 0) return;
  if (!muted_) {
    for (Voice& v : voices_) {
      const size_t n = std::min<size_t>(static_cast<size_t>(frames), v.clip->size() - v.pos);
      for (size_t i = 0; i < n; ++i) out[i] += (*v.clip)[v.pos + i] * v.volume;
      v.pos += n;
    }
    if (loop_) {
      const Clip& c = *loop_;
      for (int i = 0; i < frames; ++i) {
        out[i] += c[loopPos_] * loopVolume_;
        if (++loopPos_ >= c.size()) loopPos_ = 0;
      }
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.clip->size(); });
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);  // soft limit when many overlap
}

}  // namespace hc::synth
