/*
 * Animates a bush's scale and tints it through a colour override, so clearing the override
 * restores its look.
 */
#include "idle/BushController.h"

#include "platform/Tween.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

void BushController::ShakeBush() {
  // Ends a running shake first, so two never overlap.
  Tween::Kill(transform(), true);
  Tween::PunchScale(transform(), Vec3(0.25f, -0.2f, 0.25f), 0.5f, 6, 1.f);
}

void BushController::DarkenBush() {
  if (MeshRenderer* r = bushRenderer.Get()) r->SetColor(darkBushMat);
}

void BushController::LightenBush() {
  if (MeshRenderer* r = bushRenderer.Get()) r->ClearColorOverride();
}

}  // namespace hc
