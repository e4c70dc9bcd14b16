#pragma once
// A gate panel that holds its own operation: touching it changes the crowd's head-count by the
// panel's result and sinks the gate.

#include "army/ICharacterTrigger.h"
#include "level/LevelData.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class DoorSystem;
class WorldLabel;

class DoorController : public Component, public ICharacterTrigger {
 public:
  DoorType doorType = DoorType::Add;
  int doorValue = 0;
  Ref<DoorSystem> doorSystem;
  Ref<WorldLabel> text;
  bool isTriggered = false;

  void CharacterOnTrigger(CharacterParent& characterParent) override;

 protected:
  void OnEnable() override;
};

}  // namespace hc
