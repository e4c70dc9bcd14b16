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
  // Loops `clip` at `volume` under everything else, replacing the loop playing; "" stops it.
  virtual void PlayLoop(const std::string& clip, float volume = 1.f) { (void)clip, (void)volume; }
  // A paused output is silent and its clips hold their place until it resumes (an advertisement
  // covers the game).
  virtual void SetPaused(bool paused) { (void)paused; }
  // A muted output is silent and drops new one-shots (the player switched sound off).
  virtual void SetMuted(bool muted) { (void)muted; }
  // False for the silent default and for a front-end that found no audio device.
  virtual bool available() const { return false; }
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  // A pulse of the given strength in [0, 1] for `seconds`.
  virtual void Pulse(float strength, float seconds) { (void)strength, (void)seconds; }
  // A device that can play pulses is connected.
  virtual bool available() const { return false; }
};

}  // namespace hc
