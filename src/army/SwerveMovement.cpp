#include "army/SwerveMovement.h"

#include "army/CharacterParent.h"
#include "army/SwerveInputSystem.h"
#include "platform/Engine.h"

namespace hc {

void SwerveMovement::Awake() { _swerveInputSystem = GetComponent<SwerveInputSystem>(); }

void SwerveMovement::FixedUpdate() {
  float deltaX = 0.f;
  // Taken while steering is off too, so what was dragged then does not jump in when it comes on.
  const float moved = _swerveInputSystem ? _swerveInputSystem->TakeMovementX() : 0.f;
  if (canMove) deltaX = Engine::Get().time().deltaTime() * swerveSpeed * moved;
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->SetHorizontalMovement(deltaX, 0.f);
}

// Sends the zero at once instead of leaving it to the next physics step.
void SwerveMovement::StopPlayer() {
  canMove = false;
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->SetHorizontalMovement(0.f, 0.f);
}

}  // namespace hc
