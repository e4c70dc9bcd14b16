#pragma once
// The air support button and its two pop-ups, built into the main interface:
//
//   AirSupportButton                   the button (start screen; moves into the in-game panel)
//   PanelAirSupportUpgrade             the upgrade pop-up: buttonAirSupportUpgrade, buttonAirSupportUpgradeClose
//   PanelAirSupportReset               the rewarded cool-down reset: buttonAirSupportResetTime,
//                                      buttonAirSupportResetClose
//
// All start hidden; the air support controller shows the button when air support is offered.

namespace hc {

class GameObject;
class Scene;
class AirSupportButtonController;

AirSupportButtonController& BuildAirSupportPanels(Scene& scene, GameObject& canvas, GameObject& mainPanel);

}  // namespace hc
