/*
 * Keeps a building's level, its payment zone and the stored progress in step. Awake loads the
 * level, then OnEnable shows the model and prices the zone. A filled zone leads to Opened, which
 * raises the level, saves it together with the cleared progress, tells the listeners and asks for
 * the next price. GiveZonePrice locks the zone instead once Cap is reached, and a passed phase
 * runs that choice again.
 */
#include "idle/IdleBuildingSite.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleRemotes.h"
#include "idle/IdleStore.h"
#include "idle/LevelEndIdleMoneySlot.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace hc {

void IdleBuildingSite::Awake() {
  level =
      IdleStore::ReadInt(Engine::Get().prefs(), PrefConstants::IdleBuildingLevel(static_cast<int>(type)), 0, 1000, 0);
}

// Falls back to 3 without an area controller or a current map. On the last map, the infinite
// upgrade remote lifts the cap to 1000.
int IdleBuildingSite::Cap() const {
  const IdleAreaController* area = IdleAreaController::Instance.Get();
  if (!area) return 3;
  const IdleRemotes* r = area->idleRemotes.Get();
  if (r && r->isInfiniteUpgradeActive && area->IsLastMap()) return 1000;
  const IdleMap* map = const_cast<IdleAreaController*>(area)->GetCurrentMap();
  return map ? map->neededUpgradeLevel : 3;
}

// Compares with >= so that a stored level above the present cap still counts as capped.
bool IdleBuildingSite::IsMaxLevel() const { return level >= Cap(); }

int IdleBuildingSite::NextPrice() const {
  const IdleAreaController* area = IdleAreaController::Instance.Get();
  const IdleRemotes* r = area ? area->idleRemotes.Get() : nullptr;
  // Without remotes the price depends on the kind alone: the bank (3) costs 65 at any level.
  if (!r) return 50 + 5 * static_cast<int>(type);
  return r->Price(static_cast<int>(type), level);
}

void IdleBuildingSite::OnEnable() {
  if (GameObject* m = model.Get()) m->SetActive(IsOpen());
  Ref<IdleBuildingSite> self(this);
  token_ = LevelEndIdleSlot::OnSlotOpened.Subscribe([self](LevelEndIdleSlot& slot) {
    if (IdleBuildingSite* s = self.Get()) s->Opened(slot);
  });
  // A passed phase raises the cap: a capped building gets the price of its current level.
  mapToken_ = IdleAreaController::OnMapPassed.Subscribe([self](const IdleMap&) {
    if (IdleBuildingSite* s = self.Get()) s->GiveZonePrice(0.f, false);
  });
  GiveZonePrice(0.f, false);
}

void IdleBuildingSite::OnDisable() {
  LevelEndIdleSlot::OnSlotOpened.Unsubscribe(token_);
  IdleAreaController::OnMapPassed.Unsubscribe(mapToken_);
}

void IdleBuildingSite::GiveZonePrice(float delay, bool reset) {
  LevelEndIdleMoneySlot* z = zone.Get();
  if (!z) return;
  z->idleBuildingType = type;
  z->buildingID = buildingID;
  if (IsMaxLevel()) {
    z->locked = true;
    z->OpenLockImage();
    if (GameObject* m = z->slotSpriteBase.Get()) m->SetActive(false);
    return;
  }
  z->locked = false;
  z->CloseLockImage();
  z->SetNewSlot(NextPrice(), delay, reset, kProgressKey);
}

void IdleBuildingSite::Opened(LevelEndIdleSlot& slot) {
  // OnSlotOpened is shared by all slots, so a payment into another building's zone stops here.
  if (&slot != zone.Get()) return;
  level += 1;
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(PrefConstants::IdleBuildingLevel(static_cast<int>(type)), level);
  // The paid price is spent: the next one starts from nothing, in the same commit as the level.
  LevelEndIdleSlot::SetSlotProggression(type, kProgressKey, 0);
  if (type == IdleBuildingType::Barrack) prefs.SetInt(PrefConstants::BuiltBarrack, 1);
  prefs.Save();
  EventManager::Log("idle_building_upgrade", GameManager::ShownLevel(),
                    {{"building_type", std::string(IdleBuildingName(type))}, {"upgrade_level", level}});
  if (GameObject* m = model.Get()) m->SetActive(true);
  // The level is already saved here, so a listener that reads it from the preferences gets the new
  // number.
  OnLevelUp();
  OnBuildingLevelUp.Raise(*this);
  GiveZonePrice(3.f, true);
}

}  // namespace hc
