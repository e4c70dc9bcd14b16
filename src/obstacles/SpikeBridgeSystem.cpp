/*
 * Drops the spikes in timed pairs by handing their rigid bodies to physics, and moves the trigger
 * volume to and from the level record. DropSpikes starts the Drop routine, which calls Release for
 * each spike of a pair.
 */
#include "obstacles/SpikeBridgeSystem.h"

#include "obstacles/SystemRecords.h"
#include "platform/Rigidbody.h"

namespace hc {

void SpikeBridgeSystem::Awake() {
  if (spikes.empty()) LogSystemProblem(gameObject(), "the spike bridge has no spikes; nothing falls");
}

void SpikeBridgeSystem::DropSpikes() { StartRoutine(Drop()); }

void SpikeBridgeSystem::Release(GameObject* spike) {
  if (!spike) return;
  if (Rigidbody* rb = spike->GetComponent<Rigidbody>()) {
    // A kinematic body ignores gravity, so both settings are needed for a fall.
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
  }
}

Routine SpikeBridgeSystem::Drop() {
  // The spikes as the call found them (the list is the template's; a spike gone is skipped).
  const size_t pairs = spikes.size() / 2;
  // The size is read again after each wait in case the list has shrunk. Five spikes give two
  // pairs, (0, 1) and (2, 3).
  for (size_t k = 0; k < pairs && 2 * k + 1 < spikes.size(); ++k) {
    Release(spikes[2 * k].Get());
    Release(spikes[2 * k + 1].Get());
    if (k + 1 < pairs) co_await Wait(kPairSeconds);
  }
}

void SpikeBridgeSystem::SaveData(LevelItemData& data) {
  if (const GameObject* trigger = triggerTransform.Get())
    data.gameSystemData = GameSystemData(trigger->transform());
  else
    data.gameSystemData = GameSystemData();
}

void SpikeBridgeSystem::LoadData(const LevelItemData& data) {
  if (!data.gameSystemData) return;
  if (GameObject* trigger = triggerTransform.Get())
    PlaceTrigger(trigger->transform(), *data.gameSystemData);
  else
    LogSystemProblem(gameObject(), "the spike bridge has no trigger volume; its record's trigger placement is ignored");
}

}  // namespace hc
