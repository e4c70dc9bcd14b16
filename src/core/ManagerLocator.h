#pragma once
// A directory of four managers of the game scene. Code that reaches them through the locator checks
// that the locator exists.

#include "core/SessionHooks.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class EventManager;
class StatsManager;

class ManagerLocator : public Component {
 public:
  static inline Ref<ManagerLocator> Instance;

  Ref<EventManager> eventManager;
  Ref<StatsManager> statsManager;
  Ref<Component> airSupportController;
  Ref<Component> idleAreaController;  // a component implementing IIdleAreaController

  // The idle base controller; looked up in the scene when none was set.
  IIdleAreaController* IdleArea();

 protected:
  void Awake() override;
};

}  // namespace hc
