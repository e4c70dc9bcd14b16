#include "platform/render/ParticleEffect.h"

#include "platform/Engine.h"

namespace hc {

void ParticleEffect::Showing() {
  listed_.SetRunning(isActiveAndEnabled() && (playing_ || (stoppedFor_ >= 0 && stoppedFor_ < kFadeSeconds)));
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
  if (playing_) {
    elapsed_ += dt;
    if (!loop && elapsed_ >= duration) Stop();
  } else if (stoppedFor_ >= 0 && stoppedFor_ < kFadeSeconds) {
    stoppedFor_ += dt;
    elapsed_ += dt;
    if (stoppedFor_ >= kFadeSeconds) Showing();  // faded away
  } else {
    // Nothing shows until the next Play: a crowd's idle muzzle flashes leave the update pass.
    SleepUpdates();
  }
}

}  // namespace hc
