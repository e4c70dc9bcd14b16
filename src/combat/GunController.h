#pragma once
// A weapon pick-up on the road. When the crowd runs into it the whole crowd takes up weapon
// `GunID` (the crowd changes nothing when it already carries that weapon) and the pick-up is gone.

#include "army/ICharacterTrigger.h"
#include "platform/Component.h"

namespace hc {

class GunController : public Component, public ICharacterTrigger {
 public:
  // The weapon number it gives (0 to 12).
  int GunID = 0;

  void CharacterOnTrigger(CharacterParent& characterParent) override;

 private:
  bool isTriggered = false;
};

}  // namespace hc
