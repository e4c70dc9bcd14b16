#pragma once
// A stickman standing on the road: it joins whichever side touches it first. The crowd gains a
// running soldier, or the enemies gain an enemy made from `enemyPrefab`.

#include <string>

#include "platform/Component.h"

namespace hc {

class CollectableCharacter : public Component {
 public:
  std::string charPrefab;  // not used: the crowd spawns its own soldier
  std::string enemyPrefab = "Enemy";
  bool isCollected = false;

  // Reaction to an object the stickman's trigger touched (the trigger hook calls this).
  void HandleTrigger(GameObject& other);

 protected:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hc
