/*
 * Switches a stand on or off with its building's level and reports the avatar stepping on and off
 * it. Awake prepares the prices and the initial state, Start replays the current building levels
 * and then listens for level-ups, and both routes end in SetWorking. isUIOpen pairs the two
 * notifications: an interaction is raised only while it is false and a leave only while it is
 * true.
 */
#include "idle/NPCController.h"

#include <string>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "idle/IdleBuildingSite.h"
#include "idle/IdleBuildingType.h"
#include "idle/IdleMapController.h"
#include "idle/IdlePlayerController.h"
#include "platform/Collider.h"
#include "platform/Engine.h"

namespace hc {

void NPCController::Awake() {
  for (NPCUpgrade& u : upgradeData.npcUpgrades) u.SetUpgradeOnStart(Engine::Get().remoteSettings());
  SetWorking(isExistingNPC);
}

void NPCController::Start() {
  // The subscription below reports only later level-ups, so buildings that already stand are read
  // here first.
  if (IdleMapController* map = IdleMapController::Instance.Get())
    for (const auto& b : map->upgraderBuildings)
      if (const IdleBuildingSite* s = b.Get()) OnBuildingUpgraded(static_cast<int>(s->type), s->buildingID, s->level);
  // The callback holds a Ref and tests it on each call instead of relying on a raw this pointer.
  Ref<NPCController> self(this);
  levelToken_ = IdleBuildingSite::OnBuildingLevelUp.Subscribe([self](IdleBuildingSite& s) {
    if (NPCController* n = self.Get()) n->OnBuildingUpgraded(static_cast<int>(s.type), s.buildingID, s.level);
  });
}

void NPCController::OnDisable() {
  IdleBuildingSite::OnBuildingLevelUp.Unsubscribe(levelToken_);
  levelToken_ = 0;
  Leave();
}

void NPCController::OnBuildingUpgraded(int buildingType, int upgradeId, int level) {
  if (isExistingNPC || upgradeData.npcUpgrades.empty()) return;
  // Only the sum is compared, so type 2 with id 1 and type 3 with id 0 count as the same building.
  if (buildingType + upgradeId != upgradeData.bindedBuildingType + upgradeData.npcUpgrades.front().upgradeId) return;
  SetWorking(level > 0);
}

void NPCController::SetWorking(bool on) {
  working_ = on;
  if (Collider* c = npcCollider.Get()) c->SetEnabled(on);
  if (GameObject* m = currentNPC.Get()) m->SetActive(on);
  // A stand that stops working also closes its panel, as its collider is now off.
  if (!on) Leave();
}

void NPCController::OnTriggerEnter(Collider& other) {
  if (!working_ || isUIOpen || !other.gameObject().GetComponent<IdlePlayerController>()) return;
  isUIOpen = true;
  OnPlayerInteraction.Raise(*this);
  EventManager::Log("idle_npc_UI_openning", GameManager::ShownLevel(),
                    {{"building_type",
                      std::string(IdleBuildingName(static_cast<IdleBuildingType>(upgradeData.bindedBuildingType)))}});
}

void NPCController::OnTriggerExit(Collider& other) {
  if (other.gameObject().GetComponent<IdlePlayerController>()) Leave();
}

void NPCController::Leave() {
  // Several paths end here; the flag keeps a second call from raising OnPlayerLeave again.
  if (!isUIOpen) return;
  isUIOpen = false;
  OnPlayerLeave.Raise(*this);
}

}  // namespace hc
