#pragma once
// The game's own small synthesiser and mixer. Every clip is built in code at start-up from tones,
// noise bursts and envelopes, so the game ships no recorded sound. The mixer sums the voices
// playing, a looping bed under them, and limits softly so a burst of plays never clips; a front-end
// calls Mix from its audio callback (under its own lock).

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace hc::synth {

using Clip = std::vector<float>;  // mono samples in [-1, 1]

// The game's clips at `rate` samples per second, by lowercase name: "correct", "fail", "winner",
// "carcrash", "gun", "enemydeath", "soldierlost", "click", "coin", "loop".
std::map<std::string, Clip> BuildGameClips(int rate);

// Root mean square of `samples` (0 for none).
double Rms(const float* samples, size_t count);

class Mixer {
 public:
  explicit Mixer(int rate = 44100);

  int rate() const { return rate_; }
  // Clip names are matched without regard to case. False (logged once per name) for an unknown one.
  bool PlayOneShot(const std::string& clip, float volume);
  void PlayLoop(const std::string& clip, float volume);
  void SetPaused(bool paused) { paused_ = paused; }
  void SetMuted(bool muted);
  bool paused() const { return paused_; }
  bool muted() const { return muted_; }
  size_t voices() const { return voices_.size(); }
  bool HasClip(const std::string& clip) const;

  // Writes `frames` mono samples.
  void Mix(float* out, int frames);

  // At most this many one-shots sound at once; a play beyond it replaces the oldest voice.
  static constexpr size_t kMaxVoices = 24;

 private:
  struct Voice {
    const Clip* clip;
    size_t pos;
    float volume;
  };
  int rate_;
  std::map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  const Clip* loop_ = nullptr;
  size_t loopPos_ = 0;
  float loopVolume_ = 0;
  bool paused_ = false, muted_ = false;
  std::map<std::string, bool> warned_;
};

}  // namespace hc::synth
