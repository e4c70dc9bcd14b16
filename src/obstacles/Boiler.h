#pragma once
// A boiler of lava by the road: BoilThemAll() (wired to a floor button; the space key on a keyboard)
// plays the liquid effect after 0.5 s, tips the boiler to onRotateTarget's local rotation in 1 s and,
// after 0.85 s, grows the spilt lava (tagged "FireGround": it burns enemies) to lavaSpillTransform's
// local scale while moving it to lavaSpillTransform's position, both in 4 s.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Boiler : public Component {
 public:
  Ref<GameObject> liquidParticle;  // an effect object of the template
  Ref<GameObject> boilerRotater;
  Ref<GameObject> onRotateTarget;
  Ref<GameObject> lavaOnSpill;
  Ref<GameObject> lavaSpillTransform;

  static constexpr float kEffectDelay = 0.5f;
  static constexpr float kTipSeconds = 1.f;
  static constexpr float kSpillDelay = 0.85f;
  static constexpr float kSpillSeconds = 4.f;

  void BoilThemAll();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace hc
