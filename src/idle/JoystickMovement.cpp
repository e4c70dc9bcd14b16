/*
 * Moves and turns the avatar in fixed steps from a direction of length 0 or 1. Each step reads the
 * input, lets the map limit the new position, turns by a bounded angle and restores the height.
 * The animation is touched only when walking starts or stops, so walking_ has to match what is
 * playing; SetJoystickMovement resets both when control is taken away.
 */
#include "idle/JoystickMovement.h"

#include <cmath>

#include "idle/IdleAreaController.h"
#include "idle/IdleMapController.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleRemotes.h"
#include "idle/PlayerAnimationController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/UIJoystick.h"

namespace hc {

void JoystickMovement::Start() {
  if (IdleAreaController* area = IdleAreaController::Instance.Get())
    if (const IdleRemotes* r = area->idleRemotes.Get()) speed = r->playerSpeed;
}

Vec2 JoystickMovement::ReadInput() const {
  Vec2 in(0.f);
  if (const UIJoystick* j = variableJoystick.Get(); j && j->isActiveAndEnabled() && j->isHeld()) {
    in = Vec2(j->snapX ? std::round(j->Horizontal()) : j->Horizontal(),
              j->snapY ? std::round(j->Vertical()) : j->Vertical());
  }
  // The keys also count when the held stick reads zero, for instance a snapped axis at 0.4 that
  // rounds to 0. Opposite keys cancel out.
  if (in.x == 0.f && in.y == 0.f) {
    const Input& k = Engine::Get().input();
    if (k.GetKey(Key::Left) || k.GetKey(Key::A)) in.x -= 1.f;
    if (k.GetKey(Key::Right) || k.GetKey(Key::D)) in.x += 1.f;
    if (k.GetKey(Key::Up) || k.GetKey(Key::W)) in.y += 1.f;
    if (k.GetKey(Key::Down) || k.GetKey(Key::S)) in.y -= 1.f;
  }
  // Scaling to length 1 keeps diagonals from being faster: up and right give (1, 1), which becomes
  // about (0.71, 0.71).
  const float len = std::sqrt(in.x * in.x + in.y * in.y);
  return len > 1e-4f ? in / len : Vec2(0.f);
}

void JoystickMovement::FixedUpdate() {
  if (!isMoving) return;
  const float dt = Engine::Get().time().fixedDeltaTime();
  const Vec2 in = ReadInput();
  const Vec3 dir(in.x, 0.f, in.y);
  Transform& t = transform();
  const bool moving = in.x != 0.f || in.y != 0.f;
  if (moving) {
    const Vec3 from = t.position();
    Vec3 to = from + dir * (speed * dt);
    if (IdleMapController* m = map.Get()) to = m->ClampToWalkable(from, to);
    t.SetPosition(to);
    // Yaw is measured from +z towards +x, so walking along +x gives 90 degrees.
    const Quat want = QuatFromEuler(Vec3(0.f, std::atan2(dir.x, dir.z) * 57.29578f, 0.f));
    const Quat now = t.rotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(now) * want));
    const float step = rotationSpeed * dt;
    // At 720 degrees per second a step of 0.02 s allows 14.4 degrees; with 90 left, slerp gets
    // 0.16. A remainder within the step, or close to zero, snaps to the target and avoids dividing
    // by a tiny angle.
    t.SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(now, want, step / angle));
  }
  const Vec3 local = t.localPosition();
  // Written even when standing still, so no world position set above can change the local height.
  t.SetLocalPosition(Vec3(local.x, height, local.z));
  if (moving != walking_) {
    walking_ = moving;
    if (IdlePlayerController* p = player.Get())
      if (PlayerAnimationController* a = p->animationController.Get()) {
        a->SetSpeed(moving ? 2.f : 1.f);
        moving ? a->PlayWalk() : a->PlayIdle();
      }
  }
}

void JoystickMovement::SetJoystickMovement(bool status) {
  SetEnabled(status);
  isMoving = status;
  if (UIJoystick* j = variableJoystick.Get()) {
    if (!status) j->Reset();
    j->gameObject().SetActive(status);
  }
  if (!status) {
    // FixedUpdate no longer runs to notice the stop, so the idle animation is started here; with
    // the flag cleared, the next deflection counts as a new start.
    walking_ = false;
    if (IdlePlayerController* p = player.Get())
      if (PlayerAnimationController* a = p->animationController.Get()) a->PlayIdle();
  }
}

}  // namespace hc
