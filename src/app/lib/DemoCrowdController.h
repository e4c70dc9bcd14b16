#pragma once
// Drives the demo crowd: runs it down the road, steers it sideways from drags on the interface's
// drag surface, keeps the head-count label, knocks down the enemies it reaches and starts over at
// the end of the road.

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {
class Animator;
class WorldLabel;
class UIText;
}  // namespace hc

namespace hc::app {

class DemoCrowdController : public Component {
 public:
  float speed = 7.f;
  float roadHalfWidth = 6.f;
  float roadStart = 0.f;
  float roadEnd = 320.f;
  bool isRunning = true;

  std::vector<Ref<Animator>> soldiers;
  std::vector<Ref<Animator>> enemies;
  Ref<WorldLabel> headCountLabel;
  Ref<UIText> distanceText;

  // Sideways request as a fraction of the screen width (a full-width drag is 1).
  void Steer(float screenFraction);
  void SetRunning(bool running);
  int headCount() const { return static_cast<int>(soldiers.size()); }
  int enemiesKilled() const { return killed_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ResetEnemies();
  float sideways_ = 0;
  int killed_ = 0;
};

}  // namespace hc::app
