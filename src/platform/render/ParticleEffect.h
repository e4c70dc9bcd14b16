#pragma once
// A particle effect at its object: blood, explosion, fire, smoke, sparks, confetti, ... named by
// `kind` (the front-end draws each kind procedurally from the time since Play, so an effect costs
// no simulation and replays identically). Plays for `duration` seconds, or forever with `loop`.

#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Listed.h"

namespace hc {

namespace EffectNames {
inline constexpr const char* kBlood = "Blood";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kSmoke = "Smoke";
inline constexpr const char* kSparks = "Sparks";
inline constexpr const char* kConfetti = "Confetti";
inline constexpr const char* kMuzzleFlash = "MuzzleFlash";
inline constexpr const char* kDust = "Dust";
inline constexpr const char* kCoins = "Coins";
}  // namespace EffectNames

class ParticleEffect : public Component {
 public:
  ParticleEffect() = default;
  explicit ParticleEffect(std::string kindName, float durationSeconds = 1.f, bool looping = false)
      : kind(std::move(kindName)), duration(durationSeconds), loop(looping) {}

  std::string kind = EffectNames::kExplosion;
  float duration = 1.f;
  bool loop = false;
  bool playOnEnable = true;
  Color color = Colors::kWhite;  // tint; white keeps the kind's own colours
  float size = 1.f;              // overall scale of the effect
  int count = 24;                // particles per burst (a looping effect keeps about this many alive)

  // Seconds the particles out at a Stop take to fade away.
  static constexpr float kFadeSeconds = 0.6f;

  void Play();
  void Stop();  // particles already out fade as they would
  bool isPlaying() const { return playing_; }
  // Seconds since Play (scaled game time).
  float elapsed() const { return elapsed_; }
  // Seconds since Stop, while the last particles fade out; negative while playing.
  float stoppedFor() const { return stoppedFor_; }
  // Changes on every Play so a front-end can vary each burst.
  uint32_t burstSeed() const { return burstSeed_; }
  // The longest a particle of one burst of this kind lives (from Play); a looping effect, fire and
  // smoke keep making particles, so theirs is endless. A burst whose particles have all gone no
  // longer shows, however long it still fades.
  float burstLife() const { return BurstLife(kind, loop); }
  static float BurstLife(std::string_view kind, bool looping);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
  float stoppedFor_ = -1;
  uint32_t burstSeed_ = 0;
  float burstLife_ = 0;  // burstLife() when it last started showing
  // Running while it shows (enabled on an active object, playing or fading, with particles out):
  // the renderer visits those alone, not the crowd's idle or spent muzzle flashes.
  void Showing();
  Listed<ParticleEffect> listed_{this};
};

}  // namespace hc
