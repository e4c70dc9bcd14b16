/*
 * Turns the saved lock and "new" states of the weapons into pick-ups on the road. Start empties
 * the point list and starts the delayed placement routine, so points count only when added after
 * Start and before the delay ends. The routine first sorts the unlocked weapons into new and seen
 * ones, then walks the points in order, and Place makes each item.
 */
#include "combat/GunSpawner.h"

#include <algorithm>

#include "core/PrefConstants.h"
#include "level/LevelItemTable.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace hc {

std::vector<std::string> GunSpawner::DefaultGunPrefabs() {
  std::vector<std::string> names;
  for (int n = 0; n < LevelItemIds::kGunCount; ++n)
    if (const LevelItemKind* kind = FindLevelItemKind(LevelItemIds::kFirstGun + n)) names.push_back(kind->recipe);
  return names;
}

void GunSpawner::AddSpawnLocation(Transform& location) { spawnLocations.emplace_back(&location.gameObject()); }

void GunSpawner::RemoveSpawnLocation(Transform& location) {
  GameObject* go = &location.gameObject();
  // Entries are matched by object, so a point added twice loses both entries.
  std::erase_if(spawnLocations, [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

void GunSpawner::Start() {
  spawnLocations.clear();
  StartRoutine(PlacementRoutine());
}

Routine GunSpawner::PlacementRoutine() {
  co_await Wait(kPlacementDelay);
  Preferences& prefs = Engine::Get().prefs();
  spawnableIndex.clear();
  newItem = -1;
  for (int n = 0; n < static_cast<int>(gunPrefabs.size()); ++n) {
    const std::string& prefab = gunPrefabs[static_cast<size_t>(n)];
    // Skipped before its preferences are touched, so a weapon without a registered template keeps
    // its "new" status.
    if (prefab.empty() || !Templates::Has(prefab)) continue;
    if (prefs.GetString(PrefConstants::WeaponItem(n)) == PrefConstants::ItemLocked) continue;
    const std::string statusKey = PrefConstants::WeaponNewStatus(n);
    if (prefs.GetInt(statusKey, 0) != 0) {
      spawnableIndex.push_back(n);
    } else {
      newItem = n;  // with several new weapons the last one wins
      prefs.SetInt(statusKey, 1);
    }
  }
  for (const Ref<GameObject>& r : spawnLocations) {
    if (newItem < 0 && spawnableIndex.empty()) break;
    GameObject* location = r.Get();
    if (!location) continue;
    if (newItem >= 0) {
      Place(gunPrefabs[static_cast<size_t>(newItem)], location->transform(), true);
      newItem = -1;
      continue;
    }
    // The check at the top of the loop leaves at least one entry here, because no new item is
    // waiting.
    const int pick = Random::Range(0, static_cast<int>(spawnableIndex.size()));
    const int weapon = spawnableIndex[static_cast<size_t>(pick)];
    // A drawn weapon leaves the list, so no weapon is drawn twice.
    spawnableIndex.erase(spawnableIndex.begin() + pick);
    const std::string statusKey = PrefConstants::WeaponNewStatus(weapon);
    const bool isNew = prefs.GetInt(statusKey, 0) == 0;
    if (isNew) prefs.SetInt(statusKey, 1);
    Place(gunPrefabs[static_cast<size_t>(weapon)], location->transform(), isNew);
  }
}

void GunSpawner::Place(const std::string& prefab, Transform& location, bool showBadge) {
  Scene& scene = gameObject().scene();
  GameObject* item = scene.Instantiate(prefab, location.position(), location.rotation(), &transform());
  if (!item) return;
  item->SetName(prefab);
  if (showBadge)
    if (Transform* badge = item->transform().GetChild(0)) badge->gameObject().SetActive(true);
  placed_.emplace_back(item);
}

}  // namespace hc
