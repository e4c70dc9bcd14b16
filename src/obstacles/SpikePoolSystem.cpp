/*
 * Extends the inherited pool opening with a tween that lowers the button, if one is set.
 */
#include "obstacles/SpikePoolSystem.h"

#include "obstacles/PlatformButton.h"
#include "platform/Tween.h"

namespace hc {

void SpikePoolSystem::OpenPool() {
  // Without this test a repeated call would start the button tween again.
  if (isOpened) return;
  PoolSystem::OpenPool();
  if (GameObject* button = buttonObject.Get())
    Tween::LocalMoveY(button->transform(), PlatformButton::kPressedHeight, PlatformButton::kPressSeconds)
        .SetEase(Ease::Linear);
}

}  // namespace hc
