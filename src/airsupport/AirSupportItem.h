#pragma once
// One aircraft of a strike (the root of an aircraft template): its launch points, its two looks
// (the default and the upgraded one, each with its spinning parts) and its flight. Initialize()
// attaches it to its container, creates a missile at every launch point and starts the flight.

#include <vector>

#include "airsupport/AirSupport.h"
#include "obstacles/RotatePart.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class AirSupportAnimationController;
class Missile;

class AirSupportItem : public Component {
 public:
  // ---- Authored (the aircraft template).
  std::vector<Ref<GameObject>> particleTransforms;  // launch points
  std::vector<float> launchDelays;                  // per launch point, seconds
  Ref<GameObject> defaultModel, upgradedModel;
  std::vector<RotatePart> rotateParts, upgradedModelRotateParts;
  Ref<AirSupportAnimationController> airSupportAnimationController;

  // ---- Run time.
  AirSupport _airSupport;
  std::vector<Ref<Missile>> _fireParticles;

  void Initialize(const AirSupport& record, bool isUpgradedModelStage, bool isMirrored);

  bool upgradedLook() const { return upgraded_; }

 private:
  bool upgraded_ = false;
};

}  // namespace hc
