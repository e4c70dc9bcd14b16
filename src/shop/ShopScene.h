#pragma once
// The recipe of the shop and the colour screen: one canvas ("ShopCanvas") above the main
// interface with the shop panel and the colour screen, and the start screen's colour button.
// Every button's scene object carries a stable name, the one scripted input presses:
//
//   ShopButton (main interface)          opens the shop
//   ShopBack                             back to the start screen
//   ShopTab0, ShopTab1, ShopTab2         weapons, looks, aircraft
//   WeaponTile0 ... WeaponTile12, CharacterTile0 ... CharacterTile5, AirSupportTile0 ... 4
//   ShopRandomUnlock, ShopFreeMoney      the looks tab's buttons
//   ColorWheelButton                     start screen: opens the colour screen
//   ColorOfferWatch, ColorOfferReject    the advertisement offer in front of it
//   ColorTroop0 ... ColorTroop7, ColorEnemy0 ... ColorEnemy7, ColorFreeMoney, ColorWheelClose

namespace hc {

class Scene;
class ShopController;

ShopController& BuildShop(Scene& scene);

// Adds the shop to every game scene ("Shop" part) and hands the enemies their colour.
void RegisterShop();

}  // namespace hc
