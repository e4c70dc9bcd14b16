/*
 * Polls the sibling input component in each physics step and forwards a scaled request to the
 * crowd.
 */
#include "army/SwerveMovement.h"

#include "army/CharacterParent.h"
#include "army/SwerveInputSystem.h"
#include "platform/Engine.h"

namespace hc {

void SwerveMovement::Awake() { _swerveInputSystem = GetComponent<SwerveInputSystem>(); }

void SwerveMovement::FixedUpdate() {
  float deltaX = 0.f;
  // At a 0.02 s step and speed 0.5, a 10 pixel move requests 0.02 x 0.5 x 10 = 0.1.
  if (canMove && _swerveInputSystem)
    deltaX = Engine::Get().time().deltaTime() * swerveSpeed * _swerveInputSystem->MoveFactorX();
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->SetHorizontalMovement(deltaX, 0.f);
}

// Sends the zero at once instead of leaving it to the next physics step.
void SwerveMovement::StopPlayer() {
  canMove = false;
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->SetHorizontalMovement(0.f, 0.f);
}

}  // namespace hc
