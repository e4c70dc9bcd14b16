#include "combat/GunController.h"

#include <algorithm>
#include <string>

#include "army/CharacterParent.h"
#include "combat/BulletKinds.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hc {

void GunController::CharacterOnTrigger(CharacterParent& characterParent) {
  // The crowd may touch the pick-up again before it is gone at the end of the frame.
  if (isTriggered) return;
  isTriggered = true;
  int gun = GunID;
  if (gun < 0 || gun >= kBulletTypeCount) {
    gun = std::clamp(gun, 0, kBulletTypeCount - 1);
    Log::Warning("GunController: pick-up \"" + gameObject().name() + "\" gives weapon " + std::to_string(GunID) +
                 ", outside 0-12; weapon " + std::to_string(gun) + " is given");
  }
  characterParent.SetFireSystem(gun);
  gameObject().scene().Destroy(&gameObject());
}

}  // namespace hc
