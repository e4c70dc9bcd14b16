/*
 * Runs a lava spill as separate tweens that BoilThemAll starts together, each with its own timing.
 * Awake only logs references that are not set; BoilThemAll tests them again, so a lacking part
 * does not stop the others.
 */
#include "obstacles/Boiler.h"

#include "obstacles/SystemRecords.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "platform/render/ParticleEffect.h"

namespace hc {

void Boiler::Awake() {
  if (!boilerRotater || !onRotateTarget)
    LogSystemProblem(gameObject(), "the boiler has no tipping part; it does not tip");
  if (!lavaOnSpill || !lavaSpillTransform)
    LogSystemProblem(gameObject(), "the boiler has no spilt lava; nothing spills");
}

void Boiler::BoilThemAll() {
  Tween::DelayedCall(
      kEffectDelay,
      [this] {
        // Looked up when the delay ends, so a reference that is null by then just skips the
        // effect.
        if (GameObject* fx = liquidParticle.Get()) {
          fx->SetActive(true);
          if (ParticleEffect* effect = fx->GetComponent<ParticleEffect>()) effect->Play();
        }
      },
      this);
  GameObject* rotater = boilerRotater.Get();
  const GameObject* target = onRotateTarget.Get();
  if (rotater && target)
    Tween::LocalRotate(rotater->transform(), target->transform().localRotation(), kTipSeconds).SetEase(Ease::InOutQuad);
  GameObject* lava = lavaOnSpill.Get();
  const GameObject* spill = lavaSpillTransform.Get();
  if (lava && spill) {
    // The lava is switched on at once at its current size; growth and movement both run from 0.85
    // s to 4.85 s.
    lava->SetActive(true);
    Tween::Scale(lava->transform(), spill->transform().localScale(), kSpillSeconds)
        .SetDelay(kSpillDelay)
        .SetEase(Ease::OutQuad);
    Tween::Move(lava->transform(), spill->transform().position(), kSpillSeconds)
        .SetDelay(kSpillDelay)
        .SetEase(Ease::OutQuad);
  }
}

void Boiler::Update() {
  if (Engine::Get().input().GetKeyDown(Key::Space)) BoilThemAll();
}

}  // namespace hc
