/*
 * Turns the avatar's movement and work states into animator parameters, and supplies the rules
 * that map those parameters to poses. Each call does nothing while no animator is set.
 */
#include "idle/PlayerAnimationController.h"

#include "platform/render/Animator.h"

namespace hc {

void PlayerAnimationController::ApplyPoseRules(Animator& a) {
  // The rule lists are static: they are built on the first call and reused for every later
  // animator.
  static const SharedList<PoseRule> rules(std::vector<PoseRule>{
      {std::string(axingID), AnimPose::Attacking},
      {std::string(walkingId), AnimPose::Running},
      {std::string(idleId), AnimPose::Idle},
  });
  static const SharedList<UpperBodyRule> upper(
      std::vector<UpperBodyRule>{{std::string(isCarryId), UpperBody::Carrying}});
  a.poseRules = rules;
  a.upperBodyRules = upper;
}

// Idle and walk are written as a pair, so these two methods never leave both true.
void PlayerAnimationController::PlayIdle() {
  if (Animator* a = animator.Get()) {
    a->SetBool(idleId, true);
    a->SetBool(walkingId, false);
  }
}

void PlayerAnimationController::PlayWalk() {
  if (Animator* a = animator.Get()) {
    a->SetBool(walkingId, true);
    a->SetBool(idleId, false);
  }
}

void PlayerAnimationController::SetCarrying(bool carrying) {
  if (Animator* a = animator.Get()) a->SetBool(isCarryId, carrying);
}

// Chopping leaves the idle and walk switches as they are and lasts until StopAxing.
void PlayerAnimationController::PlayAxing() {
  if (Animator* a = animator.Get()) a->SetBool(axingID, true);
}

void PlayerAnimationController::StopAxing() {
  if (Animator* a = animator.Get()) a->SetBool(axingID, false);
}

void PlayerAnimationController::SetSpeed(float speed) {
  if (Animator* a = animator.Get()) a->speed = speed;
}

}  // namespace hc
