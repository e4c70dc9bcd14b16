#pragma once
// The base's orthographic camera: it zooms in when the base opens and follows the avatar from above.
// While it is on, the run's camera is switched off.

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Camera;

class IdleCameraController : public Component {
 public:
  Ref<Camera> idleCamera;
  Ref<GameObject> characterT;
  float lerpSpeed = 3.f;
  float startDistance = 80.f;
  float normalDistance = 60.f;
  float startAnimDuration = 1.2f;
  float zDistance = -93.f;
  bool isFollowing = true;
  bool camAnimationCompleted = false;

  // Follows `target` from now on, gliding there (and to the zoom `orthoSize`) instead of jumping:
  // the medal crossing takes the camera down the bridge and hands it back to the avatar.
  void Follow(GameObject* target, float orthoSize);
  bool gliding() const { return gliding_; }
  static constexpr float kGlideRate = 5.f;  // per second: the share of the way left covered

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::vector<Ref<Camera>> silenced_;
  bool gliding_ = false;
  float zoomTarget_ = 0.f;  // 0: the zoom is left alone
};

}  // namespace hc
