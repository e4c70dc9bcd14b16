#pragma once
// The trigger volume of a level system that the crowd itself sets off. At creation it finds the
// IGameSystem on itself or its parents; the first time the crowd enters it, it activates that
// system. Later entries do nothing.

#include "army/ICharacterTrigger.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class IGameSystem;

class SystemTrigger : public Component, public ICharacterTrigger {
 public:
  bool isTriggered = false;

  IGameSystem* gameSystem() const;
  void CharacterOnTrigger(CharacterParent& characterParent) override;
  // The crowd's entry, without a crowd (tests, the editor's try-out).
  void Trigger();

 protected:
  void Awake() override;

 private:
  Ref<Component> system_;  // the component that implements IGameSystem
};

}  // namespace hc
