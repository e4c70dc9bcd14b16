/*
 * Publishes the scene's manager directory and fills in what was not set beforehand: two managers
 * from its own object on waking, the idle controller by a scene scan that is cached once it
 * succeeds.
 */
#include "core/ManagerLocator.h"

#include "core/EventManager.h"
#include "core/StatsManager.h"
#include "platform/Engine.h"

namespace hc {

void ManagerLocator::Awake() {
  Instance = this;
  if (!eventManager) eventManager = GetComponent<EventManager>();
  if (!statsManager) statsManager = GetComponent<StatsManager>();
}

IIdleAreaController* ManagerLocator::IdleArea() {
  if (!idleAreaController) {
    for (Component* c : Engine::Get().scene().FindObjectsOfType<Component>(true))
      if (dynamic_cast<IIdleAreaController*>(c)) {
        idleAreaController = c;
        break;
      }
  }
  return dynamic_cast<IIdleAreaController*>(idleAreaController.Get());
}

}  // namespace hc
