#pragma once
// The finish area at the end of the road: the soldiers' standing places (soldier i goes to place
// i mod the number of places) and the point enemies run to once they are inside the finish. Each
// time the area is enabled it hands both to the level controller, so the controller holds the
// places of the area enabled last. In levels built from records the area sits on the ground (y 0).
//
// The level is won when the active spawner's last enemy falls while the crowd stands at the finish.
// A crowd that arrives when no enemy is left would wait for a removal that never comes, so the
// area also watches its own finish: once the crowd has stood there for kEmptyFinishGrace seconds
// with no living enemy listed by the active spawner (or with no spawner at all), the level is won.

#include <vector>

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class FinishSystemController : public Component {
 public:
  // ---- Authored.
  std::vector<Ref<GameObject>> finishTs;  // the soldiers' places, in order
  Ref<GameObject> enemyFinishT;           // where enemies run to after entering the finish

  // Seconds the crowd stands at an empty finish before the level is won, and how often the finish
  // is looked at afterwards.
  static constexpr float kEmptyFinishGrace = 1.f;
  static constexpr float kEmptyFinishPoll = 0.25f;

  // Hands the places and the enemies' target to the level controller (nothing without one).
  void LoadData();

  // The finish area whose places the level controller holds now (null before any hand-over).
  static FinishSystemController* Active() { return active_.Get(); }
  // True when the active spawner of the level lists no living enemy (or the level has none).
  static bool NoEnemyLeft();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnCrowdAtFinish();
  Routine WatchEmptyFinish();

  static inline Ref<FinishSystemController> active_;
  Notification<>::Token finishToken_ = 0;
  RoutineHandle watch_;
};

}  // namespace hc
