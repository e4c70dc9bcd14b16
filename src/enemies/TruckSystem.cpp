/*
 * Holds an enemy truck back until its trigger is reached, and carries its settings to and from the
 * level record. The truck object stays inactive until Activate wakes it, once. Both references may
 * be empty: Awake reports that, and the other methods skip the part that is gone.
 */
#include "enemies/TruckSystem.h"

#include <cmath>

#include "enemies/EnemyTruckController.h"
#include "enemies/SetPieceRecords.h"
#include "enemies/SetPieceStats.h"

namespace hc {
namespace {

// One bad axis is enough to refuse the scale: (1, 0, 1) fails, and so does an infinite or NaN
// component.
bool PositiveScale(const Vec3& s) {
  return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x > 0.f && s.y > 0.f && s.z > 0.f;
}

}  // namespace

void TruckSystem::Awake() {
  ++SetPieceStats::Get().trucks;
  if (!enemyTruckController) LogSetPieceProblem("enemy truck " + gameObject().name() + " has no truck; nothing drives");
  if (!triggerTransform)
    LogSetPieceProblem("enemy truck " + gameObject().name() + " has no trigger; the truck never starts");
}

void TruckSystem::Activate() {
  if (activated_) return;
  EnemyTruckController* truck = enemyTruckController.Get();
  if (!truck) return;
  // Set only after the truck is found, so a call without one is neither remembered nor counted.
  activated_ = true;
  ++SetPieceStats::Get().trucksDriven;
  truck->gameObject().SetActive(true);
}

void TruckSystem::SaveData(LevelItemData& data) {
  EnemyTruckData d;
  if (const GameObject* trigger = triggerTransform.Get()) {
    const GameSystemData t(trigger->transform());
    d.triggerPos = t.triggerPos;
    d.triggerRot = t.triggerRot;
    d.triggerScale = t.triggerScale;
  }
  if (const EnemyTruckController* truck = enemyTruckController.Get()) {
    const Transform& t = truck->transform();
    d.enemyCount = truck->spawnCount;
    d.truckPos = t.position();
    d.truckRot = t.rotation();
    d.truckScale = t.localScale();
  }
  data.enemyTruckData = d;
}

void TruckSystem::LoadData(const LevelItemData& data) {
  // Without a record the template's trigger placement and passenger count stay.
  if (!data.enemyTruckData) return;
  const EnemyTruckData& d = *data.enemyTruckData;
  if (GameObject* trigger = triggerTransform.Get()) {
    Transform& t = trigger->transform();
    t.SetPosition(d.triggerPos);
    t.SetRotation(d.triggerRot);
    if (PositiveScale(d.triggerScale)) {
      t.SetLocalScale(d.triggerScale);
    } else {
      LogSetPieceProblem("enemy truck record: triggerScale is not above zero; the trigger keeps scale 1");
      t.SetLocalScale(Vec3(1.f));
    }
  }
  // With eight seats, a record asking for 20 gives 8 and one asking for -3 gives 1.
  if (EnemyTruckController* truck = enemyTruckController.Get())
    truck->spawnCount =
        ClampSetPieceCount("enemy truck", "enemyCount", d.enemyCount, 1, truck->MaxPassengers(), "the truck's seats");
}

}  // namespace hc
