#pragma once
// A stand of the base with its seller. It stays empty until its building stands (level 1 on); then
// the avatar walking onto it opens the stand's panel (OnPlayerInteraction) and walking off closes
// it (OnPlayerLeave). The stand's building is matched by the sum of kind and id, as the buildings'
// zones are.

#include "idle/NPCUpgrade.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class Collider;
class IdleBuildingSite;

class NPCController : public Component {
 public:
  static inline Notification<NPCController&> OnPlayerInteraction;
  static inline Notification<NPCController&> OnPlayerLeave;

  NPCUpgradeData upgradeData;
  Ref<Collider> npcCollider;
  Ref<GameObject> currentNPC;  // the seller and the counter, shown while the stand works
  bool isUIOpen = false;
  bool isExistingNPC = false;  // works from the start, whatever its building's level

  bool Working() const { return working_; }
  // A building's level (the start-up report or a level-up).
  void OnBuildingUpgraded(int buildingType, int upgradeId, int level);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetWorking(bool on);
  void Leave();
  Notification<IdleBuildingSite&>::Token levelToken_ = 0;
  bool working_ = false;
};

}  // namespace hc
