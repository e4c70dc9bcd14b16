#pragma once
// Pauses the game while an advertisement covers it: game time stops (time scale 0) and all sound
// holds; when the advertisement closes, the time scale it had and the sound come back.

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class ControllerPauseAds : public Component {
 public:
  static inline Ref<ControllerPauseAds> Instance;
  bool isPaused() const { return paused_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Pause();
  void Resume();
  bool paused_ = false;
  float scaleBefore_ = 1.f;
  Notification<>::Token openToken_ = 0, closeToken_ = 0;
};

}  // namespace hc
