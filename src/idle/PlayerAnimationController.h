#pragma once
// The avatar's animation switches: idle, walk, carry (arms), chop.

#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Animator;

class PlayerAnimationController : public Component {
 public:
  static constexpr std::string_view idleId = "isIdle";
  static constexpr std::string_view walkingId = "isWalking";
  static constexpr std::string_view axingID = "isAxing";
  static constexpr std::string_view isCarryId = "isCarrying";
  static constexpr std::string_view turnid = "turn";
  static constexpr std::string_view stumbleid = "stumble";

  Ref<Animator> animator;

  void PlayIdle();
  void PlayWalk();
  void SetCarrying(bool carrying);
  void PlayAxing();
  void StopAxing();
  void SetSpeed(float speed);
  // The pose rules the avatar's animator uses for these parameters.
  static void ApplyPoseRules(Animator& animator);
};

}  // namespace hc
