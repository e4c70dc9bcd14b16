#include "idle/ControllerIdleTutorial.h"

#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"

namespace hc {

void ControllerIdleTutorial::Start() {
  Preferences& prefs = Engine::Get().prefs();
  auto disable = [this](size_t i) {
    if (i < bushAreas.size())
      if (BushAreaController* b = bushAreas[i].Get(); b && b->gameObject().activeInHierarchy()) b->DisableBushArea();
  };
  if (prefs.GetInt(PrefConstants::BuiltBarrack, 0) == 0) {
    for (size_t i = 1; i < bushAreas.size(); ++i) disable(i);
  } else if (prefs.GetInt(PrefConstants::CompletedTutorial2, 0) == 0) {
    disable(0);
    for (size_t i = 2; i < bushAreas.size(); ++i) disable(i);
  }
}

}  // namespace hc
