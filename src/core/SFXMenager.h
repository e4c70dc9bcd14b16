#pragma once
// The game's sound effects, honouring the "Sound" setting. The four effects of the level screens
// (correct, fail, winner, car crash) and the run's own sounds: gate passed, soldier lost at a
// hazard, shots and enemy deaths, button taps, money, and a quiet background loop.
//
// A crowd of thousands fires and dies many times a frame, so each cue is rate-limited: a cue that
// played less than its gap ago (real time) is dropped. Everything goes to the engine's audio output;
// with "Sound" off the output is muted and the loop stopped.

#include <array>
#include <string>
#include <vector>

#include "core/SessionHooks.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

enum class SoundCue { Correct, Fail, Winner, CarCrash, Gun, EnemyDeath, SoldierLost, Click, Coin, Count };

class SFXMenager : public Component {
 public:
  // The first one created; a later one does not replace it.
  static inline Ref<SFXMenager> instance;

  // Clip names by effect index: 0 correct, 1 fail, 2 winner, 3 not used, 4 car crash.
  std::vector<std::string> SoundList{"correct", "fail", "winner", "", "carcrash"};
  float loopVolume = 0.35f;

  void PlayCorrectSound() { PlayIndex(0); }
  void PlayFailSound() { PlayIndex(1); }
  void PlayWinnerSound() { PlayIndex(2); }
  void PlayCarCrashSound() { PlayIndex(4); }

  // Plays a cue through the instance (nothing when none exists), rate-limited.
  static void Play(SoundCue cue);
  // The clip, volume and minimum gap of each cue.
  struct CueSettings {
    const char* clip;
    float volume;
    float gap;  // seconds
  };
  static const CueSettings& Settings(SoundCue cue);

  // Plays counted and dropped by the rate limit (tests, the debug overlay).
  int played(SoundCue cue) const { return played_[Index(cue)]; }
  int dropped(SoundCue cue) const { return dropped_[Index(cue)]; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static size_t Index(SoundCue cue) { return static_cast<size_t>(cue); }
  void PlayIndex(size_t index);
  void PlayCue(SoundCue cue);
  void ApplySoundSetting(bool force);

  static constexpr size_t kCues = static_cast<size_t>(SoundCue::Count);
  std::array<double, kCues> lastPlay_{};
  std::array<int, kCues> played_{}, dropped_{};
  int soundOn_ = -1;  // the setting last applied to the output (-1: none yet)
  Notification<EventTypes, int>::Token stateToken_ = 0;
  Notification<>::Token clickToken_ = 0;
};

}  // namespace hc
