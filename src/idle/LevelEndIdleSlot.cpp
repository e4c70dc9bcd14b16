/*
 * Provides what every payment zone shares: the lock image, the opening effect with its
 * notification, and progress stored per key and building kind. Writing only sets the preference,
 * so the caller decides when to save.
 */
#include "idle/LevelEndIdleSlot.h"

#include <climits>

#include "idle/IdlePlayerController.h"
#include "idle/IdleStore.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/render/ParticleEffect.h"

namespace hc {

void LevelEndIdleSlot::Start() {
  // A player assigned beforehand is kept.
  if (!player) player = IdlePlayerController::Instance;
}

void LevelEndIdleSlot::SetNewSlot(int newCost, float, bool, const std::string&) { unlockPrice = newCost; }

void LevelEndIdleSlot::OpenLockImage() {
  if (GameObject* g = lockImage.Get()) g->SetActive(true);
}

void LevelEndIdleSlot::CloseLockImage() {
  if (GameObject* g = lockImage.Get()) g->SetActive(false);
}

void LevelEndIdleSlot::SlotOpened() {
  if (ParticleEffect* p = onOpenParticle.Get()) p->Play();
  OnSlotOpened.Raise(*this);
}

std::string LevelEndIdleSlot::ProgressKey(const std::string& key, IdleBuildingType type) {
  // The key "camp" with kind number 2 gives "camp2progress". Changing this format would orphan
  // progress already stored.
  return key + std::to_string(static_cast<int>(type)) + "progress";
}

int LevelEndIdleSlot::GetSlotProggression(IdleBuildingType type, const std::string& key, int price) {
  // A negative price is treated as 0, so the allowed range never turns upside down.
  return IdleStore::ReadInt(Engine::Get().prefs(), ProgressKey(key, type), 0, price < 0 ? 0 : price, 0);
}

void LevelEndIdleSlot::SetSlotProggression(IdleBuildingType type, const std::string& key, int value) {
  Engine::Get().prefs().SetInt(ProgressKey(key, type), value);
}

}  // namespace hc
