/*
 * Keeps the camera behind and above a target, rebuilding its pose each late update from a few
 * offset fields. Effects work in one of two ways: the corner and air strike routines animate the
 * offsets while following goes on, whereas the shop, colour wheel, finish and idle area moves
 * switch following off and move the transform itself. `Start` records the resting offsets that the
 * routines return to. In creative builds the offsets are loaded from preferences and edited
 * through sliders.
 */
#include "army/CameraMovement.h"

#include <cstdio>
#include <string>

#include "army/AirSupportEvents.h"
#include "army/ArmyLinks.h"
#include "core/PrefConstants.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace hc {
namespace {

// The order is shared by `kDefaults`, `Field`, `sliders` and `sliderTexts`, so a change here must
// be made in all of them. Storing addresses avoids reading strings that may be initialised later
// than this table.
const std::string* const kKeys[5] = {&PrefConstants::rightDistance, &PrefConstants::upwardDistance,
                                     &PrefConstants::forwardDistance, &PrefConstants::rotationXValue,
                                     &PrefConstants::rotationYValue};
constexpr float kDefaults[5] = {0.f, 15.f, 12.f, 50.f, 0.f};

// `%g` drops trailing zeros: 12 shows as "12" and 12.5 as "12.5".
std::string NumberText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

// Distances are positive backwards and upwards: a target at (0, 0, 100) facing +Z, with 12 forward
// and 15 upward, puts the camera at (0, 15, 88). The sideways offset uses the fixed `kRight`, so
// it does not turn with the target.
Vec3 CameraMovement::FollowPosition(const Vec3& p, const Vec3& f, float forward, float upward, float rightward) {
  return p - f * forward + kUp * upward + kRight * rightward;
}

// The target's own pitch is ignored, so slopes do not tilt the view. A heading of 90 with an added
// yaw of 10 gives 110 minus 10, that is 100.
Quat CameraMovement::FollowRotation(const Vec3& targetLocalEuler, float pitch, float addedYaw) {
  return QuatFromEuler(pitch, targetLocalEuler.y + addedYaw, targetLocalEuler.z);
}

float* CameraMovement::Field(int index) {
  switch (index) {
    case 0:
      return &rightDistance;
    case 1:
      return &upwardDistance;
    case 2:
      return &forwardDistance;
    case 3:
      return &rotationXValue;
    case 4:
      return &rotationYValue;
    default:
      return nullptr;
  }
}

// `index` must be 0 to 4: the result of `Field` is dereferenced without a test.
void CameraMovement::ShowValue(int index) {
  if (UIText* text = sliderTexts[static_cast<size_t>(index)].Get()) text->SetText(NumberText(*Field(index)));
}

void CameraMovement::Start() {
  if (isCreativeBuild) {
    Preferences& prefs = Engine::Get().prefs();
    for (int i = 0; i < 5; ++i) {
      *Field(i) = prefs.GetFloat(*kKeys[i], kDefaults[i]);
      if (UISlider* s = sliders[static_cast<size_t>(i)].Get()) s->SetValue(*Field(i), false);
      ShowValue(i);
    }
  }
  idleCameraMovementStarted = false;
  // Taken after the preferences are loaded, so the routines return to the stored offsets and not
  // to the built-in ones.
  restForward_ = forwardDistance;
  restUpward_ = upwardDistance;
}

void CameraMovement::OnEnable() {
  airToken_ = AirSupportEvents::AirSupportStarted().Subscribe([this](float activeTime) {
    // A new strike replaces the running one; otherwise the older routine would pull the camera
    // back in the middle of the new strike.
    if (airStrike_.IsRunning()) StopRoutine(airStrike_);
    airStrike_ = StartRoutine(AirStrike(activeTime));
  });
}

void CameraMovement::OnDisable() { AirSupportEvents::AirSupportStarted().Unsubscribe(airToken_); }

void CameraMovement::LateUpdate() {
  if (isFollow) Follow();
}

// Overwrites the whole pose, so a tween on the transform has no lasting effect while `isFollow` is
// set.
void CameraMovement::Follow() {
  GameObject* target = characterT.Get();
  if (!target) return;
  const Transform& t = target->transform();
  transform().SetPosition(FollowPosition(t.position(), t.forward(), forwardDistance, upwardDistance, rightDistance));
  // The target's heading on the road: its world yaw (the same as its local yaw for a target at the
  // top of the scene; a target riding the path follower turns with the road's bends).
  transform().SetRotation(FollowRotation(EulerFromQuat(t.rotation()), rotationXValue, rotationYValue));
}

void CameraMovement::Glide(const Vec3& authoredPoint, bool going) {
  if (going) isFollow = false;
  Vec3 destination = authoredPoint;
  if (!going) {
    if (GameObject* target = characterT.Get()) {
      const Transform& t = target->transform();
      destination = FollowPosition(t.position(), t.forward(), forwardDistance, upwardDistance, 0.f);
    } else {
      // Without a target the tween goes nowhere, but its completion still turns following back on.
      destination = transform().position();
    }
  }
  // On the way back following resumes only at the end, so it does not fight the tween. The
  // destination is fixed when the glide starts.
  Tween::Move(transform(), destination, 0.35f).SetEase(Ease::Linear).OnComplete([this, going] { isFollow = !going; });
}

void CameraMovement::SetShopPos(bool isGoingShop) { Glide(shopTargetPos, isGoingShop); }

void CameraMovement::SetColorWheelPos(bool isCharacterScreen) { Glide(colorWheelTargetPos, isCharacterScreen); }

void CameraMovement::SetFinishMove() {
  isFollow = false;
  // Backs away along the full view direction, so a camera tilted down also rises.
  Tween::Move(transform(), transform().position() - transform().forward() * 7.f, 2.f);
}

void CameraMovement::SetIdleAreaMovement() {
  isFollow = false;
  const Vec3 p = transform().position();
  const Vec3 f = transform().forward();
  // Only the horizontal part of the view direction counts, since the height is fixed. At a pitch
  // of 50 degrees the camera retreats about 32 units, not 50.
  Tween::Move(transform(), Vec3(p.x - f.x * 50.f, 20.61736f, p.z - f.z * 50.f), 1.8f).SetEase(Ease::InFlash);
}

void CameraMovement::MoveCameraToIdleArea() {
  // Relies on following being off already; otherwise the next late update would replace this
  // position.
  transform().SetPosition(Vec3(0.f, 25.f, 190.f));
  ArmyLinks::Get().deactivateTransitionImage();
}

void CameraMovement::MoveWelcomingCamera() {
  Tween::Move(transform(), transform().position() - kUp * 5.f, 1.f).SetEase(Ease::Linear);
  ArmyLinks::Get().activateIdleAreaUI();
}

void CameraMovement::SetCornerFollow() { cornerFollow = StartRoutine(CornerFollowSystem()); }

Routine CameraMovement::CornerFollowSystem() {
  // Targets are measured from the resting offset, so repeated corners do not add up. From 12 the
  // distance grows to 15 in 1.5 s, holds for 0.5 s and returns by 3.5 s.
  Tween::Float([this] { return forwardDistance; }, [this](float v) { forwardDistance = v; }, restForward_ + 3.f, 1.5f,
               this);
  Tween::Float([this] { return upwardDistance; }, [this](float v) { upwardDistance = v; }, restUpward_ + 3.f, 1.5f,
               this);
  co_await Wait(2.f);
  // The return tweens are kept so that an air strike can kill them.
  cornerFollowZ = Tween::Float([this] { return forwardDistance; }, [this](float v) { forwardDistance = v; },
                               restForward_, 1.5f, this);
  cornerFollowY =
      Tween::Float([this] { return upwardDistance; }, [this](float v) { upwardDistance = v; }, restUpward_, 1.5f, this);
}

Routine CameraMovement::AirStrike(float activeTime) {
  // Both effects write the same two offsets, so the corner's pending or running return has to end
  // before the strike widens the view.
  if (cornerFollow.IsSet()) {
    StopRoutine(cornerFollow);
    cornerFollowZ.Kill();
    cornerFollowY.Kill();
  }
  Tween::Float([this] { return forwardDistance; }, [this](float v) { forwardDistance = v; }, restForward_ + 8.f, 1.5f,
               this);
  Tween::Float([this] { return upwardDistance; }, [this](float v) { upwardDistance = v; }, restUpward_ + 5.f, 1.5f,
               this);
  // The wait includes the 1.5 s move outwards: an active time of 5 gives 8 s, of which 6.5 s are
  // spent at full distance.
  co_await Wait(activeTime + 3.f);
  Tween::Float([this] { return forwardDistance; }, [this](float v) { forwardDistance = v; }, restForward_, 1.5f, this);
  Tween::Float([this] { return upwardDistance; }, [this](float v) { upwardDistance = v; }, restUpward_, 1.5f, this);
}

void CameraMovement::ChangeValue(float val) {
  // The sliders pass their index as a whole number.
  const int index = static_cast<int>(val);
  if (static_cast<float>(index) != val) return;
  float* field = Field(index);
  // Rejects indices outside 0 to 4 before they reach the arrays below.
  if (!field) return;
  if (UISlider* s = sliders[static_cast<size_t>(index)].Get()) *field = s->value();
  ShowValue(index);
  // Saved under the key that `Start` reads, so the setting survives a restart.
  Engine::Get().prefs().SetFloat(*kKeys[index], *field);
}

}  // namespace hc
