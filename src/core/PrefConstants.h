#pragma once
// The game's preference keys, one list for every subsystem (the key text is the stored name, so
// a key's name here is the text itself). Keys with a number or a name in them are built by the
// functions at the end. Add a key here before the first read or write of it (docs/contributing.md).
//
// The values are std::string so a read or write makes no key string of its own.

#include <string>

namespace hc::PrefConstants {

// ---- Session flow: progress, money, settings.
inline const std::string LevelCounter = "LevelCounter";              // int, levels won; the level played is this + 1
inline const std::string GoldCounter = "GoldCounter";                // int, money
inline const std::string Sound = "Sound";                            // int, 1 on
inline const std::string Vibration = "Vibration";                    // int, 1 on
inline const std::string isRateShow = "isRateShow";                  // int, 1 once the rating prompt was shown
inline const std::string Is_Rate_Us_Offered = "Is_Rate_Us_Offered";  // int, 1 once the rating panel opened
inline const std::string HintCounter = "HintCounter";                // int, fail panels shown (picks the next tip)

// ---- Idle base.
inline const std::string PassIdleArea = "PassIdleArea";                    // int, 1: skip the base once
inline const std::string EnteredIdleArea = "EnteredIdleArea";              // int, 1: reopen the base
inline const std::string PlayerLeftMedalAmount = "PlayerLeftMedalAmount";  // int
inline const std::string MedalLeftOnBulks = "MedalLeftOnBulks";            // int
inline const std::string StickmanStartCount = "StickmanStartCount";        // int, soldiers the base raised
inline const std::string MAP_COUNT = "MAP_COUNT";                          // int, the base's phase from 0
inline const std::string CleanedBushes = "CleanedBushes";  // string, building ids of chopped plots, "," joined
inline const std::string CompletedTutorial1 = "CompletedTutorial1";  // int, 1: the barrack's plot is open
inline const std::string CompletedTutorial2 = "CompletedTutorial2";  // int, 1: the blacksmith's plot is open
inline const std::string BuiltBarrack = "BuiltBarrack";              // int, 1: the barrack reached level 1
inline const std::string InfoPanelOpened = "InfoPanelOpened";        // int, 1: the base's info panel was offered
inline const std::string InfoPanelShown = "InfoPanelShown";          // int, 1: the info panel was closed once
inline const std::string IdleStarterGiven = "IdleStarterGiven";      // int, 1: the welcome medal pile was given
inline const std::string IdleLooseMedals = "IdleLooseMedals";        // int, medals lying loose in the base
inline const std::string IdleChopping = "IdleChopping";  // int, building id of the plot being chopped, -1: none
inline const std::string IdleItemsGenerated = "IdleItemsGenerated";  // int, items a grid ever handed the avatar
inline const std::string IdleItemsBanked = "IdleItemsBanked";        // int, items the bank ever took
inline const std::string IdleChopRewards = "IdleChopRewards";        // int, medals the running chop has given
// int, level of the base's building of kind `type` (0: not built yet).
inline std::string IdleBuildingLevel(int type) { return "IdleBuilding" + std::to_string(type) + "level"; }

// ---- Army and weapons.
inline const std::string FireRateLevel = "FireRateLevel";                  // int, upgrade level
inline const std::string DamagePowerLevel = "DamagePowerLevel";            // int, upgrade level
inline const std::string SelectedCharacterItem = "SelectedCharacterItem";  // int, soldier look
inline const std::string AirSupportTimeLeft = "AirSupportTimeLeft";  // float, seconds of air support cool-down left
inline const std::string SelectedWeaponItem = "SelectedWeaponItem";  // int, the shop's weapon

// ---- Colours (the colour wheel).
inline const std::string colorListItemFile = "colorListItemFile";              // string, JSON of both colour lists
inline const std::string selectedEnemyColor = "selectedEnemyColor";            // string, JSON {"color": {r,g,b,a}}
inline const std::string SelectedColorIDForTroop = "SelectedColorIDForTroop";  // int, troop colour slot
inline const std::string SelectedColorIDForEnemy = "SelectedColorIDForEnemy";  // int, enemy colour slot
inline const std::string ColorWheelAdWatchCount = "ColorWheelAdWatchCount";    // int, advertisements towards the wheel
inline const std::string ColorPanelUnlocked = "ColorPanelUnlocked";            // int, 1 once opened by them
inline const std::string ColorPanelReminderShownOnce = "ColorPanelReminderShownOnce";  // int
inline const std::string ColorReminderShownLevels = "ColorReminderShownLevels";        // string, levels joined with ","

// ---- Run camera (the creative build's sliders), floats.
inline const std::string rightDistance = "rightDistance";
inline const std::string upwardDistance = "upwardDistance";
inline const std::string forwardDistance = "forwardDistance";
inline const std::string rotationXValue = "rotationXValue";
inline const std::string rotationYValue = "rotationYValue";

// ---- Shop item states, the values of WeaponItem and CharacterItem.
inline const std::string ItemSelected = "Selected";
inline const std::string ItemObtained = "Obtained";
inline const std::string ItemLocked = "Locked";
inline const std::string ItemUnlocked = "Unlocked";  // earned by the level-end progress, not yet claimed in the shop

// ---- Keys with a number or a name in them.
// string, shop state of weapon n / soldier look n ("Selected", "Obtained", "Locked").
inline std::string WeaponItem(int n) { return "WeaponItem_" + std::to_string(n); }
inline std::string CharacterItem(int n) { return "CharacterItem_" + std::to_string(n); }
// int, army upgrade n's level ("upgrade0_level": starting head-count, "upgrade2_level": bosses).
inline std::string UpgradeLevel(int n) { return "upgrade" + std::to_string(n) + "_level"; }
// int, boss soldiers of type t the idle base raised.
inline std::string BossStartCount(int t) { return "BossStartCount" + std::to_string(t); }
// int, 1 once weapon n was offered by a pick-up ("NewStatus_n"), or once the object named `name`
// showed its "new" badge ("<name>NewStatus").
inline std::string WeaponNewStatus(int n) { return "NewStatus_" + std::to_string(n); }
inline std::string NewStatus(const std::string& name) { return name + "NewStatus"; }
// int, a free upgrade granted by a rewarded advertisement: "Free_Upgrade_wReward" + what.
inline std::string FreeUpgradeReward(const std::string& what) { return "Free_Upgrade_wReward" + what; }
inline std::string FreeUpgradeReward(int n) { return FreeUpgradeReward(std::to_string(n)); }

}  // namespace hc::PrefConstants
