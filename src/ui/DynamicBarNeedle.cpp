#include "ui/DynamicBarNeedle.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

namespace hc {

void DynamicBarNeedle::SetAngle(float degrees) {
  angle_ = degrees;
  transform().SetLocalEulerAngles(Vec3(0.f, 0.f, degrees < 0.f ? degrees + 360.f : degrees));
  if (RectTransform* m = marker.Get()) m->offset.x = -degrees / kSwing * barHalfWidth;
}

void DynamicBarNeedle::Update() {
  if (!swinging_) return;
  phase_ += Engine::Get().time().unscaledDeltaTime() / kSwingPeriod;
  phase_ -= std::floor(phase_);
  // A pendulum swing: quick through the middle, lingering a moment at each end.
  SetAngle(kSwing * std::sin(phase_ * 6.2831853f));
}

}  // namespace hc
