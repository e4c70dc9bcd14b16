#include "idle/ControllerIdleTutorial.h"

#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"

namespace hc {

int ControllerIdleTutorial::Stage() const {
  const Preferences& prefs = Engine::Get().prefs();
  if (prefs.GetInt(PrefConstants::BuiltBarrack, 0) == 0) return 0;
  if (prefs.GetInt(PrefConstants::CompletedTutorial2, 0) == 0) return 1;
  return 2;
}

void ControllerIdleTutorial::Apply(int stage) {
  stage_ = stage;
  for (size_t i = 0; i < bushAreas.size(); ++i) {
    BushAreaController* b = bushAreas[i].Get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;  // chopped already
    const bool open = stage >= 2 || static_cast<int>(i) == stage;
    if (open)
      b->EnableBushArea();
    else if (!b->disabledForVisit)
      b->DisableBushArea();
  }
}

void ControllerIdleTutorial::Start() { Apply(Stage()); }

// Two stored flags, read once a frame while the guidance is on; nothing once it is over.
void ControllerIdleTutorial::Update() {
  if (stage_ >= 2) return;
  if (const int s = Stage(); s != stage_) Apply(s);
}

}  // namespace hc
