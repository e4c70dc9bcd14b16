#pragma once
// Something the crowd reacts to by touching it (an arithmetic panel, a weapon pick-up, the trigger of
// a level system). The crowd calls CharacterOnTrigger on every component of the touched object that
// implements it, before its own tag checks.

namespace hc {

class CharacterParent;

class ICharacterTrigger {
 public:
  virtual ~ICharacterTrigger() = default;
  virtual void CharacterOnTrigger(CharacterParent& characterParent) = 0;
};

}  // namespace hc
