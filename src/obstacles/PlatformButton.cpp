/*
 * Turns the first touch of a "Player" collider into a single press: the event goes out first, then
 * the colliders go off and the plate sinks.
 */
#include "obstacles/PlatformButton.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/StringConstants.h"
#include "platform/Collider.h"
#include "platform/Tween.h"

namespace hc {
void PlatformButton::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void PlatformButton::HandleTrigger(GameObject& other) {
  if (other.CompareTag(StringConstants::Player)) Press();
}

void PlatformButton::Press() {
  if (isActivated) return;
  // Set before the event is raised, so a listener that calls Press again returns at once.
  isActivated = true;
  buttonEvent.Raise();
  // The plate's colliders, straight from its component list (a press mid-run allocates nothing).
  for (const auto& c : gameObject().components())
    if (Collider* collider = c->AsCollider()) collider->SetEnabled(false);
  Tween::LocalMoveY(transform(), kPressedHeight, kPressSeconds).SetEase(Ease::Linear);
  EventManager::Log("push_button_tapped", GameManager::ShownLevel());
}

}  // namespace hc
