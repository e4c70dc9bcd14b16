/*
 * Reads a preference keyed by the object's name at Start, so objects that share a name also share
 * the one showing.
 */
#include "combat/GunSystem.h"

#include <string>

#include "core/PrefConstants.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace hc {

void GunSystem::Start() {
  Preferences& prefs = Engine::Get().prefs();
  const std::string key = PrefConstants::NewStatus(gameObject().name());
  GameObject* badge = newObject.Get();
  if (prefs.GetInt(key, 0) != 0) {
    if (badge) badge->SetActive(false);
    return;
  }
  if (badge) badge->SetActive(true);
  prefs.SetInt(key, 1);
}

}  // namespace hc
