/*
 * Start() builds one endless tween that swings the bound part and calls Smash() each time it
 * reaches the bottom.
 */
#include "obstacles/HammerObstacle.h"

namespace hc {

void HammerObstacle::Start() {
  ReserveEffect(smashParticle, 1);  // one smash shows at a time
  hammer_.Bind(hammerObject.Get());
  if (!hammer_.part) return;
  Tween::Sequence()
      .Append(hammer_.To(Vec3(90.f, 0.f, 0.f), kSlamSeconds, Ease::InQuart, this))
      .AppendCallback([this] { Smash(); })
      .AppendInterval(kPauseSeconds)
      .Append(hammer_.To(Vec3(0.f), kSlamSeconds, Ease::InOutQuad, this))
      .AppendInterval(kPauseSeconds)
      .SetLoops(-1)
      .SetTarget(this);
}

void HammerObstacle::Smash() {
  const GameObject* at = particleSpawnT.Get();
  // Without a spawn point the effect appears at the obstacle's own position.
  SpawnEffect(smashParticle, at ? at->transform().position() : transform().position());
}

}  // namespace hc
