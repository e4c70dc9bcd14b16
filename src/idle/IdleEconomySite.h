#pragma once
// The economy's place in the base: the monument's grid beside the statue, the bank's drop zone,
// the barrack's and the boss generator's assembly areas, with the avatar as the carrier.
// It hears the buildings' levels (the start-up report of every building on its first frame, then
// each level-up) and shows the grid's items and the raised stickmen.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class IdleBuildingSite;
class IdleEconomyController;

// A trigger zone the avatar stands in: the grid's collect zone (0) or the bank's drop zone (1).
class IdleEconomyZone : public Component {
 public:
  int kind = 0;
  Ref<IdleEconomyController> economy;

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;

 private:
  void Set(bool inside);
};

class IdleEconomySite : public Component {
 public:
  Ref<IdleEconomyController> economy;
  std::vector<Ref<GameObject>> gridItems;  // the grid's places in fill order
  Ref<GameObject> stickmanArea, bossArea;  // parents of the markers and the raised stickmen

  // A stickman (or boss) sent to `slot` of its area: shown standing there.
  void Sent(bool isBoss, int slot);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void ShowAreas();
  Notification<IdleBuildingSite&>::Token levelToken_ = 0;
  bool started_ = false;
};

// Adds the economy to the base's root (its layout in the root's space).
void BuildIdleEconomy(GameObject& root);

}  // namespace hc
