#pragma once
// The colour screen: opened from the start screen's colour button once the configured level is
// reached and, the first times, only after rewarded advertisements ("ColorWheelAdWatchCount"
// towards the remote "stickman_coloring_rw"). Troop and enemy colours are bought separately with
// money and re-selected for free; a preview enemy stands beside the crowd wearing the enemy colour.
// Reminders open it at the configured levels when an advertisement is ready.
//
// The chosen colours apply at once to every soldier (the shared troop material) and to every enemy
// created from then on (ColorSO), and again at each scene start.

#include <vector>

#include "core/SessionHooks.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "shop/ColorSO.h"

namespace hc {

class ColorPanel;
class ColorPopUp;
class Enemy;
class UIText;

class UIColorWheelPanel : public Component, public IColorWheelPanel {
 public:
  static inline Ref<UIColorWheelPanel> Instance;

  // ---- Authored.
  Ref<GameObject> rwPanel, colorChangePanel, closeButton;
  Ref<ColorPopUp> popUp;
  Ref<ColorPanel> colorPanel;
  Ref<UIText> rwText, rewardMoneyText;
  Ref<GameObject> moneyRwIcon, tagRwIcon;

  // ---- State.
  ColorSO enemyColorSO;
  int rewardMoney = 0;
  std::vector<int> colorPriceList;
  Ref<Enemy> enemyComp;
  Ref<GameObject> followerObj;
  Vec3 followerObjStartPos{0.f};

  void TurnOn(bool buttonClicked);
  void RewardedButton();
  void PanelUnlockCallback(int val);
  void TurnOff();
  void TurnOffOfferPopup();
  void RewardMoneyRequest();
  void RewardMoneyCallback(int val);
  void ShowColorFeatureReminder();
  void StopReminderPopupWait() override;
  void SetSelectedColors();
  void ChangeCharacterColor(const Color& color, int id);
  void ChangeEnemyColor(const Color& color);

  bool isOpen() const;
  bool isOfferOpen() const;
  bool isReminderWaiting() const { return reminder_.waiting; }

  // Seconds the start screen is on show before a reminder opens the offer.
  static constexpr float kReminderSettleSeconds = 1.f;

  // The shared material every soldier is drawn with.
  static constexpr const char* kTroopMaterial = "Troop";

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ActivateColorPanel();
  void ReadRemotes();
  void ShowProgress();
  void StartReminder(bool oldUser, int level);
  int EventLevel() const;

  // At most one reminder waits; starting one replaces the previous.
  struct Reminder {
    bool waiting = false;
    bool oldUser = false;
    int level = 0;
    float settle = 0.f;  // real seconds left before it may show
  } reminder_;
  Notification<const Color&, int>::Token troopToken_ = 0;
  Notification<const Color&>::Token enemyToken_ = 0;
};

}  // namespace hc
