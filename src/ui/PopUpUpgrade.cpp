/*
 * Rewrites the air support pop-up's level, detail line and upgrade button from the state of two
 * controllers, changing neither, and leaves alone whatever lacks its widget or controller.
 */
#include "ui/PopUpUpgrade.h"

#include <cmath>
#include <string>

#include "airsupport/AirSupportButtonController.h"
#include "airsupport/AirSupportController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "ui/UpgradeController.h"

namespace hc {

void PopUpUpgrade::Refresh() {
  const AirSupportController* c = AirSupportController::Instance.Get();
  if (!c) return;
  if (UIText* t = lvlText.Get()) t->text = "LEVEL " + std::to_string(c->currentUpgradeLevel);
  if (UIText* d = detailText.Get()) {
    // Rounds to the nearest second with halves going up, so 7.5 shows as 8; a plain cast would cut
    // it to 7.
    const int seconds = static_cast<int>(std::lround(c->currentActiveTime));
    d->text = std::string(AirSupportData::kModelNames[static_cast<size_t>(c->currentModelIndex)]) +
              (c->isDoubleSupport ? " x2" : "") + "  -  " + std::to_string(seconds) + " s strike  -  " +
              AirSupportButtonController::FormatTime(c->currentCoolDownTime) + " cool-down";
  }
  const UpgradeController* up = UpgradeController::Instance.Get();
  if (UIButton* b = upgradeButton.Get(); b && up) {
    // Upgrade 5 is air support. The Max face wins and shows no price, and usable decides
    // separately whether the button takes a press.
    const UpgradeState st = up->StateOf(5);
    using Face = UpgradeState::Face;
    b->label = st.face == Face::Max                  ? std::string("MAX")
               : st.face == Face::OfferAdvertisement ? "UPGRADE  " + st.videoLabel
                                                     : "UPGRADE  " + st.priceLabel;
    b->interactable = st.usable;
  }
}

}  // namespace hc
