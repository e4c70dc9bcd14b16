#pragma once
// Places weapon pick-ups at the points it was given: 0.25 s after its first frame, the newest
// unlocked weapon that was never placed before goes first (with its "new" badge), then weapons
// drawn at random from the unlocked ones, one per point, while weapons and points remain. Points
// added after that moment stay empty.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class GunSpawner : public Component {
 public:
  // Weapon pick-up templates indexed by weapon number.
  std::vector<std::string> gunPrefabs = DefaultGunPrefabs();
  std::vector<Ref<GameObject>> spawnLocations;

  void AddSpawnLocation(Transform& location);
  void RemoveSpawnLocation(Transform& location);

  // The pick-ups placed so far, in placement order.
  const std::vector<Ref<GameObject>>& placed() const { return placed_; }

  // "LevelItem.GunPickup0" ... "LevelItem.GunPickup12".
  static std::vector<std::string> DefaultGunPrefabs();
  static constexpr float kPlacementDelay = 0.25f;

 protected:
  void Start() override;

 private:
  Routine PlacementRoutine();
  void Place(const std::string& prefab, Transform& location, bool showBadge);

  std::vector<int> spawnableIndex;
  int newItem = -1;  // weapon number of the item placed first, -1 for none
  std::vector<Ref<GameObject>> placed_;
};

}  // namespace hc
