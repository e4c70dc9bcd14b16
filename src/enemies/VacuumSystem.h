#pragma once
// A vacuum machine beside the road. StartSystem() (wired to its floor button) switches it on for
// good: its suction effect shows, its fan turns, and every frame each enemy collider within 4 units
// of the suction point `vacuumAreaT` whose object is still at least 0.75 of a unit in local x scale
// is caught (Enemy::SetVacuuming): it leaves the spawner's lists and is drawn along the waypoints
// into the machine, shrinking to 0.7, where it stays. The scale test and the enemy's own once-only
// flag keep an enemy from being caught twice.
//
// A caught enemy always goes on from the first waypoint to the second: a machine with fewer than
// two waypoints logs one line and catches nothing.

#include <vector>

#include "platform/Component.h"
#include "platform/Layers.h"
#include "platform/Object.h"

namespace hc {

class Collider;

class VacuumSystem : public Component {
 public:
  LayerMask enemyMask;                           // the layer "Enemy" unless the template says otherwise
  Ref<GameObject> vacuumParticle;                // shown once the machine runs
  Ref<GameObject> vacuumAreaT;                   // the suction point
  std::vector<Ref<GameObject>> vacuumWaypoints;  // mouth first, the tank last
  Ref<GameObject> fan;                           // turns while the machine runs (looks only)
  bool isVacuumActive = false;

  static constexpr float kRadius = 4.f;
  static constexpr float kMinScale = 0.75f;
  static constexpr float kFanDegreesPerSecond = 720.f;

  void StartSystem();
  // One suction pass (the frame's; tests call it): returns how many enemies it caught.
  int Suck();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<Collider*> found_;
  std::vector<Transform*> points_;  // the live waypoints, kept between frames
};

}  // namespace hc
