#pragma once
// The run scene's interface: the start screen (main panel) with the upgrade row, the in-game
// panel, the level-end panels (success, success in idle mode, fail) with the reward and its
// swinging multiplier bar, the weapon progress bar and its special offer, the money counter and its
// animations, the settings (sound and vibration) and the rating prompt gate. The session flow calls
// it when a level starts, is won or is lost.
//
// Per run: main panel -> LevelStart -> game panel -> LevelEnd / LevelFail -> (2 s) -> weapon pop-up
// -> success or fail panel -> progress bar (success) -> multiplier bar -> a claim -> the scene
// reloads (or, with the idle base's level end, the army walks into the base). The scene is rebuilt
// for every run; only preference keys ("GoldCounter", "Sound", "Vibration", the upgrade levels)
// carry over, and each change of them is saved at once.
//
// Panels for features built later (the shop, the idle base) go through the small interfaces below;
// while nothing implements them their buttons stay hidden.

#include <array>
#include <string>
#include <vector>

#include "core/SessionHooks.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class UIButton;
class UICanvas;
class UIDragSurface;
class UIImage;
class UIText;
struct PointerEvent;

// The shop's side of the interface (the shop implements it once it exists).
class IShopPanel {
 public:
  virtual ~IShopPanel() = default;
  virtual void PanelShopOpen(bool isIdle) = 0;
  virtual void BackFromShop(bool isIdle) = 0;
  // Makes an owned weapon the selected one.
  virtual void ChangeSelectedWeapon(int weaponIndex) = 0;
  // The name of the shop's screen on show ("shop", "colorWheel", "colorOffer"), empty when none.
  virtual std::string ShownScreen() const { return {}; }
};

// One weapon the progress bar fills towards.
struct ProgressionItem {
  Ref<GameObject> root;
  Ref<UIImage> fill;
  Ref<UIImage> picture;  // the weapon being earned
  Ref<UIText> percentText;
  Ref<UIText> descText;
};

class UIManager : public Component, public IUIManager {
 public:
  static inline Ref<UIManager> Instance;

  static constexpr float kLevelEndWait = 2.f;
  static constexpr float kCountUpSeconds = 0.6f;

  // ---- Authored (built by BuildMainInterface).
  Ref<UICanvas> uiCanvas;
  Ref<UIDragSurface> touchPanel;  // tap to start, then steering
  Ref<GameObject> upgradeContainer, shopButton;
  Ref<GameObject> panelMain, panelGame, panelSuccess, panelSuccessIdle, panelFail, panelSettings;
  Ref<GameObject> panelDynamicClaim, panelSpecialOffer, panelIdleArea, failChoicePanel, panelGunUpgrade;
  Ref<GameObject> confettiObject, confettiObjectFail;
  Ref<GameObject> levelBanner, tapHint, headCount;
  Ref<UIText> levelText, headCountText, successTitle, successDetail, failTitle;
  Ref<UIText> qualityText;  // the settings panel's line with the rendering quality
  Ref<UIButton> buttonDynamicClaim, buttonLevelEarnGet;
  Ref<GameObject> dynamicBarIndicators;  // the needle; its z rotation picks the multiplier
  Ref<UIButton> buttonSpecialOffer, buttonSpecialNoThanks, buttonSpecialOk;
  Ref<GameObject> buttonSoundOn, buttonSoundOff, buttonVibrationOn, buttonVibrationOff;
  Ref<UIText> gameScoreText, levelEarnButtonText, claimButtonText, claimButtonFlagText, specialOfferDescText;
  Ref<UIText> tagCurrencyText, medalScorePanelText, tagScorePanelText;
  Ref<UIImage> specialOfferImage, transitionImage;
  Ref<GameObject> moneyCurrencyUI, tagCurrencyUI, idleScoreBackground, idleScoreFailBackground;
  std::vector<ProgressionItem> progressionItems, progressionItemsIdle;

  // ---- Run-time state.
  int _finishEarnValue = 0;
  float _collectedGetMultiplier = 3.f;
  int _progressionItemIndex = 0;

  // ---- The session's calls (IUIManager).
  void UpdateGoldText(bool isAnim, int amount, bool sendTransactionEvent, const std::string& source,
                      int level) override;
  void LevelStart() override;
  void LevelEnd() override;
  void LevelFail() override;
  void SetUICanvas(bool visible) override;
  void OpenRateUs() override;

  // ---- Buttons.
  void TapToStart();
  void GetLevelEndEarn();
  void DynamicClaimButton();
  void ResetGame();
  void CloseGunUpgrade();
  void GetSpecialOfferCarFromLevelEnd();
  void GetSpecialOfferNoThanks();
  void GetSpecialOfferOkButton();
  void SettingsHandler(bool open);
  void SoundValue(bool on);
  void VibrationValue(bool on);
  void PanelShopOpen(bool isIdle);
  void BackFromShop(bool isIdle);
  void SetMainPanelStatus(bool visible);
  void CloseRateUs();
  void CloseFailPanel();
  void ActivateTransitionImage();
  void DeactivateTransitionImage();
  void ActivateIdleAreaUI();

  // The multiplier for a needle at z rotation `angle` (degrees, 0-360): within 7 degrees of upright
  // x3, within 19.5 x2.5, within 32 x2, beyond x1.5.
  static float MultiplierForAngle(float angle);
  // multiplier x reward, rounded to the nearest whole number (an exact half to the even one).
  static int MultipliedReward(float multiplier, int reward);
  // "x2.5", "x3".
  static std::string MultiplierLabel(float multiplier);
  // The reward of a won (or lost) level for the stored income level and the level played.
  static int LevelReward(bool success, int activeLevel);

  // Which panel the player sees: "loading" is the loading screen's; here "main", "game",
  // "success", "successIdle", "fail", "failChoice", "settings", "specialOffer", "gunUpgrade",
  // "advertisement", "rateUs", "idle" (the idle base, the canvas hidden).
  std::string CurrentScreen() const;
  // The money counter's shown value (it counts towards the balance).
  int shownMoney() const { return shownMoney_; }
  bool isLevelEndRoutineRunning() const { return levelEndCor_.IsRunning(); }
  bool isMultiplierBarRunning() const { return barRunning_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine LevelEndRoutine(bool isSuccess);
  Routine GunLoader();
  Routine CountUp(int from, int to, float seconds);
  void DynamicBarStartAction();
  void StopBar();
  void RouteOnwards();
  void ShowMoney(int value);
  void Refresh();
  void Haptic(VibrateTypes type);
  bool IdleActive() const;
  int EventLevel() const;

  bool levelEnded_ = false;
  bool claimed_ = false;
  bool reloading_ = false;
  bool barRunning_ = false;
  bool settingsOpen_ = false;
  bool hidden_ = false;          // SetUICanvas(false)
  bool offerRequested_ = false;  // the special offer's advertisement was asked for
  int shownMoney_ = 0;
  int shownLevel_ = -1;
  int shownCount_ = -1;
  RoutineHandle levelEndCor_, countUp_, gunLoader_;
  Notification<const PointerEvent&>::Token downToken_ = 0;
};

}  // namespace hc
