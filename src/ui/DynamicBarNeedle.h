#pragma once
// The level-end multiplier bar's needle: it swings left and right of upright (its transform's z
// rotation, degrees) on real time until stopped, and slides its marker along the bar to match, so
// the bar reads like a gauge laid flat: upright is the middle of the bar, kSwing degrees either
// way its ends.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class RectTransform;

class DynamicBarNeedle : public Component {
 public:
  static constexpr float kSwing = 45.f;        // degrees either side of upright
  static constexpr float kSwingPeriod = 1.6f;  // seconds for a full swing there and back

  // ---- Authored.
  Ref<RectTransform> marker;   // slides along the bar
  float barHalfWidth = 250.f;  // design pixels from the middle to an end

  bool isSwinging() const { return swinging_; }
  void Stop() { swinging_ = false; }
  void Play() { swinging_ = true; }
  // Angle from upright, degrees, positive to the left (a counter-clockwise z rotation).
  float angle() const { return angle_; }
  // Puts the needle at an angle from upright (tests; the swing goes on from there).
  void SetAngle(float degrees);

 protected:
  void Update() override;

 private:
  bool swinging_ = true;
  float phase_ = 0.f;
  float angle_ = 0.f;
};

}  // namespace hc
