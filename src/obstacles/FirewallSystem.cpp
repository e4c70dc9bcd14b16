/*
 * Runs a fire wall's single burst: the first enable starts a routine that fires the guns volley by
 * volley, while saving and loading carry just the trigger volume's placement.
 */
#include "obstacles/FirewallSystem.h"

#include "obstacles/FirewallGun.h"
#include "obstacles/SystemRecords.h"

namespace hc {

void FirewallSystem::EnableSystem() {
  if (isEnabled) return;
  isEnabled = true;
  StartRoutine(Volleys());
}

Routine FirewallSystem::Volleys() {
  for (int volley = 0; volley < kVolleys; ++volley) {
    // The guns are looked up afresh for each volley, so no gun pointer is held across the wait
    // below.
    for (FirewallGun* gun : gameObject().GetComponentsInChildren<FirewallGun>()) gun->Fire();
    co_await Wait(kVolleySeconds);
  }
}

void FirewallSystem::SaveData(LevelItemData& data) {
  if (const GameObject* trigger = triggerTransform.Get())
    data.gameSystemData = GameSystemData(trigger->transform());
  else
    data.gameSystemData = GameSystemData();
}

void FirewallSystem::LoadData(const LevelItemData& data) {
  if (!data.gameSystemData) return;
  if (GameObject* trigger = triggerTransform.Get())
    PlaceTrigger(trigger->transform(), *data.gameSystemData);
  else
    LogSystemProblem(gameObject(), "the fire wall has no trigger volume; its record's trigger placement is ignored");
}

}  // namespace hc
