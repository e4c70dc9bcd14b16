/*
 * Ties a trigger volume to the nearest level system at or above it: Awake searches once, and the
 * first Trigger call activates what was found.
 */
#include "obstacles/SystemTrigger.h"

#include "obstacles/IGameSystem.h"
#include "obstacles/SystemRecords.h"

namespace hc {

void SystemTrigger::Awake() {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (dynamic_cast<IGameSystem*>(c.get())) {
        system_ = c.get();
        return;
      }
  LogSystemProblem(gameObject(), "its trigger has no level system above it; the trigger does nothing");
}

// The reference is to a Component, so the interface is reached by a cast, which gives null for
// null.
IGameSystem* SystemTrigger::gameSystem() const { return dynamic_cast<IGameSystem*>(system_.Get()); }

void SystemTrigger::CharacterOnTrigger(CharacterParent&) { Trigger(); }

void SystemTrigger::Trigger() {
  if (isTriggered) return;
  // Set before Activate, so a nested call to Trigger from there returns at once.
  isTriggered = true;
  if (IGameSystem* system = gameSystem()) system->Activate();
}

}  // namespace hc
