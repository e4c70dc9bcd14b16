#pragma once
// The recipe of the run scene's interface: one canvas ("MainInterface") holding the touch surface,
// the start screen with the upgrade row, the in-game panel, the level-end panels, the multiplier
// bar, the weapon pop-up, the special offer and the settings, wired to UIManager and
// UpgradeController. Every button's scene object carries a stable name, the one scripted input
// presses:
//
//   TouchPanel                       tap to start (the whole screen), then steering
//   SettingsButton, ShopButton       start screen
//   UpgradeButton0 ... UpgradeButton5  the upgrade row (1 and 5 share a place)
//   GunUpgradeButton3, GunUpgradeButton4, buttonCloseGunUpgrade   the weapon pop-up
//   buttonDynamicClaim, buttonLevelEarnGet   the level-end claims
//   buttonSpecialOffer, buttonSpecialNoThanks, buttonSpecialOk   the special offer
//   buttonSoundOn, buttonSoundOff, buttonVibrationOn, buttonVibrationOff, buttonSettingsClose
//   buttonRetry, buttonBackTown      the fail choice (idle base only)

namespace hc {

class Scene;
class UIManager;

UIManager& BuildMainInterface(Scene& scene);

// Adds the interface to every game scene ("MainInterface" part of the game scene recipe).
void RegisterMainInterface();

}  // namespace hc
