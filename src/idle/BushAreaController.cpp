/*
 * Runs a plot's life from covered to chopped. Awake closes a plot whose id is already stored,
 * TransformToActualBuilding stores the id and closes it, and both end in Close, which swaps the
 * plot for its building. Disabling and enabling only change looks and triggers, without touching
 * what is stored.
 */
#include "idle/BushAreaController.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "core/TextParse.h"
#include "idle/BushController.h"
#include "idle/IdleMapController.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace hc {

bool BushAreaController::IsCleaned(const std::string& cleaned, int id) {
  if (cleaned.empty()) return false;
  const std::string want = std::to_string(id);
  // Whole entries are compared, so id 1 is not found in "11,12".
  for (const std::string& part : TextParse::Split(cleaned, ','))
    if (part == want) return true;
  return false;
}

void BushAreaController::Awake() {
  bushAnimTimer = 0.5f;
  if (IsCleaned(Engine::Get().prefs().GetString(PrefConstants::CleanedBushes, ""), actualBuildingID)) Close();
}

void BushAreaController::MarkCleaned(Preferences& prefs, int id) {
  const std::string cleaned = prefs.GetString(PrefConstants::CleanedBushes, "");
  if (!IsCleaned(cleaned, id))
    prefs.SetString(PrefConstants::CleanedBushes,
                    cleaned.empty() ? std::to_string(id) : cleaned + "," + std::to_string(id));
}

// The id is stored and saved before the plot closes. Close sets its tutorial flags after that
// save, but Awake derives them again from the saved list.
void BushAreaController::TransformToActualBuilding() {
  Preferences& prefs = Engine::Get().prefs();
  MarkCleaned(prefs, actualBuildingID);
  prefs.SetInt(PrefConstants::IdleChopping, -1);
  prefs.Save();
  EventManager::Log("idle_bush_cut", GameManager::ShownLevel(), {{"building_id", actualBuildingID}});
  Close();
}

void BushAreaController::Close() {
  gameObject().SetActive(false);
  // Without a map instance the plot still closes and the flags are still set.
  if (IdleMapController* map = IdleMapController::Instance.Get()) map->ActivateBuildingByID(actualBuildingID);
  Preferences& prefs = Engine::Get().prefs();
  if (actualBuildingID == 6)
    prefs.SetInt(PrefConstants::CompletedTutorial2, 1);
  else if (actualBuildingID == 0)
    prefs.SetInt(PrefConstants::CompletedTutorial1, 1);
}

void BushAreaController::DisableBushArea() {
  disabledForVisit = true;
  for (auto& b : bushes)
    if (BushController* c = b.Get()) c->DarkenBush();
  // With its triggers off, the plot cannot start a chop.
  for (auto& t : triggers)
    if (GameObject* g = t.Get()) g->SetActive(false);
}

void BushAreaController::EnableBushArea() {
  // Plots that were never disabled are left untouched.
  if (!disabledForVisit) return;
  disabledForVisit = false;
  for (auto& b : bushes)
    if (BushController* c = b.Get()) c->LightenBush();
  for (auto& t : triggers)
    if (GameObject* g = t.Get()) g->SetActive(true);
}

// Starting from a timer of 0.5, the waits are 0.5, 1.5 and 1.7 seconds, so the shakes come at 0.5,
// 2 and 3.7 seconds.
Routine BushAreaController::ShakeAllBushes() {
  auto shake = [this] {
    for (auto& b : bushes)
      if (BushController* c = b.Get()) c->ShakeBush();
  };
  co_await Wait(bushAnimTimer);
  shake();
  bushAnimTimer += 1.0f;
  co_await Wait(bushAnimTimer);
  shake();
  bushAnimTimer += 0.2f;
  co_await Wait(bushAnimTimer);
  shake();
}

}  // namespace hc
