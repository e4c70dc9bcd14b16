#include "platform/render/ParticleEffect.h"

#include <limits>
#include <utility>

#include "platform/Engine.h"

namespace hc {

float ParticleEffect::BurstLife(std::string_view kind, bool looping) {
  if (looping || kind == EffectNames::kFire || kind == EffectNames::kSmoke)
    return std::numeric_limits<float>::infinity();
  // The lives the front-end gives each kind's particles, with their random part at its largest.
  static constexpr std::pair<const char*, float> kLives[] = {
      {EffectNames::kMuzzleFlash, 0.08f}, {EffectNames::kBlood, 0.85f}, {EffectNames::kSparks, 0.65f},
      {EffectNames::kConfetti, 2.6f},     {EffectNames::kCoins, 2.6f},  {EffectNames::kDust, 1.1f}};
  for (const auto& [name, life] : kLives)
    if (kind == name) return life;
  return 1.f;  // explosions, and unknown kinds drawn as explosions
}

void ParticleEffect::Showing() {
  burstLife_ = burstLife();
  listed_.SetRunning(isActiveAndEnabled() && (playing_ || (stoppedFor_ >= 0 && stoppedFor_ < kFadeSeconds)) &&
                     !(elapsed_ > burstLife_));
}

void ParticleEffect::Play() {
  WakeUpdates();
  playing_ = true;
  elapsed_ = 0;
  stoppedFor_ = -1;
  burstSeed_ = burstSeed_ * 1664525u + 1013904223u + slot();
  Showing();
}

void ParticleEffect::Stop() {
  // A second Stop must not restart the fade-out count.
  if (!playing_) return;
  playing_ = false;
  stoppedFor_ = 0;
}

void ParticleEffect::OnEnable() {
  WakeUpdates();  // it may have been put away while its particles faded
  if (playOnEnable)
    Play();
  else
    Showing();
}

void ParticleEffect::OnDisable() { listed_.SetRunning(false); }

void ParticleEffect::Update() {
  const float dt = Engine::Get().time().deltaTime();
  const bool hadParticles = !(elapsed_ > burstLife_);
  if (playing_) {
    elapsed_ += dt;
    if (!loop && elapsed_ >= duration) Stop();
  } else if (stoppedFor_ >= 0 && stoppedFor_ < kFadeSeconds) {
    stoppedFor_ += dt;
    elapsed_ += dt;
    if (stoppedFor_ >= kFadeSeconds) {
      Showing();  // faded away
      return;
    }
  } else {
    // Nothing shows until the next Play: a crowd's idle muzzle flashes leave the update pass.
    SleepUpdates();
    return;
  }
  if (hadParticles && elapsed_ > burstLife_) Showing();  // the burst's last particle has gone
}

}  // namespace hc
