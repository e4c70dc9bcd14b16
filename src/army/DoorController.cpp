#include "army/DoorController.h"

#include "army/ArmyBody.h"
#include "army/ArmyLinks.h"
#include "army/CharacterParent.h"
#include "army/DoorOperator.h"
#include "army/DoorSystem.h"
#include "core/SFXMenager.h"
#include "platform/Log.h"
#include "platform/render/WorldLabel.h"

namespace hc {

void DoorController::OnEnable() {
  if (!doorSystem) doorSystem = GetComponentInParent<DoorSystem>();
  if (WorldLabel* t = text.Get()) t->SetText(DoorOperator::GetDoorText(doorType, static_cast<float>(doorValue)));
}

void DoorController::CharacterOnTrigger(CharacterParent& characterParent) {
  if (isTriggered) return;
  isTriggered = true;
  // The other panel of the gate was passed in the same step.
  if (DoorSystem* gate = doorSystem.Get(); gate && gate->isDisabled) return;
  ArmyBody::SetCollidersEnabled(gameObject(), false);
  if (DoorOperator::IsInvalid(doorType, static_cast<float>(doorValue))) {
    Log::Warning("army: gate panel " + gameObject().name() + " divides by 0; it only sinks");
  } else {
    characterParent.StartDoorSpawnCoroutine(DoorOperator::GetResultDiff(
        doorType, static_cast<float>(characterParent.characterCount), static_cast<float>(doorValue)));
  }
  if (DoorSystem* gate = doorSystem.Get()) gate->SetDisable();
  ArmyLinks::Get().haptic(ArmyHaptic::Medium);
  // The chime of a gate that adds or multiplies; a losing gate only sinks its soldiers.
  if (doorType == DoorType::Add || doorType == DoorType::Multiply) SFXMenager::Play(SoundCue::Correct);
}

}  // namespace hc
