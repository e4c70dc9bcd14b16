#pragma once
// The base's economy in one scene component: the monument's grid, the bank, the assembly areas
// and their breeding, stepped every frame on game time. The base tells it about building levels
// (OnBuildingUpgraded, with the start-up report first) and where the avatar stands; it gives to
// and takes from the avatar's stack through `carrier`.
//
// Stored: the grid when the base is left (disabled), and the run's start counts after every
// stickman sent and when the base is left, so a game stopped in the base starts the next run
// with what it had raised.

#include "idle/AssemblyController.h"
#include "idle/CurrencyConverter.h"
#include "idle/CurrencyGenerator.h"
#include "idle/StickmanGenerator.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class IdleCarrier;

class IdleEconomyController : public Component {
 public:
  static inline Ref<IdleEconomyController> Instance;

  CurrencyGenerator generator;
  CurrencyConverter converter;
  AssemblyController assembly;
  StickmanGenerator breeder;

  IdleCarrier* carrier = nullptr;  // the avatar's stack, set by the base
  bool avatarAtGenerator = false;  // the avatar stands in the grid's collect zone
  bool avatarAtBank = false;       // ... in the bank's drop zone

  void OnBuildingUpgraded(int buildingType, int upgradeId, int level, bool isStart);
  // Stores the grid and the run's start (the play button calls it before the scene reloads).
  void StoreProgress();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Notification<bool>::Token assemblyToken_ = 0;
  bool started_ = false;
};

}  // namespace hc
