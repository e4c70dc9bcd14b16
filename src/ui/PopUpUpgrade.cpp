#include "ui/PopUpUpgrade.h"

#include <cmath>
#include <string>

#include "airsupport/AirSupportButtonController.h"
#include "airsupport/AirSupportController.h"
#include "platform/ui/UIText.h"

namespace hc {

void PopUpUpgrade::Refresh() {
  const AirSupportController* c = AirSupportController::Instance.Get();
  if (!c) return;
  if (UIText* t = lvlText.Get()) t->text = "LEVEL " + std::to_string(c->currentUpgradeLevel);
  if (UIText* d = detailText.Get()) {
    const int seconds = static_cast<int>(std::lround(c->currentActiveTime));
    d->text = std::string(AirSupportData::kModelNames[static_cast<size_t>(c->currentModelIndex)]) +
              (c->isDoubleSupport ? " x2" : "") + "  -  " + std::to_string(seconds) + " s strike  -  " +
              AirSupportButtonController::FormatTime(c->currentCoolDownTime) + " cool-down";
  }
}

}  // namespace hc
