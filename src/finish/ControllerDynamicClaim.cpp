/*
 * Picks tag or money icons for the claim panel from one switch read at Awake, passing over icons
 * that are unset or gone.
 */
#include "finish/ControllerDynamicClaim.h"

#include "core/RemoteConfigManager.h"
#include "platform/Engine.h"
#include "platform/RemoteSettings.h"

namespace hc {
namespace {
void Show(const Ref<GameObject>& icon, bool visible) {
  if (GameObject* go = icon.Get()) go->SetActive(visible);
}
}  // namespace

bool ControllerDynamicClaim::IdleLevelEndActive() {
  // A live manager decides even when its value is false; the store is not asked then.
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance.Get()) return remote->isIdleLevelEndActive;
  if (!Engine::Exists()) return false;
  return Engine::Get().remoteSettings().GetBool("idle_is_active", false);
}

void ControllerDynamicClaim::Awake() {
  const bool idle = IdleLevelEndActive();
  Show(tagIcon, idle);
  Show(tagRWIcon, idle);
  Show(moneyIcon, !idle);
  Show(moneyRWIcon, !idle);
}

}  // namespace hc
