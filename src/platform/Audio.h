#pragma once
// Sound and haptic outputs. The game names what to play; a front-end supplies a real output, the
// defaults do nothing (headless runs, tests).

#include <string>

namespace hc {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays a one-shot clip by name; overlapping plays mix.
  virtual void PlayOneShot(const std::string& clip, float volume = 1.f) { (void)clip, (void)volume; }
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  // A pulse of the given strength in [0, 1] for `seconds`.
  virtual void Pulse(float strength, float seconds) { (void)strength, (void)seconds; }
};

}  // namespace hc
