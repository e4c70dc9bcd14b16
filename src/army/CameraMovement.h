#pragma once
// The main camera of the run: follows the army's moving root at a fixed offset and pitch, glides to
// the shop and colour screen views and back, pulls back at the finish, for the move into the idle
// base and while an air strike runs, and swings out at every bend of the road. In the promotional
// build its offset is tuned with five sliders and stored.

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace hc {

class UISlider;
class UIText;

class CameraMovement : public Component {
 public:
  // ---- Authored.
  Ref<GameObject> characterT;
  Vec3 shopTargetPos{0.f};
  Vec3 colorWheelTargetPos{0.f};
  // The promotional build shows the tuning sliders (read from the store on the first frame).
  bool isCreativeBuild = false;
  // Sliders and labels, in the order of ChangeValue: right, up, forward, pitch, yaw.
  std::array<Ref<UISlider>, 5> sliders;
  std::array<Ref<UIText>, 5> sliderTexts;

  // ---- State.
  bool isFollow = true;
  float upwardDistance = 15.f;
  float forwardDistance = 12.f;
  float rightDistance = 0.f;
  float rotationXValue = 50.f;
  float rotationYValue = 0.f;
  TweenHandle cornerFollowZ, cornerFollowY;
  RoutineHandle cornerFollow;
  bool idleCameraMovementStarted = false;

  // Where the follow puts the camera: P - F x forward + up x upward + right x rightward (world up
  // and right; only the backward offset follows the target's heading).
  static Vec3 FollowPosition(const Vec3& targetPosition, const Vec3& targetForward, float forward, float upward,
                             float rightward);
  // Pitch, the target's local yaw plus the added yaw, the target's local roll.
  static Quat FollowRotation(const Vec3& targetLocalEuler, float pitch, float addedYaw);

  void SetShopPos(bool isGoingShop);
  void SetColorWheelPos(bool isCharacterScreen);
  void SetFinishMove();
  void SetIdleAreaMovement();
  void MoveCameraToIdleArea();
  void MoveWelcomingCamera();
  void SetCornerFollow();
  // Starts the bend routine and keeps its handle (the army calls this at each bend).
  void StartCornerFollow() { SetCornerFollow(); }
  void ChangeValue(float val);
  // Places the camera on its follow point now (also done every frame while following).
  void Follow();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The follow distances the camera rests at (its authored ones, read on the first frame): the bend
  // swing (3 back, 3 up) and an air strike's pull-back (8 back, 5 up) start from and return to them.
  float restForward_ = 12.f;
  float restUpward_ = 15.f;
  void Glide(const Vec3& authoredPoint, bool going);
  Routine CornerFollowSystem();
  Routine AirStrike(float activeTime);
  float* Field(int index);
  void ShowValue(int index);

  Notification<float>::Token airToken_ = 0;
  RoutineHandle airStrike_;
};

}  // namespace hc
